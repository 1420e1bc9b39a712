#include "dispatches/clsNumeroSerie.h"

#include "accounts/SentenciasEnUnidad.h"
#include "common/ConsultasComunes.h"

bool clsNumeroSerie::ReacomodarNroSeriePorFacturaBorrada(std::int32_t NroInterno) {
    const QString id = consultas::numero(NroInterno);
    return SentenciasEnUnidad::EjecutarTodas(
        {QStringLiteral("DELETE FROM ProductosNroSerie WHERE IdFacturaEntrada = ") + id,
         QStringLiteral("UPDATE ProductosNroSerie SET EnStock = 'S', IdFacturaSalida = -1, FechaSalida=Null "
                        "WHERE IdFacturaSalida = ") +
             id});
}
