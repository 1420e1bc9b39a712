/*
 * Formats and prints a voucher's VAT by rate, and separately finds the single rate its lines
 * share. The printing side takes its figures from the table already held in the context, while the
 * rate lookup reads the article lines through the session's main connection.
 */
#include "printing/DesgloseIVA.h"

#include "common/ConsultasComunes.h"
#include "common/basVornCommonDecimales.h"
#include "platform/db/Recordset.h"
#include "platform/printer/Impresora.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"
#include "printing/clsImpresion.h"
#include "session/EstadoSesion.h"

#include <set>

namespace DesgloseIVA {

namespace {

constexpr double kPasoLineas = 50;

// Right-aligned in the width; a longer text keeps its leftmost characters.
QString alDerecha(const QString &texto, int ancho) {
    // "21.00" in width 6 gets one leading space; a text of 8 characters loses its last 2, so the
    // columns keep their width.
    return texto.size() >= ancho ? texto.left(ancho) : texto.rightJustified(ancho);
}

}  // namespace

QString LineaDesglose(platform::Currency alicuota, platform::Currency iva) {
    return QStringLiteral("IVA ") + alDerecha(platform::Format(alicuota, QStringLiteral("###,##0.00")), 6) +
           QLatin1Char(' ') + alDerecha(platform::Format(iva, basVornCommon::FormatoGeneral()), 13);
}

void ImprimirDesgloseIVA(ContextoImpresion &ctx, std::int16_t &maxLenght) {
    clsImpresion &motor = ctx.motor;
    auto &impresora = ctx.impresora;
    std::int32_t extra = 0;
    std::int16_t decimales = 0;
    motor.BuscaXY(QStringLiteral("DESGLOSE_IVA"), extra, static_cast<std::int16_t>(ctx.copiaActual),
                  decimales, maxLenght);
    // Read before the label prints, so that each line below can return to the label's left edge.
    const double x = platform::Int(impresora.currentX());
    motor.ImprimirTexto(motor.EtiquetaXY, 0);
    if (x >= DisenoComprobante::kXNoUbicado) return;
    for (std::size_t i = 0;; ++i) {
        // The step comes before the end test, so two used rates move the position down three
        // times, 150 in all. The first zero rate ends the list, even if later slots are filled.
        impresora.setCurrentY(impresora.currentY() + kPasoLineas);
        if (i >= ctx.tablaIVA.size() || ctx.tablaIVA[i].alicuota.isZero()) break;
        const EntradaIVA &e = ctx.tablaIVA[i];
        impresora.setCurrentX(x);
        motor.ImprimirTexto(LineaDesglose(e.alicuota, e.monto), 0);
    }
}

QString AlicuotaUnicaLineas(std::int32_t nroInterno) {
    platform::db::Recordset rs;
    rs.open(QStringLiteral("SELECT Alic_IVA FROM Facturas_Articulos WHERE NroInterno = ") +
                consultas::numero(nroInterno),
            *mMainTramvale::Sesion().ConexionPrincipal);
    std::set<std::int64_t> alicuotas;
    for (; !rs.EOF_(); rs.moveNext()) {
        const QVariant v = rs.value(QStringLiteral("Alic_IVA"));
        // Raw values in a set count a repeated rate once: lines at 21, 21 and 0 give one rate,
        // lines at 21 and 10.5 give two and so an empty result.
        if (!v.isNull() && !platform::CCur(v).isZero()) alicuotas.insert(platform::CCur(v).raw());
    }
    if (alicuotas.size() != 1) return {};
    return platform::CStr(platform::Currency::fromRaw(*alicuotas.begin()));
}

}  // namespace DesgloseIVA
