// The layout's picture and, on an electronic invoice whose CAE has arrived, the electronic block:
// its picture, CAE and expiry, the reason text, the barcode and its digits, letter, number, kind
// and the fixed lines of authorised vouchers.
#include "common/basVornCommonSistema.h"
#include "common/basVornCommonTablas.h"
#include "platform/db/Recordset.h"
#include "platform/printer/Fuente.h"
#include "platform/printer/Imagen.h"
#include "platform/printer/Impresora.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"
#include "printing/CamposImpresion.h"
#include "printing/CodigoBarrasCAE.h"
#include "printing/GruposCampos.h"
#include "printing/basInterleaved2Of5.h"
#include "printing/clsImpresion.h"

#include <optional>

using campos::proteger;
using campos::valor;

namespace {

// Extra codes of the layout item: the first stretches a picture to the sheet, the second cuts the
// reason text instead of wrapping it.
constexpr int kEstirarAHoja = 101;
constexpr int kCortarMotivo = 102;
// The fixed lines run from FACTELEC_LINEA1 to FACTELEC_LINEA29.
constexpr int kLineasElectronicas = 29;
// Added to Y after each piece of a wrapped reason, in twips.
constexpr double kSeparacionPiezas = 100;

// Serves the layout's picture and the electronic block's one. The item's label holds the path of
// the image file, so it is never printed as text.
void dibujarImagen(ContextoImpresion &ctx, const QString &clave) {
    std::int32_t extra = 0;
    std::int16_t decimales = 0, maximo = 0;
    ctx.motor.BuscaXY(clave, extra, static_cast<std::int16_t>(ctx.copiaActual), decimales, maximo);
    auto &impresora = ctx.impresora;
    const double x = impresora.currentX(), y = impresora.currentY();
    const QString ruta = ctx.motor.EtiquetaXY.trimmed();
    // No picture for an item at 0 or less on either axis, for an empty path or for a file that is
    // not there; the file is loaded only after these tests.
    if (x <= 0 || y <= 0 || ruta.isEmpty() || !basVornCommon::ExisteArchivo(ruta)) return;
    const platform::printer::Imagen imagen = platform::printer::CargarImagen(ruta);
    // Stretching takes the full sheet width and height starting at the item's own position;
    // otherwise the picture keeps its own size.
    if (extra == kEstirarAHoja)
        impresora.paintPicture(imagen, x, y, ctx.anchoHoja, ctx.altoHoja);
    else
        impresora.paintPicture(imagen, x, y);
}

void imprimirMotivo(ContextoImpresion &ctx) {
    const QString codigo = valor(ctx, "cod_rece");
    // A voucher without a reason code prints nothing, label included.
    if (codigo.trimmed().isEmpty()) return;
    std::int32_t extra = 0;
    std::int16_t decimales = 0, maximo = 0;
    clsImpresion &m = ctx.motor;
    m.BuscaXY(QStringLiteral("CAE_MOTIVO"), extra, static_cast<std::int16_t>(ctx.copiaActual), decimales,
              maximo);
    // The label is part of the text from here on, so it counts towards the maximum length and
    // ImprimirValor below must not add it again.
    QString texto =
        m.EtiquetaXY + basVornCommon::ObtenerValorCampo(
                           QStringLiteral("motivos_factura_electronica"), QStringLiteral("Codigo"),
                           QLatin1Char('\'') + codigo + QLatin1Char('\''), QStringLiteral("Descripcion"), -99,
                           -99, QString(), QString());
    // A maximum below 1 means no limit. With a maximum of 40, a text of 35 prints whole and one of
    // 95 is split, unless the item's code asks for a cut.
    if (maximo >= texto.size() || maximo < 1 || extra == kCortarMotivo) {
        if (extra == kCortarMotivo)
            campos::imprimirCortado(m, texto, maximo);
        else
            m.ImprimirValor(texto, 0, false);
        return;
    }
    // Printing moves the printer's X, so the starting X is kept and restored before each piece;
    // without that the pieces would not line up.
    const double x = ctx.impresora.currentX();
    for (const QString &pieza : campos::renglones(texto, maximo)) {
        ctx.impresora.setCurrentX(x);
        m.ImprimirTexto(pieza, 0);
        ctx.impresora.setCurrentY(ctx.impresora.currentY() + kSeparacionPiezas);
    }
}

void bloqueElectronico(ContextoImpresion &ctx) {
    clsImpresion &m = ctx.motor;
    proteger([&] { dibujarImagen(ctx, QStringLiteral("FACELECIMAGEN")); });
    proteger([&] { m.ImprimirCampo(QStringLiteral("CAE"), ctx.cae); });
    proteger([&] { m.ImprimirCampo(QStringLiteral("CAE_VENCIMIENTO"), ctx.caeVencimiento); });
    proteger([&] { imprimirMotivo(ctx); });
    proteger([&] {
        m.PosicionarCampo(QStringLiteral("CAE_CODBARRAS"));
        // The barcode font is set between the positioning and the text, so it is the one in force
        // when the encoded string prints.
        ctx.impresora.setFontName(platform::printer::kFuente2de5);
        QString codigo = CodigoBarrasCAE::ObtenerCodigoBarras(ctx.nroInterno);
        m.ImprimirTexto(basInterleaved2Of5::CodificarI2de5(codigo, false), 0);
    });
    proteger([&] {
        m.PosicionarCampo(QStringLiteral("CAE_CODBARRAS_NUMERO"));
        // The readable digits come from the same call with the same voucher as the bars, so the
        // two agree.
        m.ImprimirTexto(CodigoBarrasCAE::ObtenerCodigoBarras(ctx.nroInterno), 0);
    });
    const QString letra = valor(ctx, "Letra");
    // The letter prints as stored; only the lookup of the kind below uses it in upper case.
    proteger([&] { m.ImprimirCampo(QStringLiteral("FACTELECLETRA"), letra); });
    proteger([&] {
        m.ImprimirCampo(QStringLiteral("FACTELECNROCOMPROBANTE"),
                        platform::Format(platform::Val(valor(ctx, "Numero", 0)), QStringLiteral("00000000")));
    });
    proteger([&] {
        const auto texto =
            campos::tipoEnPalabras(static_cast<int>(platform::Val(valor(ctx, "Tipo", 0))), letra.toUpper());
        // A kind and letter without words leave the field out, unlike TIPO_COMPROBANTE in the
        // header, which is printed in either case.
        if (texto) m.ImprimirCampo(QStringLiteral("FACTELECTIPO_COMPROBANTE"), *texto);
    });
    // The value is empty because the text of these lines is the label the layout gives them.
    for (int n = 1; n <= kLineasElectronicas; ++n)
        proteger([&] { m.ImprimirCampo(QStringLiteral("FACTELEC_LINEA") + QString::number(n), QString()); });
}

}  // namespace

// The layout's picture goes first so the electronic block prints over it. That block needs an
// electronic voucher with a CAE that is neither empty nor still awaited; otherwise the picture is
// all this group prints.
void GrupoImagenesYFacturaElectronica(ContextoImpresion &ctx) {
    proteger([&] { dibujarImagen(ctx, QStringLiteral("IMAGEN")); });
    if (!ctx.electronica || ctx.cae.isEmpty() || CodigoBarrasCAE::EsperaCAE(ctx.cae)) return;
    bloqueElectronico(ctx);
}
