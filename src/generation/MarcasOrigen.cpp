/*
 * Writes on the origin documents what became of them once a group is generated, and reads their
 * state beforehand. LeerOrigenes gives the caller each origin's number and whether it is pending;
 * MarcarOrigenes then marks them, and MarcarCadena links origin and new voucher in both
 * directions. The marking tests the pending state again inside its UPDATE, since the earlier read
 * may be out of date by then. Nothing here opens a transaction: the statements run on the caller's
 * connection, and undoing them is up to the caller.
 */
#include "generation/MarcasOrigen.h"

#include "data/basFuncionesCompartidasValores.h"
#include "generation/SqlCorrida.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/dialogs/DialogService.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"
#include "session/MsgBoxTraducido.h"
#include "vouchers/EnlaceComprobante.h"

#include <QStringBuilder>
#include <QStringList>
#include <algorithm>

namespace MarcasOrigen {

using SqlCorrida::Numero;

// Leading spaces are skipped, and a name without any space comes back whole.
QString SinAlias(const QString &tabla) {
    return tabla.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
}

// One group gets the fixed message; 3 groups give a text with "de 3 grupos". A negative count is
// silent like 0.
void AvisarOrigenesTomados(int grupos) {
    if (grupos <= 0) return;
    const QString texto = grupos == 1
                              ? MensajeOrigenesTomados
                              : QStringLiteral("Otra terminal ya procesó los comprobantes de origen de ") +
                                    QString::number(grupos) +
                                    QStringLiteral(" grupos. No se generaron sus comprobantes.");
    mMainTramvale::MsgBoxTraducido(texto, platform::MsgStyle::Exclamation, QString());
}

namespace {

// Goes through the origins one by one and stops at the first batch origin that is no longer
// pending. The origins before it are already updated by then, so a false result must lead the
// caller to roll back.
bool marcar(platform::db::Connection &conexion, const Marcas &m) {
    const QString tabla = EnlaceComprobante::TablaComprobantes(m.tablaOrigen);
    for (const std::int32_t n : m.origenes) {
        // Marked only while still pending, in one statement: of two copies marking one origin at
        // once, the second finds it marked.
        const long marcados = conexion.execute(
            QLatin1String("UPDATE ") % tabla % QLatin1String(" SET Siguiente='F'") %
            QLatin1String(", IdEstado = ") % Numero(m.estado) % QLatin1String(" WHERE NroInterno = ") %
            Numero(n) % QLatin1String(" AND (IsNull(Siguiente) OR Siguiente='')"));
        // The affected row count is the answer: above 0 means this call took the origin, 0 means
        // that Siguiente already held something or that no such row exists.
        if (marcados > 0) continue;
        if (m.soloPendientes) return false;
        // Outside a batch an origin may be processed again: Siguiente keeps the link it has and
        // only the state changes.
        conexion.execute(QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET IdEstado = ") +
                         Numero(m.estado) + QStringLiteral(" WHERE NroInterno = ") + Numero(n));
    }
    if (!m.lineasEnPresupuestos) return true;
    const QString lineas = QStringLiteral("Presupuestos_Articulos");
    if (m.optUno) {
        // A line never delivered before (Null) counts from 0.
        for (const auto &[id, cantidad] : m.entregas)
            conexion.execute(QStringLiteral("UPDATE ") + lineas +
                             QStringLiteral(" SET Entregado = IIF(IsNull(Entregado),0,Entregado) + ") +
                             SqlCorrida::Monto(cantidad) + QStringLiteral(" WHERE ID = ") + Numero(id));
    } else {
        // Here the whole line counts as delivered: Entregado is set to Cantidad, not added to, so
        // repeating it changes nothing, whereas the branch above would add the quantity again.
        for (const std::int32_t n : m.origenes)
            conexion.execute(QLatin1String("UPDATE ") % lineas %
                             QLatin1String(" SET Entregado = Cantidad  WHERE NroInterno = ") % Numero(n));
    }
    return true;
}

// The voucher's back link to the group's last origin.
void marcarAnterior(platform::db::Connection &conexion, const Marcas &m, const QString &tablaDestino,
                    std::int32_t guardado) {
    // The test for an empty list also guards back(), which has no defined result on an empty
    // vector.
    if (m.cadenaAnterior && !m.origenes.empty())
        conexion.execute(QStringLiteral("UPDATE ") + EnlaceComprobante::TablaComprobantes(tablaDestino) +
                         QStringLiteral(" SET Anterior = ") +
                         SqlCorrida::Texto(EnlaceComprobante::Texto(QStringLiteral("P"), m.origenes.back())) +
                         QStringLiteral(" WHERE NroInterno = ") + Numero(guardado));
}

// Replaces whatever Siguiente held, including the 'F' set by marcar. It therefore belongs after
// the marking: done earlier, the link would make the origin look already processed. A negative
// ultimoOrigen means there is no origin to link.
void marcarSiguiente(platform::db::Connection &conexion, const Marcas &m, std::int32_t guardado) {
    if (m.ultimoOrigen >= 0)
        conexion.execute(QLatin1String("UPDATE ") % EnlaceComprobante::TablaComprobantes(m.tablaOrigen) %
                         QLatin1String(" SET Siguiente = ") %
                         SqlCorrida::Texto(EnlaceComprobante::Texto(EnlaceComprobante::Procesado, guardado)) %
                         QLatin1String(" WHERE NroInterno = ") % Numero(m.ultimoOrigen));
}

// Keeps each IN list bounded: 1200 origins are read in three statements of 500, 500 and 200.
constexpr std::size_t OrigenesPorLectura = 500;

// Null and empty text both mean pending, the same rule as the WHERE in marcar; the two have to
// change together.
bool pendiente(const QVariant &siguiente) {
    return siguiente.isNull() || siguiente.toString().isEmpty();
}

}  // namespace

// The recordset must stand on a row that has the three columns. The temporary Origen keeps its
// default pendiente, which plays no part in the text.
QString TextoNumero(platform::db::Recordset &fila) {
    return Origen{fila.value(QStringLiteral("Letra")), fila.value(QStringLiteral("Boca")),
                  fila.value(QStringLiteral("Numero"))}
        .Texto();
}

// A Null letter leaves the text starting with the space, and a Null number is shown as 00000000.
QString Origen::Texto() const {
    return basFuncionesCompartidas::NullDefault(letra, QString()) + QStringLiteral(" ") +
           platform::Format(boca, QStringLiteral("0000")) + QStringLiteral("- ") +
           platform::Format(basFuncionesCompartidas::NullDefault(numero, QStringLiteral("0")),
                            QStringLiteral("00000000"));
}

// The result is keyed by NroInterno, so an origin repeated in the list gives one entry and one not
// found gives none; callers must look it up rather than assume it is there. An empty list runs no
// statement, which also avoids an invalid "IN ()".
std::unordered_map<std::int32_t, Origen> LeerOrigenes(platform::db::Connection &conexion,
                                                      const QString &tablaOrigen,
                                                      const std::vector<std::int32_t> &origenes) {
    std::unordered_map<std::int32_t, Origen> leidos;
    const QString tabla = EnlaceComprobante::TablaComprobantes(tablaOrigen);
    for (std::size_t desde = 0; desde < origenes.size(); desde += OrigenesPorLectura) {
        QStringList lista;
        for (std::size_t i = desde; i < std::min(origenes.size(), desde + OrigenesPorLectura); ++i)
            lista << Numero(origenes[i]);
        platform::db::Recordset rs;
        rs.open(QStringLiteral("SELECT NroInterno, Letra, Boca, Numero, Siguiente FROM ") + tabla +
                    QStringLiteral(" WHERE NroInterno IN (") + lista.join(QLatin1Char(',')) +
                    QStringLiteral(")"),
                conexion);
        // The columns in the order the statement names them.
        for (; !rs.EOF_(); rs.moveNext())
            leidos[platform::CLng(rs.field(0).value())] = {rs.field(1).value(), rs.field(2).value(),
                                                           rs.field(3).value(),
                                                           pendiente(rs.field(4).value())};
    }
    return leidos;
}

bool MarcarOrigenes(platform::db::Connection &conexion, const Marcas &m) {
    return marcar(conexion, m);
}

// Both updates find their row by internal number, and each decides by itself whether it applies:
// the back link by cadenaAnterior, the forward link by ultimoOrigen.
void MarcarCadena(platform::db::Connection &conexion, const Marcas &m, const QString &tablaDestino,
                  std::int32_t guardado) {
    marcarAnterior(conexion, m, tablaDestino, guardado);
    marcarSiguiente(conexion, m, guardado);
}

}  // namespace MarcasOrigen
