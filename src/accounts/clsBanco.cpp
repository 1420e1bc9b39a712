#include "accounts/clsBanco.h"

#include "accounts/SentenciasEnUnidad.h"
#include "accounts/clsCaja.h"
#include "common/ConsultasComunes.h"

bool clsBanco::EliminarMovimiento(std::int32_t iMovBanco, std::int32_t iCodCaja) {
    return SentenciasEnUnidad::Ejecutar(
        {[&] {
             return SentenciasEnUnidad::EjecutarMostrandoError(
                 QStringLiteral("DELETE FROM MovimientosBanco WHERE IdMovBanco = ") +
                 consultas::numero(iMovBanco));
         },
         [&] { return iCodCaja <= 0 || clsCaja().EliminarMovimiento(iCodCaja); }});
}
