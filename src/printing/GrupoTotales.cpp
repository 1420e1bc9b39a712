// Subtotals, the voucher total, the previous balance, the second due date and the taxes.
#include "common/basVornCommonDecimales.h"
#include "common/mMainTramvaleSaldo.h"
#include "platform/db/Recordset.h"
#include "platform/printer/Impresora.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"
#include "printing/CamposImpresion.h"
#include "printing/GruposCampos.h"
#include "printing/clsImpresion.h"
#include "session/mMainTramvaleIni.h"

using campos::dosDecimales;
using campos::importe;
using campos::imprimirDesplazado;
using campos::proteger;
using campos::valor;
using platform::Currency;

namespace {

// Horizontal shifts from an item's X, in the printer's units; being negative, they move the text
// to the left.
constexpr double kIzquierda = -500, kIzquierdaIva = -600;

// Types 3 and 6 count as credit notes; the fallback type 0 does not. The answer sets the sign with
// which SALDO_ANTERIOR takes the voucher out of the balance.
bool esNotaDeCredito(ContextoImpresion &ctx) {
    const int tipo = static_cast<int>(platform::Val(valor(ctx, "Tipo", 0)));
    return tipo == 3 || tipo == 6;
}

// BuscaXY must run first, since it gives both the position that is then shifted and the label in
// EtiquetaXY. Label and amount are printed as one text with no separator added, and trimming keeps
// an outer blank from displacing it.
void imprimirPercepciones(ContextoImpresion &ctx) {
    std::int32_t extra = 0;
    std::int16_t decimales = 0, maximo = 0;
    ctx.motor.BuscaXY(QStringLiteral("TOTAL_PERCEPCIONES"), extra, 1, decimales, maximo);
    ctx.impresora.setCurrentX(ctx.impresora.currentX() + kIzquierda);
    QString texto = (ctx.motor.EtiquetaXY + dosDecimales(ctx.totalPercepciones)).trimmed();
    ctx.motor.ImprimirValor(texto, 0, false);
}

// The amount ends at the item's X; a label stands further right.
void imprimirTotal(ContextoImpresion &ctx) {
    ctx.motor.PosicionarCampo(QStringLiteral("TOTALIMP"));
    QString texto = dosDecimales(ctx.totalComprobante);
    // The width is measured on the very text that is printed, so the right edge stays put whatever
    // the number of digits: an item at X 3000 with a text 700 wide starts at 2300.
    ctx.impresora.setCurrentX(ctx.impresora.currentX() - ctx.impresora.textWidth(texto));
    ctx.motor.ImprimirValor(texto, 0, true);
}

// Adds the server's RecargoSegundo percentage to the total and brings the result to two decimals.
// A total of 1234.56 with a surcharge of 1.5 gives 18.5184, then 1253.0784 and finally 1253.08.
// Without that setting the result is 0. This is separate from ctx.importeSegundoVencimiento, which
// uses the percentage of the print parameters.
Currency totalSegundoVencimiento(Currency total) {
    const QString recargo = mMainTramvale::LeerIniServidor(QStringLiteral("RecargoSegundo"), QString());
    if (recargo.isEmpty()) return {};
    const double conRecargo =
        total.toDouble() + platform::Round(total.toDouble() * platform::Val(recargo) / 100, 4);
    return platform::CCur(platform::Format(platform::Round(conRecargo, 4), QStringLiteral("#0.00")));
}

}  // namespace

// The amounts are the voucher's stored ones (set with the copy): the total is what the current
// account charges, and the parts printed here add up to it.
void GrupoTotales(ContextoImpresion &ctx) {
    // Without amounts the whole group is skipped, which also leaves the discount, surcharge and
    // second due date values of ctx as they were.
    if (!ctx.importes) return;
    // Read in the first step and printed near the end as DESCUENTO_MONTO, so it has to outlive
    // both lambdas; it is 0 if the reading fails.
    Currency descuentoMonto;
    proteger([&] {
        descuentoMonto = importe(ctx.comprobante, "DescuentoMonto");
        ctx.cBonif_Real = importe(ctx.comprobante, "DescuentoPorc").toDouble();
        ctx.dblrecargo = importe(ctx.comprobante, "RecargoPorc").toDouble();
    });
    proteger([&] { imprimirPercepciones(ctx); });
    proteger([&] {
        // With the dates hidden nothing is computed, and IMPVENCIMIENTO2 below prints whatever
        // value ctx already held.
        if (!ctx.parametros.fechasVisibles) return;
        // The percentage is multiplied first and divided by 100 afterwards, with the surcharge
        // rounded to four decimals: 10 on a total of 250.50 gives 2505, then 25.05, and an amount
        // of 275.55.
        const Currency producto =
            platform::CCur(platform::Val(ctx.parametros.porcentajeSegundo)) * ctx.totalComprobante;
        ctx.importeSegundoVencimiento =
            ctx.totalComprobante + Currency::fromDouble(platform::Round(producto.toDouble() / 100, 4));
    });
    proteger([&] {
        imprimirDesplazado(ctx, QStringLiteral("SUBTOTAL1"), dosDecimales(ctx.subtotalItems), kIzquierda);
    });
    proteger([&] {
        imprimirDesplazado(ctx, QStringLiteral("SUBTOTAL2"), dosDecimales(ctx.subtotalAjustado), kIzquierda);
    });
    proteger([&] { imprimirTotal(ctx); });
    proteger([&] {
        const Currency saldo = mMainTramvale::SaldoCtaCteHastaFecha(
            static_cast<std::int32_t>(platform::Val(valor(ctx, "IdCliente", -1))), QStringLiteral("C"), -1,
            false, false, QDateTime());
        // The balance is taken as already including this voucher, so its effect is undone: with a
        // balance of 1500 and a voucher of 300 the previous balance is 1200, or 1800 for a credit
        // note, which had lowered it.
        const Currency anterior =
            esNotaDeCredito(ctx) ? saldo + ctx.totalComprobante : saldo - ctx.totalComprobante;
        ctx.motor.ImprimirCampo(QStringLiteral("SALDO_ANTERIOR"),
                                platform::Format(anterior, basVornCommon::FormatoGeneral()));
    });
    proteger([&] {
        ctx.motor.ImprimirCampo(QStringLiteral("TOTAL_SEGUNDO_VENCIMIENTO"),
                                dosDecimales(totalSegundoVencimiento(ctx.totalComprobante)), 1);
    });
    proteger([&] {
        ctx.motor.ImprimirCampo(QStringLiteral("IMPVENCIMIENTO2"),
                                dosDecimales(ctx.importeSegundoVencimiento), 1);
    });
    proteger([&] {
        imprimirDesplazado(ctx, QStringLiteral("IVAINSC"), dosDecimales(ctx.ivaItems), kIzquierdaIva);
    });
    proteger([&] {
        // The rate of the voucher's lines; several rates leave the label alone (the breakdown has them).
        const QString porc =
            ctx.alicuotaLineas.isEmpty() ? QString() : dosDecimales(platform::CCur(ctx.alicuotaLineas));
        imprimirDesplazado(ctx, QStringLiteral("IVAINSC_PORC"), porc, kIzquierda);
    });
    proteger(
        [&] { ctx.motor.ImprimirCampo(QStringLiteral("DESCUENTO_MONTO"), dosDecimales(descuentoMonto), 1); });
    // DESCUENTO prints the percentage, while DESCUENTO_MONTO above prints the amount of the
    // discount.
    proteger([&] {
        ctx.motor.ImprimirCampo(QStringLiteral("DESCUENTO"),
                                dosDecimales(importe(ctx.comprobante, "DescuentoPorc")), 1);
    });
}
