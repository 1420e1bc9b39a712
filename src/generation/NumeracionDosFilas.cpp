#include "generation/NumeracionDosFilas.h"

#include "vouchers/clsComprobantes.h"
#include "generation/SqlCorrida.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "platform/runtime/RuntimeErrors.h"

namespace NumeracionDosFilas {

Serie SerieDeFila(const ValoresVentanaPrincipal &valores, int fila, VentanaGeneracion &ventana,
                  std::int32_t idCliente) {
    Serie serie;
    serie.tipo = valores.cboTipoDestino.at(fila);
    serie.boca = platform::CInt(valores.ibxDestinoBoca.at(fila));
    serie.letra = valores.chkLetraAutomatica ? ventana.letraSegunCliente(idCliente)
                                             : valores.ibxDestinoLetra.at(fila);
    serie.empresa = valores.cboDestinoEmp.at(fila);
    serie.sucursal = valores.cboDestinoSuc.at(fila);
    return serie;
}

std::int32_t NumeroLibre(const Serie &serie) {
    // UNBUILT DRAFT: NumeroOcupado is still to be written (ComprobanteExists answers for the
    // current company only; the check must be made in the destination company and branch).
    clsComprobantes comprobantes;
    std::int32_t numero = comprobantes.ObtenerUltimoNumeroReal(static_cast<std::int16_t>(serie.tipo), serie.boca,
                                                               serie.letra, serie.empresa, serie.sucursal) +
                          1;
    for (int salto = 0; salto < MaximoSaltos &&
                        mMainTramvale::NumeroOcupado(serie.tipo, serie.boca, serie.letra, serie.empresa,
                                                     serie.sucursal, numero);
         ++salto)
        ++numero;
    return numero;
}

std::int32_t Numeracion::Numero(platform::db::Connection &trabajo, const ValoresVentanaPrincipal &valores,
                                int fila, VentanaGeneracion &ventana, std::int32_t idCliente) {
    try {
        m_numero = NumeroLibre(SerieDeFila(valores, fila, ventana, idCliente));
    } catch (const platform::VbError &error) {
        platform::ErrorState::set(error);
    }
    if (fila == 0) {
        try {
            trabajo.execute(QStringLiteral("INSERT INTO IgualarNros (Numero) VALUES (") +
                            SqlCorrida::Numero(m_numero) + QStringLiteral(")"));
        } catch (const platform::VbError &error) {
            platform::ErrorState::set(error);
        }
    }
    return m_numero;
}

}  // namespace NumeracionDosFilas
