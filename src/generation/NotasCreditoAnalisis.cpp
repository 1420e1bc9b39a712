// The billing analysis follows every invoice a group wrote with a letter-X credit note that copies
// it at point of sale 9999 of the destination company, credited to the analysis customer.
#include "accounts/clsCtaCte.h"
#include "data/BloqueoNombrado.h"
#include "data/ConexionPrincipal.h"
#include "data/TransaccionAnidada.h"
#include "data/clsObjetoDB.h"
#include "generation/Corrida.h"
#include "generation/GrabacionFila.h"
#include "generation/SqlCorrida.h"
#include "platform/db/Connection.h"
#include "platform/dialogs/DialogService.h"
#include "platform/runtime/ErrorState.h"
#include "session/EstadoSesion.h"
#include "vouchers/basfnMontoComprobante.h"
#include "vouchers/clsComprobantes.h"

#include <memory>

namespace {

constexpr std::int16_t TipoFactura = 1, TipoNotaCredito = 3;
constexpr std::int16_t BocaAnalisis = 9999;
const QString LetraAnalisis = QStringLiteral("X");
// Two copies analysing at once would read the same highest number of the series: the number is
// taken and the copy written by one copy at a time.
const QString BloqueoSerie = QStringLiteral("Tramvale.NotasCreditoAnalisis");

platform::db::Connection &Principal() {
    auto &conexion = mMainTramvale::Sesion().ConexionPrincipal;
    if (!conexion) data::FaltaObjeto();
    return *conexion;
}

struct NotaCredito {
    std::int32_t NroInterno = 0;
    QString descripcion;
};

// The failure the error state keeps reaches the caller; without one, the group is not generated.
[[noreturn]] void FalloDeLaNota() {
    if (platform::ErrorState::isSet())
        throw platform::VbError(platform::ErrorState::number(), platform::ErrorState::description());
    throw GrabacionFila::ComprobanteNoGenerado();
}

// Copies the invoice as the next credit note of the series and moves it to the destination
// company and branch, as one unit: a failure leaves no credit note and reaches the caller.
NotaCredito CopiarComoNotaCredito(clsComprobantes &comprobante, std::int32_t factura, bool agregarIva,
                                  std::int32_t empresa, std::int32_t sucursal) {
    platform::ErrorState::clear();
    NotaCredito nota;
    platform::db::Connection &principal = Principal();
    auto serie = std::make_shared<data::BloqueoNombrado>(principal, BloqueoSerie);
    TransaccionAnidada unidad(principal);
    const std::int32_t numero =
        comprobante.ObtenerUltimoNumeroReal(TipoNotaCredito, BocaAnalisis, LetraAnalisis, empresa, sucursal) +
        1;
    nota.NroInterno = comprobante.CopiarComprobante(factura, TipoFactura, LetraAnalisis, BocaAnalisis, numero,
                                                    TipoNotaCredito, QString(), -1, platform::Currency(1),
                                                    agregarIva, false, nota.descripcion);
    if (nota.NroInterno == 0) FalloDeLaNota();
    if (!ObjetoDB().Execute(QStringLiteral("UPDATE Facturas SET Empresa=") + SqlCorrida::Numero(empresa) +
                                QStringLiteral(", Sucursal=") + SqlCorrida::Numero(sucursal) +
                                QStringLiteral(" WHERE NroInterno=") + SqlCorrida::Numero(nota.NroInterno),
                            false))
        FalloDeLaNota();
    unidad.confirmar();
    // The number stays unseen by the other copies until the group's transaction ends.
    AlTerminarLaTransaccion(principal, [serie] { serie->soltar(); });
    return nota;
}

}  // namespace

void Corrida::NotasCreditoAnalisis(const std::vector<std::int32_t> &facturas) {
    const std::int32_t empresa = m_valores.cboDestinoEmp[0];
    const std::int32_t sucursal = m_valores.cboDestinoSuc[0];
    const QString letra = m_comprobante->Letra();
    const bool agregarIva = !QStringLiteral("BCT").contains(letra);
    auto &sesion = mMainTramvale::Sesion();
    clsCtaCte propia;  // it keeps nothing between calls: any instance posts alike
    clsCtaCte &ctaCte = sesion.oCtaCte ? *sesion.oCtaCte : propia;
    for (const std::int32_t factura : facturas) {
        // Inside the group's unit: a credit note or a credit that cannot be written fails the group.
        const NotaCredito nota =
            CopiarComoNotaCredito(*m_comprobante, factura, agregarIva, empresa, sucursal);
        m_estado.NotasCreditoGeneradas += QStringLiteral("\r\n") + nota.descripcion;
        platform::Currency gravado, neto;
        const platform::Currency monto = basfnMontoComprobante::fnMontoComprobante(
            nota.NroInterno, true, false, false, true, true, true, true, gravado, neto, false, false);
        std::int32_t empresaMovimiento = -1, sucursalMovimiento = -1;
        QString anulada = QStringLiteral("N");
        platform::ErrorState::clear();
        if (!ctaCte.AgregarMovimiento(m_valores.IdClienteAnalisis, QStringLiteral("CC"), m_valores.ibxFecha,
                                      m_valores.ibxFecha, m_valores.ibxFecha, 0, nota.NroInterno, 0, 0, 0,
                                      platform::Currency(), monto, QString(), Principal(),
                                      platform::Currency(), empresaMovimiento, sucursalMovimiento, anulada,
                                      QStringLiteral("N")))
            FalloDeLaNota();
    }
    platform::Dialogs().messageBox(m_estado.NotasCreditoGeneradas, platform::MsgStyle::Information,
                                   QStringLiteral("NC Generadas"));
}
