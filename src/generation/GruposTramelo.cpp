/*
 * Prepares the work table's groups for the run: it finds product codes without a product, numbers
 * the groups and lists them. Both forms of ProductoGenericoFaltante look codes up in order and
 * stop at the first one missing, one over a list in memory and the other over the table's rows.
 * Agrupar has to run before Grupos, since it may rewrite the numbers that Grupos reads.
 */
#include "generation/GruposTramelo.h"

#include "data/basFuncionesCompartidasValores.h"
#include "generation/LecturasCorrida.h"
#include "generation/SqlCorrida.h"
#include "platform/db/Connection.h"
#include "platform/db/ForwardQuery.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Conversions.h"

#include <QSet>
#include <optional>

namespace GruposTramelo {

namespace {

// The code as the message names it when it has no product.
std::optional<QString> Falta(LecturasCorrida &lecturas, platform::db::Connection &principal,
                             const QString &codigo, std::int32_t empresa) {
    if (lecturas.Producto(principal, codigo, empresa)) return std::nullopt;
    // An empty result tells the callers' caller that nothing is missing, so a missing blank code
    // is returned as a single space.
    return codigo.isEmpty() ? QStringLiteral(" ") : codigo;
}

}  // namespace

QString ProductoGenericoFaltante(LecturasCorrida &lecturas, const std::vector<QString> &codigos,
                                 platform::db::Connection &principal, std::int32_t empresa) {
    for (const QString &codigo : codigos)
        if (auto falta = Falta(lecturas, principal, codigo, empresa)) return *falta;
    return QString();
}

QString ProductoGenericoFaltante(LecturasCorrida &lecturas, platform::db::Connection &trabajo,
                                 platform::db::Connection &principal, std::int32_t empresa) {
    // Read forward: a long run's lines are not held whole to look at each code once.
    platform::db::ForwardQuery filas(trabajo,
                                     QStringLiteral("SELECT CodProdPrincipal FROM Tramelo ORDER BY Id"));
    QString anterior;
    // A null code reads as empty, which equals the initial anterior. Without this flag, a blank
    // code on the first row would be skipped instead of looked up.
    bool visto = false;
    while (filas.next()) {
        const QString codigo = basFuncionesCompartidas::NullDefault(filas.value(0), QString());
        // The lines of one order often sell one product after the other: already answered.
        if (visto && codigo == anterior) continue;
        if (auto falta = Falta(lecturas, principal, codigo, empresa)) return *falta;
        anterior = codigo;
        visto = true;
    }
    return QString();
}

// Gives the codes without repeats in their first order. One null code or one with an underscore
// voids the whole list, which is not the same as the empty list that no codes give.
std::optional<std::vector<QString>> CodigosDistintos(const std::vector<QString> &cargados) {
    std::vector<QString> distintos;
    QSet<QString> vistos;
    for (const QString &codigo : cargados) {
        if (codigo.isNull() || codigo.contains(QLatin1Char('_'))) return std::nullopt;
        // The column's NOCASE holds texts equal as a comparison without case tells them.
        const QString clave = codigo.toCaseFolded();
        // The first spelling stays: "ab1" followed by "AB1" leaves only "ab1".
        if (vistos.contains(clave)) continue;
        vistos.insert(clave);
        distintos.push_back(codigo);
    }
    return distintos;
}

QString MensajeProductoGenerico(const QString &codigo) {
    return QStringLiteral("No se encuentra el producto generico ") + codigo +
           QStringLiteral(" y es necesario para generar el comprobante. Carguelo y vuelva a intentar.");
}

void Agrupar(platform::db::Connection &trabajo, bool unoDeCada) {
    // Without unoDeCada all rows fall into group 1, so Grupos then gives just {1}, or nothing for
    // an empty table. With it, the numbers stay as loaded.
    if (!unoDeCada) trabajo.execute(QStringLiteral("UPDATE Tramelo SET Numero=1"));
}

std::vector<std::int32_t> Grupos(platform::db::Connection &trabajo) {
    std::vector<std::int32_t> grupos;
    platform::db::Recordset rs;
    // Ascending and without repeats, the order FilasTramelo asserts for its list of groups.
    rs.open(QStringLiteral("SELECT Numero FROM Tramelo GROUP BY Numero ORDER BY Numero"), trabajo);
    for (; !rs.EOF_(); rs.moveNext()) grupos.push_back(platform::CLng(rs.field(0).value()));
    return grupos;
}

QString ConsultaGrupo(std::int32_t numero) {
    // Ordered by Id, as FilasTramelo orders the rows within each group, so both ways of reading a
    // group walk it alike.
    return QStringLiteral("SELECT * FROM Tramelo WHERE Numero=") + SqlCorrida::Numero(numero) +
           QStringLiteral(" ORDER BY Id");
}

}  // namespace GruposTramelo
