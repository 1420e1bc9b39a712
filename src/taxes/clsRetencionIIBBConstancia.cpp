// The certificate of a gross-income-tax withholding: one row of the work table Informe, then the
// report window prints "RetenIIBB.Rpt" over it.
#include "common/ConsultasComunes.h"
#include "common/basFuncionesCompartidas.h"
#include "common/mMainTramvaleComprobantes.h"
#include "data/basFuncionesCompartidasADO.h"
#include "platform/dialogs/DialogService.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "session/EstadoSesion.h"
#include "session/MsgBoxTraducido.h"
#include "taxes/PedidoInforme.h"
#include "taxes/ReintentoCincoSegundos.h"
#include "taxes/TablaInforme.h"
#include "taxes/clsRetencionIIBB.h"

using consultas::Consulta;
using consultas::numero;

namespace {

// The row of a withholding whose payment exists.
TablaInforme::Fila filaDelPago(Consulta &pago, std::int32_t NroRetencion, double Monto, std::int16_t IdProv) {
    TablaInforme::Fila fila;
    // The payment's own key, taken from the row rather than from a parameter; both the invoice
    // list and the payment total below are looked up by it.
    const std::int32_t idPago = static_cast<std::int32_t>(
        consultas::enteroDe(pago.valor(QStringLiteral("IdCobroPago")), QStringLiteral("0")));
    const TablaInforme::Empresa empresa = TablaInforme::LeerEmpresa();
    // The payee's key sits in the payment's IdCliente column although it is looked up as a
    // supplier here; a payment without one is looked up as -1.
    const TablaInforme::Proveedor proveedor =
        TablaInforme::LeerProveedor(static_cast<std::int32_t>(consultas::enteroDe(
                                        pago.valor(QStringLiteral("IdCliente")), QStringLiteral("-1"))),
                                    true);
    // Date and number are stored as finished text with the colon in front, for example ":
    // 05/03/2024", so the report receives no real date to format.
    fila.Texto(
        QStringLiteral("Fecha"),
        QStringLiteral(": ") +
            platform::CDate(pago.valor(QStringLiteral("Fecha"))).toString(QStringLiteral("dd/MM/yyyy")));
    fila.Texto(QStringLiteral("Numero"), QStringLiteral(": ") + QString::number(NroRetencion));
    fila.Partes(empresa, proveedor);
    QString regimen;
    // A province number below 1 skips the lookup, and a province that is not found or has a Null
    // name also leaves the regime as blank text.
    if (IdProv >= 1) {
        const auto nombre = consultas::primerValor(
            QStringLiteral("SELECT Nombre FROM Provincias WHERE Codigo = ") + numero(IdProv));
        regimen = nombre ? basFuncionesCompartidas::NullDefault(*nombre, QString()) : QString();
    }
    fila.Texto(QStringLiteral("Regimen"), regimen);
    // The receipt number is padded with zeros to eight digits: receipt 123 becomes "Pago Nro.
    // 00000123".
    fila.Texto(QStringLiteral("Comprob"),
               QStringLiteral("Pago Nro. ") +
                   QStringLiteral("%1").arg(
                       consultas::enteroDe(pago.valor(QStringLiteral("Recibo")), QStringLiteral("0")), 8, 10,
                       QLatin1Char('0')));
    // Each invoice adds its number and a semicolon, in the order of the payment's details; details
    // without an invoice are filtered out by the query. The inner block closes that query before
    // the total is worked out.
    QString facturas;
    {
        Consulta detalles(QStringLiteral("SELECT IdFactura FROM CobrosPagos_Detalles WHERE IdCobroPago = ") +
                          numero(idPago) + QStringLiteral(" AND IdFactura > 0 ORDER BY IdDetalle"));
        for (auto &rs = detalles.rs(); !detalles.vacia() && !rs.EOF_(); rs.moveNext())
            facturas += basFuncionesCompartidasADO::TextoNumeroComprobante(
                            static_cast<int>(consultas::enteroDe(rs.field(0).value(), QStringLiteral("0"))),
                            true, true, false) +
                        QLatin1Char(';');
    }
    // Removes the semicolon after the last invoice: "A;B;" becomes "A;B". With no invoices the
    // text stays empty and the field holds the prefix alone.
    if (facturas.size() > 1) facturas.chop(1);
    fila.Texto(QStringLiteral("Facturas"), QStringLiteral("Fac.Nº ") + facturas);
    fila.Importe(QStringLiteral("MontoComp"),
                 QVariant::fromValue(mMainTramvale::TotalCobroPago(idPago).toDouble()));
    // A positive amount from the caller takes precedence; zero or a negative one means the
    // withholding stored on the payment is printed instead.
    fila.Importe(QStringLiteral("Importe"), Monto > 0
                                                ? QVariant(platform::Currency::fromDouble(Monto).toDouble())
                                                : pago.valor(QStringLiteral("RetIIBB")));
    fila.Importe(QStringLiteral("MontoImponible"), pago.valor(QStringLiteral("MontoImponible")));
    return fila;
}

}  // namespace

// Looks the withholding up, builds its row and opens the report. IdProv is also an output: a 0
// passed in is replaced by the recorded province. False means that the withholding was not found
// or the table could not be built.
bool clsRetencionIIBB::ImprimirRetencion(std::int32_t &NroRetencion, double &Monto, std::int16_t &IdProv) {
    const mMainTramvale::EstadoSesion &sesion = mMainTramvale::Sesion();
    auto temporal = TablaInforme::AbrirTemporal();
    TablaInforme::Eliminar(*temporal);
    // An empty optional means no row was read, which differs from a row whose column is Null: the
    // latter still goes on to the report.
    std::optional<QVariant> idPago, idProvRegistro;
    try {
        // Certificate numbers are counted per company and branch, so the number alone would not
        // identify one withholding.
        Consulta registro(
            QStringLiteral("SELECT IdCobroPago, IdProv FROM Retenciones_IIBB WHERE NroRetencion = ") +
            numero(NroRetencion) + QStringLiteral(" AND Empresa = ") + numero(sesion.EmpresaActual) +
            QStringLiteral(" AND Sucursal = ") + numero(sesion.SucursalActual));
        if (!registro.vacia()) {
            idPago = registro.valor(QStringLiteral("IdCobroPago"));
            idProvRegistro = registro.valor(QStringLiteral("IdProv"));
        }
    } catch (const platform::VbError &) {
        // A failed read is treated like a missing withholding: the error is cleared and the user
        // gets the not-found message.
        platform::ErrorState::clear();
    }
    if (!idPago) {
        mMainTramvale::MsgBoxTraducido(
            QStringLiteral("No se encontro la Retención Nro: ") + QString::number(NroRetencion),
            platform::MsgStyle::Information, QString());
        consultas::RestaurarPuntero();
        return false;
    }
    ReintentoCincoSegundos reintento(QStringLiteral("Imprimir Retención - "));
    // The work starts by removing and creating the table again, so a repeated attempt never adds a
    // second row to what an earlier one left.
    const bool armado = reintento.Ejecutar([&] {
        TablaInforme::Eliminar(*temporal);
        TablaInforme::Crear(*temporal, true);
        Consulta pago(QStringLiteral("SELECT * FROM CobrosPagos WHERE IdCobroPago = ") +
                      numero(consultas::enteroDe(*idPago, QStringLiteral("-1"))));
        if (pago.vacia()) return;  // the report runs over an empty table
        // The caller's province wins over the recorded one. If neither gives a number it stays 0,
        // and the certificate has no regime.
        if (IdProv == 0)
            IdProv = static_cast<std::int16_t>(
                consultas::enteroDe(idProvRegistro.value_or(QVariant()), QStringLiteral("0")));
        filaDelPago(pago, NroRetencion, Monto, IdProv).Insertar(*temporal);
    });
    temporal.reset();  // the report reads the temporary database on its own
    if (!armado) return false;
    const PedidoInforme pedido = PedidosInforme::Constancia(QStringLiteral("RetenIIBB.Rpt"), 36);
    PedidosInforme::ImprimirEnVentana(pedido);
    consultas::RestaurarPuntero();
    return true;
}
