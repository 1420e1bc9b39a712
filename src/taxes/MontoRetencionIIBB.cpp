#include "taxes/MontoRetencionIIBB.h"

#include "common/ConsultaFija.h"
#include "common/ConsultasComunes.h"
#include "platform/runtime/Conversions.h"
#include "session/EstadoSesion.h"

using platform::Currency;

namespace {
constexpr int ElementoRespuesta = 1;
}

Currency MontoRetencionIIBB::CalcularMonto(const QString &textoCodigo) {
    const auto codigo = static_cast<std::int32_t>(platform::Val(textoCodigo));
    consultas::ConsultaFija retencion(QStringLiteral("SELECT * FROM RetencionesIIBB WHERE IdRetencion = ") +
                                      consultas::numero(codigo));
    Porcentaje = retencion.vacia() ? Currency()
                                   : consultas::monedaDe(retencion.valor(QStringLiteral("Porcentaje")),
                                                         QStringLiteral("1"));
    if (m_retencion.EsRetencionPorRubro(codigo))
        return m_retencion.CalcularPorcentajePorRubroSobreGrilla(
            codigo, LetraFactura, MSFlexGrid, MSFlexGrid_colIdProducto, MSFlexGrid_colImporte,
            MSFlexGrid_colIVA, DescuentoGeneral, RecargoGeneral);
    return consultas::redondeoGeneral(Porcentaje * (MontoFactura / 100));
}

void MontoRetencionIIBB::Aceptar(const QString &textoMonto) {
    const QString texto = textoMonto.trimmed().isEmpty() ? QStringLiteral("0") : textoMonto;
    mMainTramvale::Sesion().ParametrosBusqueda[ElementoRespuesta] = platform::CStr(platform::CCur(texto));
}

void MontoRetencionIIBB::Cancelar() {
    mMainTramvale::Sesion().ParametrosBusqueda[ElementoRespuesta] = QStringLiteral("0");
}
