// The run's difference voucher: after both destination rows of a group, when row 1's pass left
// quantities owed.
#include "generation/ComprobanteDiferencia.h"
#include "generation/Corrida.h"
#include "session/EstadoSesion.h"
#include "vouchers/clsComprobantes.h"

namespace {

// The customs-dispatch module, whose cancel at a dispatch without stock undoes the run.
constexpr int ModuloDespachos = 61;

}  // namespace

void Corrida::ComprobanteDiferencia(std::int32_t numero) {
    ::ComprobanteDiferencia::Grabar({m_valores, m_estado, *m_trabajo, *m_comprobante}, numero,
                                    m_estado.IdsDiferencia);
    if (mMainTramvale::Sesion().ModulosActivos[ModuloDespachos] && m_comprobante->m_blnCancelarSinStock)
        m_cancelada = true;
}
