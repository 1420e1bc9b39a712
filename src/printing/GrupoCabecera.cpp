// Voucher header: point of sale and number, the customer's balance, letter, type label, the dates and
// the non-registered VAT rate.
#include "common/basVornCommonDecimales.h"
#include "common/mMainTramvaleSaldo.h"
#include "platform/db/Recordset.h"
#include "platform/printer/Impresora.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "platform/runtime/Format.h"
#include "printing/CamposImpresion.h"
#include "printing/GruposCampos.h"
#include "printing/clsImpresion.h"

using campos::proteger;
using campos::valor;

namespace {

// Text of a date entry nobody filled in; it is compared character by character, so the spaces
// count.
const QString kMascaraFechaVacia = QStringLiteral("  /  /    ");

QString textoFecha(const QDateTime &fecha) {
    return platform::Format(fecha, QStringLiteral("dd/mm/yyyy"));
}

// A stored date as text; today when it is Null.
QString fechaGuardada(ContextoImpresion &ctx, const char *columna) {
    const QVariant v = ctx.comprobante.value(QLatin1String(columna));
    return textoFecha(v.isNull() ? QDateTime(platform::Clock::today(), QTime(0, 0)) : platform::CDate(v));
}

// Text that gives no valid date raises error 13, so a caller never receives an invalid QDate to
// split into parts.
QDate fechaDeTexto(const QString &texto) {
    const QDate fecha = platform::DateValue(texto).date();
    if (!fecha.isValid()) throw platform::VbError(13, QStringLiteral("No coinciden los tipos"));
    return fecha;
}

// Half the VAT rate of the lines, the rate the customers of IVA_Tipo 5 pay again; printed at copy 1's
// position ending at its X.
void imprimirIvaNoInscriptoPorc(ContextoImpresion &ctx) {
    // Without a line rate there is nothing to halve. A rate of 21 prints as 10.5.
    if (ctx.alicuotaLineas.isEmpty()) return;
    const QString texto = platform::CStr(platform::CCur(ctx.alicuotaLineas) / 2);
    std::int32_t extra = 0;
    std::int16_t decimales = 0, maximo = 0;
    ctx.motor.BuscaXY(QStringLiteral("IVANOINSC_PORC"), extra, 1, decimales, maximo);
    // BuscaXY leaves the item's position in the printer, so the test for an unplaced item reads
    // currentX after the call.
    if (ctx.impresora.currentX() >= DisenoComprobante::kXNoUbicado) return;
    // Right alignment by hand: with X at 5000 and a text 400 wide, printing starts at 4600 and
    // ends at 5000.
    ctx.impresora.setCurrentX(ctx.impresora.currentX() - ctx.impresora.textWidth(texto));
    ctx.motor.ImprimirTexto(texto, 0);
}

}  // namespace

// Prints the header fields one by one, each in its own proteger call, so a return inside a block
// ends that field alone and the next one still runs.
void GrupoCabecera(ContextoImpresion &ctx) {
    clsImpresion &m = ctx.motor;
    const auto &p = ctx.parametros;
    proteger([&] {
        // Val turns the stored text into a number and the mask pads it again: 12 prints as "0012".
        m.ImprimirCampo(QStringLiteral("BOCA_FACTURA"),
                        platform::Format(platform::Val(valor(ctx, "Boca", QStringLiteral("0000"))),
                                         QStringLiteral("0000")));
    });
    proteger([&] {
        m.ImprimirCampo(QStringLiteral("NUMERO_FACTURA"),
                        platform::Format(platform::Val(valor(ctx, "Numero", QStringLiteral("00000000"))),
                                         QStringLiteral("00000000")));
    });
    proteger([&] {
        // The fallback customer is -1, not 0, when the voucher has no IdCliente.
        const QString id = valor(ctx, "IdCliente", -1);
        const platform::Currency saldo = mMainTramvale::SaldoCtaCteHastaFecha(
            static_cast<std::int32_t>(platform::Val(id)), QStringLiteral("C"), -1, false, false, QDateTime());
        m.ImprimirCampo(QStringLiteral("SALDO_ACTUAL"),
                        platform::Format(saldo, basVornCommon::FormatoGeneral()).trimmed());
    });
    proteger([&] { m.ImprimirCampo(QStringLiteral("LETRA_ETIQUETA"), valor(ctx, "Letra").toUpper()); });
    proteger([&] {
        // A layout that gives the item no label of its own gets the voucher's kind in words, so a
        // credit note never prints like an invoice.
        m.PosicionarCampo(QStringLiteral("TIPO_COMPROBANTE"));
        // EtiquetaCampo belongs to the item just positioned, so it is read after PosicionarCampo.
        // When the layout has a label, the value stays empty and the label alone prints.
        QString texto =
            m.EtiquetaCampo.isEmpty()
                ? campos::tipoEnPalabrasTodas(static_cast<int>(platform::Val(valor(ctx, "Tipo", 0))),
                                              valor(ctx, "Letra").toUpper())
                : QString();
        m.ImprimirValor(texto, 0, true);
    });
    proteger([&] {
        m.ImprimirCampo(QStringLiteral("FECHA"),
                        p.imprimirFechasOriginales ? fechaGuardada(ctx, "Fecha") : ctx.fechaEmision);
    });
    proteger([&] {
        // A Null number prints nothing here, while NUMERO_FACTURA above falls back to zeros.
        const QVariant numero = ctx.comprobante.value(QStringLiteral("Numero"));
        if (!numero.isNull())
            m.ImprimirCampo(QStringLiteral("NUMERO_COMPROBANTE"),
                            platform::Format(numero, QStringLiteral("00000000")));
    });
    proteger([&] { imprimirIvaNoInscriptoPorc(ctx); });
    proteger([&] {
        // The three parts come from the emission text even when original dates are asked for. It
        // is parsed before anything prints, so bad text leaves out day, month and year together. 5
        // March 2024 gives "5", "3" and "24".
        const QDate emision = fechaDeTexto(ctx.fechaEmision);
        m.ImprimirCampo(QStringLiteral("FECHA_DIA"), QString::number(emision.day()));
        m.ImprimirCampo(QStringLiteral("FECHA_MES"), QString::number(emision.month()));
        m.ImprimirCampo(QStringLiteral("FECHA_ANO"), QString::number(emision.year()).right(2));
    });
    proteger([&] {
        // The stored date goes out with alignment 1; the text from the context uses the default
        // alignment.
        if (p.imprimirFechasOriginales)
            m.ImprimirCampo(QStringLiteral("VENCIMIENTO"), fechaGuardada(ctx, "Vencimiento1"), 1);
        else
            m.ImprimirCampo(QStringLiteral("VENCIMIENTO"), ctx.fechaVencimiento);
    });
    proteger([&] {
        if (!p.imprimirFechas) return;
        m.PosicionarCampo(QStringLiteral("VENCIMIENTO2"));
        // The mask is tested before the source is chosen, so an unfilled second date also
        // suppresses the stored Vencimiento2.
        if (p.fechaSegundoVencimiento == kMascaraFechaVacia) return;
        QString texto =
            p.imprimirFechasOriginales ? fechaGuardada(ctx, "Vencimiento2") : p.fechaSegundoVencimiento;
        m.ImprimirValor(texto, p.imprimirFechasOriginales ? 1 : 0, true);
    });
}
