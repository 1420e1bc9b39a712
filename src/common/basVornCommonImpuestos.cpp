/*
 * Reads tax rates, VAT kinds and product columns with one query per call, falling back to a
 * default when there is nothing to read. AlicuotaImpuesto and CategoriaIVAImpuesto share
 * sentenciaImpuesto and first settle their default, which the caller's variable keeps, before they
 * look at the code. No result is cached, so a changed row shows at the next call.
 */
#include "common/basVornCommonImpuestos.h"

#include "common/ConsultasComunes.h"
#include "common/basFuncionesCompartidas.h"
#include "platform/db/SqlQuote.h"
#include "session/EstadoSesion.h"

namespace basVornCommon {

using consultas::Consulta;
using consultas::numero;
using platform::Currency;
namespace SqlQuote = platform::db::SqlQuote;

namespace {

// The column goes into the statement as it stands, so it must be a plain column name; only the
// code is quoted.
QString sentenciaImpuesto(const QString &columna, const QString &codigo) {
    return QStringLiteral("SELECT ") + columna + QStringLiteral(" FROM Impuestos") +
           QStringLiteral(" WHERE Numero = ") + SqlQuote::text(codigo);
}

}  // namespace

Currency AlicuotaPorDefecto() {
    return mMainTramvale::Sesion().AlicuotaPorDefecto;
}

// The column name becomes part of the SQL: one that both tables have, such as IdProducto, needs
// its table in front or the server finds it ambiguous. Reading the result by position makes such a
// qualified name work.
QVariant DatosProductoCombinacion(std::int32_t IdProducto, std::int32_t IdCombinacion, QString &campo,
                                  const QVariant &porDefecto) {
    Consulta consulta(
        QStringLiteral("SELECT ") + campo +
        QStringLiteral(" FROM Productos, ProductosCombinacionesCabecera") +
        QStringLiteral(" WHERE Productos.IdProducto = ProductosCombinacionesCabecera.IdProducto") +
        QStringLiteral(" AND ProductosCombinacionesCabecera.IdProducto = ") + numero(IdProducto) +
        QStringLiteral(" AND ProductosCombinacionesCabecera.IdCombinacion = ") + numero(IdCombinacion));
    if (consulta.vacia()) return porDefecto;
    const QVariant valor = consulta.rs().field(0).value();
    // The default goes back as it came, so an invalid QVariant stays invalid instead of passing
    // through NullDefault.
    if (valor.isNull()) return porDefecto;
    return basFuncionesCompartidas::NullDefault(valor, porDefecto);
}

// With an empty code and a default of -1 the result is the session's rate, and the caller's
// variable no longer holds -1 afterwards.
Currency AlicuotaImpuesto(QString &codigo, Currency &alicuotaPorDefecto) {
    if (alicuotaPorDefecto == Currency(-1)) alicuotaPorDefecto = AlicuotaPorDefecto();
    if (codigo.isEmpty()) return alicuotaPorDefecto;
    Consulta consulta(sentenciaImpuesto(QStringLiteral("Alicuota"), codigo));
    if (consulta.vacia()) return alicuotaPorDefecto;
    return consultas::monedaDe(consulta.valor(QStringLiteral("Alicuota")), alicuotaPorDefecto.toString());
}

// A default of "exento" becomes "E" even when the code is found; a stored kind is returned without
// being cut or capitalised.
QString CategoriaIVAImpuesto(QString &codigo, QString &categoriaPorDefecto) {
    if (categoriaPorDefecto.isEmpty()) categoriaPorDefecto = QStringLiteral("G");
    categoriaPorDefecto = categoriaPorDefecto.left(1).toUpper();
    if (codigo.isEmpty()) return categoriaPorDefecto;
    Consulta consulta(sentenciaImpuesto(QStringLiteral("IVA"), codigo));
    if (consulta.vacia()) return categoriaPorDefecto;
    return basFuncionesCompartidas::NullDefault(consulta.valor(QStringLiteral("IVA")), categoriaPorDefecto);
}

QVariant AlicuotaIVAProducto(const QString &codigoProducto, std::int32_t &IdProducto,
                             std::int32_t &IdCombinacion) {
    QString sql = QStringLiteral(
        "SELECT i.Alicuota FROM Productos p, ProductosCombinacionesCabecera pcc, Impuestos i WHERE "
        "p.IdProducto = "
        "pcc.IdProducto AND pcc.IVAVENTAS = i.Numero AND ");
    // A nonzero IdProducto wins over the code, and then IdCombinacion must name the combination as
    // well.
    if (IdProducto != 0)
        sql += QStringLiteral("p.IdProducto = ") + numero(IdProducto) +
               QStringLiteral(" AND pcc.IdCombinacion = ") + numero(IdCombinacion);
    else
        sql += QStringLiteral("p.Numero = ") + SqlQuote::text(codigoProducto);
    sql += QStringLiteral(" AND p.Empresa=") + numero(mMainTramvale::Sesion().EmpresaActual);
    Consulta consulta(sql);
    // The inner join gives no row when IVAVENTAS matches no tax, so that case ends here and does
    // not get the "21" of a Null rate.
    if (consulta.vacia()) return QVariant();
    return basFuncionesCompartidas::NullDefault(consulta.valor(QStringLiteral("Alicuota")),
                                                QStringLiteral("21"));
}

}  // namespace basVornCommon
