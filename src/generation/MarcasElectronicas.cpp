/*
 * Builds and runs the two UPDATE statements on Facturas that follow a run: the first writes the
 * waiting mark into CAE, the second fills the export columns. The second selects by that mark as
 * well as by letter E, so it depends on the first having run for the same voucher. Corrida hands
 * over its list of internal numbers and the retained settings, and the pair is executed voucher by
 * voucher.
 */
#include "generation/MarcasElectronicas.h"

#include "data/clsObjetoDB.h"
#include "generation/Corrida.h"
#include "generation/SqlCorrida.h"
#include "platform/db/SqlQuote.h"

namespace MarcasElectronicas {

using SqlCorrida::Numero;
using SqlCorrida::Texto;

// The letter is tested in the WHERE, so a voucher of letter X needs no read beforehand: the
// statement runs and changes no row.
QString SentenciaMarca(std::int32_t nroInterno) {
    return QStringLiteral("UPDATE Facturas SET CAE = ") + Texto(Marca) +
           QStringLiteral(" WHERE NroInterno = ") + Numero(nroInterno) + QStringLiteral(" AND Letra <> 'X'");
}

// The texts are the machine's settings: quoted, so an apostrophe in them is kept and never ends the
// statement; the quote goes with a decimal point, which every database reads.
QString SentenciaExportacion(std::int32_t nroInterno, const ValoresRetenidos &v) {
    return QStringLiteral("UPDATE Facturas SET PAIS = ") + Texto(v.ExpoPais) + QStringLiteral(",DESTINO =") +
           Texto(v.ExpoDestino) + QStringLiteral(",CONDITIONS = ") + Texto(v.ExpoConditions) +
           QStringLiteral(",FactElec_IDPaisesCUIT = ") + Numero(v.ExpoIdPaisesCuit) +
           QStringLiteral(",MonedaCotizacionParaIVA = ") +
           platform::db::SqlQuote::number(v.ExpoMonedaCotizacionParaIva) +
           QStringLiteral(",FactElec_CodigoMoneda = ") + Texto(v.ExpoCodigoMoneda) +
           QStringLiteral(",FactElec_PermisoEmbarque_Destino = ") + Numero(v.ExpoPermisoEmbarqueDestino) +
           QStringLiteral(" WHERE LETRA='E' AND CAE = ") + Texto(Marca) +
           QStringLiteral(" AND NroInterno = ") + Numero(nroInterno);
}

void Marcar(const std::vector<std::int32_t> &generados, const ValoresRetenidos &valores) {
    // Entry 0 is not a voucher to mark; a list of one entry or none executes nothing.
    for (std::size_t i = 1; i < generados.size(); ++i) {
        ObjetoDB().Execute(SentenciaMarca(generados[i]), true);
        // Must come second: its WHERE looks for the CAE value the statement above has just
        // written.
        ObjetoDB().Execute(SentenciaExportacion(generados[i], valores), true);
    }
}

}  // namespace MarcasElectronicas

void Corrida::MarcasFacturaElectronica() {
    MarcasElectronicas::Marcar(m_estado.NroInternosGenerados, m_valores.Retenidos);
}
