// The certificate of an income-tax withholding: one row of the work table Informe in its shorter
// layout, then the main window's older report control prints "RetenImp.Rpt" over it.
#include "common/ConsultasComunes.h"
#include "common/basFuncionesCompartidas.h"
#include "common/mMainTramvaleComprobantes.h"
#include "platform/dialogs/DialogService.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "session/EstadoSesion.h"
#include "session/MsgBoxTraducido.h"
#include "taxes/PedidoInforme.h"
#include "taxes/ReintentoCincoSegundos.h"
#include "taxes/TablaInforme.h"
#include "taxes/clsRetencionGanancias.h"

using consultas::Consulta;
using consultas::numero;

namespace {

// Ids are read with "-1", so that a null one looks up no real row; figures to be printed or
// totalled are read with "0".
std::int32_t entero(const QVariant &valor, const char *siNulo) {
    return static_cast<std::int32_t>(consultas::enteroDe(valor, QString::fromLatin1(siNulo)));
}

void avisar(const char *texto) {
    consultas::RestaurarPuntero();
    mMainTramvale::MsgBoxTraducido(QString::fromUtf8(texto), platform::MsgStyle::Exclamation, QString());
}

}  // namespace

// Finds the withholding, fills Informe with its single row and sends the report to the control.
// The object changes on the way: supplier, regime code and concept become those of the withholding
// printed, so they must be loaded again before calculating for someone else.
bool clsRetencionGanancias::ImprimirRetencion(std::int32_t &IdRetencionGenerada,
                                              const std::int32_t &NumeroRetencion) {
    const mMainTramvale::EstadoSesion &sesion = mMainTramvale::Sesion();
    // A positive number takes precedence over the id and is searched in the current company and
    // branch; the id found goes back to the caller through the reference. If no row has that
    // number, the id passed in is used.
    if (NumeroRetencion > 0) {
        const auto id = consultas::primerValor(
            QStringLiteral("SELECT IdRetencionGenerada FROM RETEN_ARCHIVO WHERE NumRet = ") +
            numero(NumeroRetencion) + QStringLiteral(" AND Empresa = ") + numero(sesion.EmpresaActual) +
            QStringLiteral(" AND Sucursal = ") + numero(sesion.SucursalActual));
        if (id) IdRetencionGenerada = entero(*id, "-1");
    }
    // This first opening lies outside the retry, so an error thrown here goes straight to the
    // caller.
    auto temporal = TablaInforme::AbrirTemporal();
    TablaInforme::Eliminar(*temporal);
    bool encontrada = true;
    ReintentoCincoSegundos reintento(QStringLiteral("Imprimir Retención - "));
    // The step may run several times, so it starts by undoing what a failed attempt left behind:
    // it drops the table and creates it again before filling it.
    const bool hecho = reintento.Ejecutar([&] {
        // The pointer is empty when an earlier attempt failed after closing the connection, that
        // is, while preparing or printing the report.
        if (!temporal) temporal = TablaInforme::AbrirTemporal();
        TablaInforme::Eliminar(*temporal);
        TablaInforme::Crear(*temporal, false);
        Consulta registro(QStringLiteral("SELECT * FROM RETEN_ARCHIVO WHERE IdRetencionGenerada = ") +
                          numero(IdRetencionGenerada));
        if (registro.vacia()) {
            // Returning normally counts as success, so a missing withholding is not retried for
            // five seconds; the flag carries the outcome to the message after the loop.
            encontrada = false;
            return;
        }
        const QVariant idPago = registro.valor(QStringLiteral("IdCobroPago"));
        QString recibo;
        {
            Consulta pago(QStringLiteral("SELECT Recibo, IdCliente FROM CobrosPagos WHERE IdCobroPago = ") +
                          numero(entero(idPago, "-1")));
            if (!pago.vacia()) {
                // Receipt 123 is printed as 00000123. When the payment is not found, the text
                // stays empty and the certificate shows only the label.
                recibo = QStringLiteral("%1").arg(entero(pago.valor(QStringLiteral("Recibo")), "0"), 8, 10,
                                                  QLatin1Char('0'));
                m_idProveedor = entero(pago.valor(QStringLiteral("IdCliente")), "-1");
            }
        }
        {
            Consulta regimen(QStringLiteral("SELECT Codigo, Concepto FROM Retenciones WHERE IdRetencion = ") +
                             numero(entero(registro.valor(QStringLiteral("IdRetencion")), "-1")));
            if (!regimen.vacia()) {
                m_codigoRetencion = basFuncionesCompartidas::NullDefault(
                    regimen.valor(QStringLiteral("Codigo")), QStringLiteral("ERROR"));
                m_concepto = basFuncionesCompartidas::NullDefault(regimen.valor(QStringLiteral("Concepto")),
                                                                  QStringLiteral("ERROR"));
            }
        }
        const TablaInforme::Empresa empresa = TablaInforme::LeerEmpresa();
        const TablaInforme::Proveedor proveedor = TablaInforme::LeerProveedor(m_idProveedor, false);
        TablaInforme::Fila fila;
        const QVariant fecha = registro.valor(QStringLiteral("Fecha"));
        // The colon is part of the stored text: ": dd/MM/yyyy" takes 12 of the column's 15
        // characters. A null date leaves the colon alone.
        fila.Texto(
            QStringLiteral("Fecha"),
            QStringLiteral(": ") +
                (fecha.isNull() ? QString() : platform::CDate(fecha).toString(QStringLiteral("dd/MM/yyyy"))));
        fila.Texto(QStringLiteral("Numero"),
                   QStringLiteral(": ") +
                       QStringLiteral("%1").arg(entero(registro.valor(QStringLiteral("NumRet")), "0"), 8, 10,
                                                QLatin1Char('0')));
        fila.Partes(empresa, proveedor);
        fila.Texto(QStringLiteral("Regimen"), m_concepto);
        fila.Texto(QStringLiteral("Comprob"), QStringLiteral("Recibo Nro. ") + recibo);
        // Without a payment id the user is warned, but the certificate is still printed, with a
        // payment amount of 0.
        if (idPago.isNull()) {
            avisar(
                "ERROR: El nro interno del pago tiene un valor incorrecto en la base de datos. No se pudo "
                "hallar el "
                "monto del pago");
            fila.Importe(QStringLiteral("MontoComp"), 0);
        } else {
            fila.Importe(QStringLiteral("MontoComp"),
                         QVariant(mMainTramvale::TotalCobroPago(entero(idPago, "0")).toDouble()));
        }
        const QVariant importe = registro.valor(QStringLiteral("Importe"));
        if (importe.isNull())
            avisar("ERROR: El importe de la retencion tiene un valor incorrecto en la base de datos");
        // A null amount has just been reported and is printed as 0.
        fila.Importe(QStringLiteral("Importe"), importe.isNull() ? QVariant(0) : importe);
        fila.Insertar(*temporal);
        temporal.reset();  // the report reads the temporary database on its own
        const PedidoInforme pedido = PedidosInforme::Constancia(QStringLiteral("RetenImp.Rpt"), 50);
        PedidosInforme::ImprimirEnControl(pedido);
    });
    // Closes the connection when the last attempt ended before closing it itself, so it is not
    // held open while the message below waits for an answer.
    temporal.reset();
    if (!encontrada) {
        avisar("No se encontro la Retencion generada");
        return false;
    }
    consultas::RestaurarPuntero();
    // False here means that the retry ended without success: the user cancelled, or the time ran
    // out while a transaction or lock was held.
    return hecho;
}
