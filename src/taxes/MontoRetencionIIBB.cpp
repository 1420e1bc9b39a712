/*
 * Works out the withholding amount for a code: it looks up the rate in RetencionesIIBB, then
 * either hands over to the calculation by product category across the grid or applies the flat
 * rate to MontoFactura. The amount is returned to the caller, while Aceptar and Cancelar leave
 * their answer as text in the session's ParametrosBusqueda.
 */
#include "taxes/MontoRetencionIIBB.h"

#include "common/ConsultaFija.h"
#include "common/ConsultasComunes.h"
#include "platform/runtime/Conversions.h"
#include "session/EstadoSesion.h"

#include <QStringBuilder>

using platform::Currency;

namespace {
constexpr int ElementoRespuesta = 1;
}

Currency MontoRetencionIIBB::CalcularMonto(const QString &textoCodigo) {
    return CalcularMonto(static_cast<std::int32_t>(platform::Val(textoCodigo)));
}

Currency MontoRetencionIIBB::CalcularMonto(std::int32_t codigo) {
    // Found by its code while a run keeps its reads: each voucher's perception asks it again.
    static const char *const Retencion = "SELECT * FROM RetencionesIIBB WHERE IdRetencion = ";
    consultas::ConsultaFija retencion({Retencion, {codigo}}, [&]() -> QString {
        return QLatin1String(Retencion) % consultas::numero(codigo);
    });
    // Set before the category test, so the caller finds the code's own rate here in both cases.
    Porcentaje = retencion.vacia() ? Currency()
                                   : consultas::monedaDe(retencion.valor(QStringLiteral("Porcentaje")),
                                                         QStringLiteral("1"));
    if (m_retencion.EsRetencionPorRubro(codigo))
        return m_retencion.CalcularPorcentajePorRubroSobreGrilla(
            codigo, LetraFactura, MSFlexGrid, MSFlexGrid_colIdProducto, MSFlexGrid_colImporte,
            MSFlexGrid_colIVA, DescuentoGeneral, RecargoGeneral);
    // A rate of 3 on 2000 gives 3 * (2000 / 100) = 60.
    return consultas::redondeoGeneral(Porcentaje * (MontoFactura / 100));
}

void MontoRetencionIIBB::Aceptar(const QString &textoMonto) {
    const QString texto = textoMonto.trimmed().isEmpty() ? QStringLiteral("0") : textoMonto;
    mMainTramvale::Sesion().ParametrosBusqueda[ElementoRespuesta] = platform::CStr(platform::CCur(texto));
}

void MontoRetencionIIBB::Cancelar() {
    mMainTramvale::Sesion().ParametrosBusqueda[ElementoRespuesta] = QStringLiteral("0");
}
