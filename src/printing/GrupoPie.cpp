// The footer: the total in words, the branch name, the layout's fixed lines, the observations,
// the payment-network barcode and the VAT breakdown.
#include "common/basFuncionesCompartidasADOVentanas.h"
#include "common/basVornCommonTablas.h"
#include "platform/db/Recordset.h"
#include "platform/printer/Fuente.h"
#include "platform/printer/Impresora.h"
#include "platform/runtime/Conversions.h"
#include "printing/CamposImpresion.h"
#include "printing/DesgloseIVA.h"
#include "printing/GruposCampos.h"
#include "printing/basInterleaved2Of5.h"
#include "printing/clsImpresion.h"
#include "session/EstadoSesion.h"
#include "session/mMainTramvaleMonedas.h"

#include <algorithm>

using campos::proteger;
using campos::valor;

namespace {

constexpr int kLineasFijas = 29;
constexpr long kPasoObservaciones = 200;

// Splits the words at the last blank among their first n characters; both lines stay empty when
// there is none.
std::pair<QString, QString> partirPalabras(const QString &palabras, int n) {
    // Starting from the smaller of n and the text's length keeps palabras.at() in range. The blank
    // stays at the end of the first line: "CIEN PESOS" with n = 7 is tested from position 7 down
    // to 5 and gives "CIEN " and "PESOS".
    for (int p = std::min<int>(n, static_cast<int>(palabras.size())); p >= 1; --p)
        if (palabras.at(p - 1) == QLatin1Char(' ')) return {palabras.left(p), palabras.mid(p)};
    return {};
}

// The item's extra value decides the layout: 0 prints the words whole at SONPESOS1, a positive
// value is the width at which partirPalabras splits them into SONPESOS1 and SONPESOS2, and a
// negative one sends both lines empty.
void imprimirPalabras(ContextoImpresion &ctx) {
    if (!ctx.importes) return;
    clsImpresion &m = ctx.motor;
    m.PosicionarCampo(QStringLiteral("SONPESOS1"));
    const int n = m.ExtraCampo;
    // ALetra takes no arguments and works from the number and currency held by ctx.palabras, so
    // both have to be set before it is called.
    ctx.palabras.setNumero(ctx.totalComprobante.toVariant());
    ctx.palabras.setMoneda(
        mMainTramvale::NombreMoneda(static_cast<long>(platform::Val(valor(ctx, "Moneda", 1)))));
    QString palabras = ctx.palabras.ALetra();
    if (n == 0) {
        m.ImprimirValor(palabras, 0, true);
        return;
    }
    auto [primera, segunda] = n > 0 ? partirPalabras(palabras, n) : std::pair<QString, QString>();
    m.PosicionarCampo(QStringLiteral("SONPESOS1"));
    m.ImprimirValor(primera, 0, true);
    m.ImprimirCampo(QStringLiteral("SONPESOS2"), segunda);
}

// The name is that of the session's current branch, not one read from the voucher. BuscaXY comes
// first because it finds the place; the values it returns through its arguments are not used here.
void imprimirSucursal(ContextoImpresion &ctx) {
    std::int32_t extra = 0;
    std::int16_t decimales = 0, maximo = 0;
    ctx.motor.BuscaXY(QStringLiteral("NOMBRE_SUCURSAL"), extra, 1, decimales, maximo);
    std::int32_t sucursal = mMainTramvale::Sesion().SucursalActual;
    ctx.motor.ImprimirTexto(basVornCommon::NombreEmpresa(sucursal), 0);
}

// The key is built from the number, so n = 7 looks up LINEA7 for the copy being printed. The text
// comes from the layout's own label, and a line without one prints nothing.
void imprimirLineaFija(ContextoImpresion &ctx, int n) {
    std::int32_t extra = 0;
    std::int16_t decimales = 0, maximo = 0;
    ctx.motor.BuscaXY(QStringLiteral("LINEA") + QString::number(n), extra,
                      static_cast<std::int16_t>(ctx.copiaActual), decimales, maximo);
    QString texto = ctx.motor.EtiquetaXY;
    if (!texto.isEmpty()) ctx.motor.ImprimirValor(texto, 0, false);
}

void imprimirObservaciones(ContextoImpresion &ctx) {
    ctx.motor.PosicionarCampo(QStringLiteral("OBS"));
    auto &impresora = ctx.impresora;
    // The position is read back from the printer because ImprimirTextoMultilinea takes explicit
    // coordinates, so PosicionarCampo must have run before this line.
    const double x = impresora.currentX(), y = impresora.currentY();
    // An item the layout does not place, or places at or beyond kXNoUbicado, prints no
    // observations.
    if (!ctx.motor.ItemUbicado() || x >= DisenoComprobante::kXNoUbicado) return;
    basFuncionesCompartidasADO::ImprimirTextoMultilinea(impresora, QStringLiteral(" ") + valor(ctx, "Obs"),
                                                        static_cast<long>(x), static_cast<long>(y),
                                                        kPasoObservaciones);
}

QString codigoPagoFacil(ContextoImpresion &ctx) {
    const auto &p = ctx.parametros;
    const QDateTime marcador = basInterleaved2Of5::FechaMarcador();
    // With the due dates hidden, the marker date stands in for both and the surcharge is 0, so the
    // date and percentage texts of the parameters are not converted at all.
    if (!p.fechasVisibles)
        return basInterleaved2Of5::ObtenerCodigoPagoFacil(ctx.comprobante, false, marcador, marcador, 0);
    return basInterleaved2Of5::ObtenerCodigoPagoFacil(
        ctx.comprobante, true, platform::DateValue(p.fechaVencimiento),
        platform::DateValue(p.fechaSegundoVencimiento), platform::Val(p.porcentajeSegundo));
}

}  // namespace

void GrupoPie(ContextoImpresion &ctx) {
    clsImpresion &m = ctx.motor;
    proteger([&] { imprimirPalabras(ctx); });
    proteger([&] { imprimirSucursal(ctx); });
    for (int n = 1; n <= kLineasFijas; ++n) proteger([&] { imprimirLineaFija(ctx, n); });
    proteger([&] { imprimirObservaciones(ctx); });
    // Declared outside the steps because three of them share it: one fills it, the next draws it
    // as bars and the third prints it as digits. It stays empty unless codigoPagoFacil returns.
    QString codigo;
    proteger([&] { codigo = codigoPagoFacil(ctx); });
    proteger([&] {
        m.PosicionarCampo(QStringLiteral("PAGO_FACIL"));
        // The encoded text reads as bars only in the 2 of 5 font, so the font has to be chosen
        // before ImprimirValor draws it.
        ctx.impresora.setFontName(platform::printer::kFuente2de5);
        // The encoder gets a copy, so PAGO_FACIL_NUMERO below prints the code exactly as it was
        // generated.
        QString texto = codigo;
        QString barras = basInterleaved2Of5::CodificarI2de5(texto, false);
        m.ImprimirValor(barras, 0, true);
    });
    proteger([&] { m.ImprimirCampo(QStringLiteral("PAGO_FACIL_NUMERO"), codigo); });
    proteger([&] {
        std::int16_t maximo = 0;
        DesgloseIVA::ImprimirDesgloseIVA(ctx, maximo);
    });
}
