// The withholdings of the demo, in Casa Central (company 1, branch 2): a supplier of Córdoba under an
// income-tax regime with a scale, two payment orders of November 2026 to it, and the gross-income-tax and
// income-tax withholdings made, so both certificates can be printed (tools/certificado). The income-tax
// withholding of the second payment is the one the program works out from the regime and the month's
// payments, as it would when the payment is entered.
#include "demo/DemoData.h"

#include "platform/db/Connection.h"
#include "platform/runtime/Currency.h"
#include "session/EstadoSesion.h"
#include "taxes/clsRetencionGanancias.h"

#include <QDateTime>

namespace demo {

namespace {

constexpr int kProveedor = 9001;
const platform::Currency kImporteSegundoPago(145000);
const QDateTime kFechaSegundoPago(QDate(2026, 11, 19), QTime(0, 0));

// A money amount as SQL text, exactly.
QString enSql(const platform::Currency &monto) {
    return QString::fromStdString(monto.toDecimal().plainText('.'));
}

// The program's income-tax withholding of the second payment, worked out on the demo's own rows in
// Casa Central, with the installation's default options. The session is the caller's again after.
platform::Currency retencionSegundoPago(platform::db::Connection &c) {
    mMainTramvale::EstadoSesion &sesion = mMainTramvale::Sesion();
    struct Restaurar {
        mMainTramvale::EstadoSesion &sesion;
        const mMainTramvale::EstadoSesion guardada;
        ~Restaurar() { sesion = guardada; }
    } restaurar{sesion, sesion};
    sesion.ConexionPrincipal =
        std::shared_ptr<platform::db::Connection>(&c, [](platform::db::Connection *) {});
    sesion.EmpresaActual = 1;
    sesion.SucursalActual = 2;
    sesion.RutaServidor.clear();  // no Vorn.ini: the options' defaults
    clsRetencionGanancias retencion;
    retencion.setIdProveedor(kProveedor);
    retencion.setFecha(kFechaSegundoPago);
    retencion.CargarVariablesRetencion();
    platform::Currency pago = kImporteSegundoPago;
    return retencion.Calcular_Retencion(pago);
}

}  // namespace

void cargarRetenciones(platform::db::Connection &c) {
    for (const char *sql : {
             "INSERT INTO Clientes (IdCliente, Empresa, Numero, Tipo, Nombre, IVA_Tipo, CUIT, Domicilio, "
             "Localidad, "
             "Provincia, IdRetencionGanancia) VALUES (9001, 1, 'P9001', 'P', 'Ferretería Don Julio', 1, "
             "'20-12345678-6', 'San Martín 10', 'Río Cuarto', 3, 901)",
             "INSERT INTO Retenciones (IdRetencion, Codigo, Concepto, MINIMO, INSC, RetMinima, TipoCalculo, "
             "Empresa, "
             "Sucursal) VALUES (901, 'LOC', 'Locaciones de obra y servicios', 160000, 2, 240, 1, 1, 2)",
             "INSERT INTO Reten_Escala (IdRetencion, DEMASDE, HASTA, Importe, MASEL, EXCEDENTE) VALUES (901, "
             "0, "
             "80000, 0, 5, 0)",
             "INSERT INTO Reten_Escala (IdRetencion, DEMASDE, HASTA, Importe, MASEL, EXCEDENTE) VALUES (901, "
             "80000, "
             "9999999, 4000, 9, 80000)",
             "INSERT INTO CobrosPagos (IdCobroPago, Empresa, Sucursal, Tipo, Letra, Boca, Recibo, Fecha, "
             "IdCliente, "
             "Anulado, RetIIBB, RetGanancias, MontoImponible) VALUES (9001, 1, 2, 9, 'X', 1, 321, "
             "'2026-11-05 00:00:00', 9001, 'N', 1234.56, 0, 61728.4)",
             "INSERT INTO CobrosPagos_Detalles (IdDetalle, FechaFac, IdCobroPago, IdFactura, Cuota, Importe) "
             "VALUES "
             "(9001, '2026-11-05 00:00:00', 9001, 0, 0, 61728.4)",
             "INSERT INTO Retenciones_IIBB (Empresa, Sucursal, NroRetencion, IdCobroPago, Monto, IdProv) "
             "VALUES (1, 2, "
             "1, 9001, 1234.56, 1)",
         })
        c.execute(QString::fromUtf8(sql));
    // The second payment as it is being entered: its withholding first, then the payment with it.
    const QString retencion = enSql(retencionSegundoPago(c));
    c.execute(
        QStringLiteral("INSERT INTO CobrosPagos (IdCobroPago, Empresa, Sucursal, Tipo, Letra, Boca, "
                       "Recibo, Fecha, IdCliente, Anulado, RetIIBB, RetGanancias, MontoImponible) VALUES "
                       "(9002, 1, 2, 9, 'X', 1, 322, '2026-11-19 00:00:00', 9001, 'N', 0, ") +
        retencion + QStringLiteral(", 0)"));
    c.execute(QStringLiteral("INSERT INTO CobrosPagos_Detalles (IdDetalle, FechaFac, IdCobroPago, IdFactura, "
                             "Cuota, Importe) VALUES (9002, '2026-11-19 00:00:00', 9002, 0, 0, ") +
              enSql(kImporteSegundoPago) + QStringLiteral(")"));
    c.execute(
        QStringLiteral("INSERT INTO RETEN_ARCHIVO (NumRet, IdRetencion, Fecha, Prov, IdCobroPago, Importe, "
                       "Anulado, Empresa, Sucursal) VALUES (1, 901, '2026-11-19 00:00:00', 9001, 9002, ") +
        retencion + QStringLiteral(", 'N', 1, 2)"));
}

}  // namespace demo
