// The second way of dividing a line over dispatches: the dispatches that received most of the
// product first, without the grid's rows and without a question.
#include "common/ConsultasComunes.h"
#include "common/basFuncionesCompartidas.h"
#include "common/basVornCommonDecimales.h"
#include "common/basVornCommonImpuestos.h"
#include "dispatches/clsDespachos.h"
#include "platform/db/SqlQuote.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "session/EstadoSesion.h"

#include <algorithm>

using consultas::Consulta;
using consultas::numero;
using platform::Currency;

namespace {

QString nulo(const QVariant &valor) {
    return basFuncionesCompartidas::NullDefault(valor, QString());
}

// The name of an origin code; nothing when the code table has no row for it.
std::optional<QString> nombreDeOrigen(const QString &codigo) {
    Consulta c(
        QStringLiteral("select Valor from xEstados where xEstados.Tabla='Despachos_Origen' and estado = ") +
        platform::db::SqlQuote::text(codigo));
    if (c.vacia()) return std::nullopt;
    return nulo(c.valor(QStringLiteral("Valor")));
}

struct Despacho {
    std::int32_t IdDespacho = 0;
    QString Numero;
    QVariant Origen;
    Currency Cantidad;
};

// The label of a row that takes only part of the line.
QString etiquetaParcial(const Despacho &d, std::int32_t IdProducto) {
    const auto codigo = consultas::primerValor(
        QStringLiteral(
            "SELECT dd.OrigenProducto FROM DespachosEncabezado AS de INNER JOIN despachosdetalle AS dd "
            "ON de.IdDespacho = dd.IdDespachoEncabezado WHERE dd.idproducto = ") +
        numero(IdProducto) + QStringLiteral(" AND dd.IdDespachoEncabezado = ") + numero(d.IdDespacho));
    const QString origen = codigo ? nulo(*codigo) : QString();
    if (!origen.trimmed().isEmpty()) {
        const auto nombre = nombreDeOrigen(origen);
        return nombre ? *nombre + QStringLiteral(" - ") + d.Numero : origen;
    }
    const auto nombre = nombreDeOrigen(nulo(d.Origen));
    return nombre ? d.Numero + QStringLiteral(" - ") + *nombre : origen;
}

// The label of the row that completes the line; the detail row is found by dispatch number.
// Nothing when there is none, so the label stays as it was.
std::optional<QString> etiquetaFinal(const Despacho &d, std::int32_t IdProducto) {
    const auto codigo = consultas::primerValor(
        QStringLiteral("SELECT dd.OrigenProducto FROM DespachosEncabezado de, DespachosDetalle dd WHERE "
                       "de.IdDespacho = dd.IdDespachoEncabezado AND dd.idproducto = ") +
        numero(IdProducto) + QStringLiteral(" AND de.Numero = ") + platform::db::SqlQuote::text(d.Numero));
    if (!codigo) return std::nullopt;
    QString origen = basFuncionesCompartidas::NullDefault(*codigo, QStringLiteral("-1"));
    if (platform::Val(origen) == 0) origen = nulo(d.Origen);
    const auto nombre = nombreDeOrigen(origen);
    return nombre ? *nombre + QStringLiteral(" - ") + d.Numero : QStringLiteral("-1");
}

}  // namespace

bool clsDespachos::CargarProductoAGrillaMayorAMenorCantidad(std::int32_t, std::int32_t IdProducto,
                                                            std::int32_t IdCombinacion, Currency curCant,
                                                            const QString &Descripcion, Currency PRECIO,
                                                            Currency BON, const QDateTime &,
                                                            bool &blnSeAgregoRegistro,
                                                            const QString &strInstancia) {
    GrillaDespachos grilla = Grilla(strInstancia);  // a temporary database that cannot open is the caller's
    const mMainTramvale::EstadoSesion &sesion = mMainTramvale::Sesion();
    const int decimales = std::clamp<int>(basVornCommon::DecimalesCantidad(), 0, 4);
    Currency pendiente = curCant;
    try {
        const QString codigo =
            nulo(consultas::primerValor(QStringLiteral("SELECT Numero FROM Productos WHERE IdProducto = ") +
                                        numero(IdProducto))
                     .value_or(QVariant()));
        std::int32_t producto = IdProducto;
        const QVariant alicuota = basVornCommon::AlicuotaIVAProducto(codigo, producto, IdCombinacion);
        const Currency alicIva = alicuota.toString().isEmpty() ? Currency() : platform::CCur(alicuota);

        std::vector<Despacho> despachos;
        {
            Consulta c(
                QStringLiteral(
                    "SELECT DespachosEncabezado.Origen, DespachosEncabezado.IdDespacho, "
                    "DespachosEncabezado.Numero, DespachosEncabezado.Fecha, Sum(DespachosDetalle.Cantidad) "
                    "AS Cantidad FROM DespachosDetalle INNER JOIN DespachosEncabezado ON "
                    "DespachosDetalle.IdDespachoEncabezado = DespachosEncabezado.IdDespacho WHERE "
                    "DespachosDetalle.IdProducto = ") +
                numero(IdProducto) + QStringLiteral(" AND DespachosDetalle.IdCombinacion = ") +
                numero(IdCombinacion) + QStringLiteral(" AND DespachosEncabezado.Empresa = ") +
                numero(sesion.EmpresaActual) + QStringLiteral(" AND DespachosEncabezado.Sucursal = ") +
                numero(sesion.SucursalActual) +
                QStringLiteral(
                    " GROUP BY DespachosEncabezado.Origen, DespachosEncabezado.IdDespacho, "
                    "DespachosEncabezado.Numero, DespachosEncabezado.Fecha"
                    " ORDER BY Sum(DespachosDetalle.Cantidad) DESC, DespachosEncabezado.IdDespacho"));
            for (auto &rs = c.rs(); !c.vacia() && !rs.EOF_(); rs.moveNext())
                despachos.push_back(
                    {static_cast<std::int32_t>(
                         consultas::enteroDe(rs.value(QStringLiteral("IdDespacho")), QStringLiteral("0"))),
                     nulo(rs.value(QStringLiteral("Numero"))), rs.value(QStringLiteral("Origen")),
                     consultas::monedaDe(rs.value(QStringLiteral("Cantidad")), QStringLiteral("0"))});
        }
        QString etiqueta;
        const auto escribir = [&](const Despacho &d, Currency cantidad) {
            RenglonGrillaDespachos r;
            r.Descripcion = Descripcion + QStringLiteral(" [") + etiqueta + QStringLiteral("] ");
            r.Cant = platform::roundHalfAwayFromZero(cantidad, decimales);
            r.IdDespacho = d.IdDespacho;
            r.Numero = d.Numero;
            r.CodigoProducto = codigo;
            r.Precio = PRECIO;
            r.Bon = BON;
            r.AlicIva = alicIva.toDouble();
            r.IdProducto = IdProducto;
            r.Origen = static_cast<std::int32_t>(consultas::enteroDe(d.Origen, QStringLiteral("-1")));
            AgregarAGrilla(grilla, r, false);
            blnSeAgregoRegistro = true;
        };
        for (const Despacho &d : despachos) {
            if (pendiente <= Currency()) break;
            const auto salidas = consultas::primerValor(
                QStringLiteral("SELECT Sum(Cantidad) FROM DespachosSalidas WHERE IdDespachos = ") +
                numero(d.IdDespacho) + QStringLiteral(" AND IdProducto = ") + numero(IdProducto) +
                QStringLiteral(" AND IdCombinacion = ") + numero(IdCombinacion));
            const Currency disponible =
                d.Cantidad - (salidas ? consultas::monedaDe(*salidas, QStringLiteral("0")) : Currency());
            if (disponible <= Currency()) continue;
            if (disponible >= pendiente) {
                if (const auto final_ = etiquetaFinal(d, IdProducto)) etiqueta = *final_;
                escribir(d, pendiente);
                pendiente = Currency();
                break;
            }
            etiqueta = etiquetaParcial(d, IdProducto);
            escribir(d, disponible);
            pendiente -= disponible;
        }
    } catch (const platform::VbError &) {
        platform::ErrorState::clear();  // what was written stays; the rest is not allocated
    }
    return pendiente <= Currency();
}
