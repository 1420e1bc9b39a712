/*
 * Reads voucher columns with Null replaced by a default, cuts, wraps or formats text, and hands it
 * to the print engine, at a field's position or shifted from it. Nothing is kept here between
 * calls: the position lives in the printer passed in.
 */
#include "printing/CamposImpresion.h"

#include "common/basFuncionesCompartidas.h"
#include "platform/db/Recordset.h"
#include "platform/printer/Impresora.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "platform/runtime/Format.h"
#include "printing/clsImpresion.h"

namespace campos {

QString valor(ContextoImpresion &ctx, const char *columna, const QVariant &porDefecto) {
    return valor(ctx.comprobante, columna, porDefecto);
}

QString valor(platform::db::Recordset &rs, const char *columna, const QVariant &porDefecto) {
    return basFuncionesCompartidas::NullDefault(rs.value(QLatin1String(columna)), porDefecto);
}

platform::Currency importe(platform::db::Recordset &rs, const char *columna) {
    const QVariant v = rs.value(QLatin1String(columna));
    return v.isNull() ? platform::Currency() : platform::CCur(v);
}

void proteger(const std::function<void()> &accion) {
    // Only VbError is absorbed; other exceptions still leave. A throw skips the rest of the
    // action, so independent statements need separate calls.
    try {
        accion();
    } catch (const platform::VbError &e) {
        platform::ErrorState::set(e);
    }
}

void imprimirDesplazado(ContextoImpresion &ctx, const QString &clave, QString texto, double desplazamientoX,
                        double desplazamientoY, int alineacion, bool conEtiqueta) {
    ctx.motor.PosicionarCampo(clave);
    auto &impresora = ctx.impresora;
    // The key has to be positioned first: the shift is added to the position read back from the
    // printer.
    impresora.setCurrentX(impresora.currentX() + desplazamientoX);
    impresora.setCurrentY(impresora.currentY() + desplazamientoY);
    ctx.motor.ImprimirValor(texto, alineacion, conEtiqueta);
}

void imprimirCortado(clsImpresion &motor, const QString &texto, int largo) {
    // left() gives the whole text for a negative length, so this test keeps it from printing.
    if (largo < 1) return;
    motor.ImprimirTexto(texto.left(largo), 0);
}

QStringList renglones(const QString &texto, int largo) {
    if (largo < 1) return {texto};
    QStringList r;
    qsizetype desde = 0;
    // With 6 characters "uno dos tres" gives "uno", "dos", "tres"; with 7, the blank at index 7
    // keeps "uno dos" whole. The condition also keeps desde + largo inside the text.
    while (texto.size() - desde > largo) {
        // A blank right after the line ends it whole; else the last blank inside it.
        qsizetype corte = texto.at(desde + largo) == QLatin1Char(' ')
                              ? desde + largo
                              : texto.lastIndexOf(QLatin1Char(' '), desde + largo - 1);
        // No blank was found, or it lies at or before the line's start: cut at full length, so
        // that desde still advances.
        if (corte <= desde) {
            r << texto.mid(desde, largo);
            desde += largo;
            continue;
        }
        r << texto.mid(desde, corte - desde);
        desde = corte + 1;
    }
    // A blank consumed at the very end adds no empty line, but an empty text still gives one.
    if (desde < texto.size() || r.isEmpty()) r << texto.mid(desde);
    return r;
}

QString dosDecimales(platform::Currency monto) {
    return platform::Format(monto, QStringLiteral("#0.00"));
}

namespace {

struct TipoEnPalabras {
    int tipo;
    const char *palabras;
};

// The sale types the print run meets: what the generation run writes (invoices, delivery notes, the
// stock-exit voucher) and the notes printed from the stored vouchers.
constexpr TipoEnPalabras kTipos[] = {
    {1, "FACTURA"},          {2, "NOTA DE DEBITO"},  {3, "NOTA DE CREDITO"},
    {4, "ENTRADA DE STOCK"}, {5, "SALIDA DE STOCK"}, {11, "REMITO"},
};

}  // namespace

QString tipoEnPalabrasTodas(int tipo, const QString &letra) {
    for (const TipoEnPalabras &t : kTipos)
        if (t.tipo == tipo) return (QString::fromLatin1(t.palabras) + QLatin1Char(' ') + letra).trimmed();
    return {};
}

std::optional<QString> tipoEnPalabras(int tipo, const QString &letra) {
    // The type is tested before the letter, so type 11 with letter X gives an empty text, not
    // nullopt.
    if (tipo < 1 || tipo > 3) return QString();
    if (letra != QLatin1String("A") && letra != QLatin1String("B") && letra != QLatin1String("M"))
        return std::nullopt;
    return tipoEnPalabrasTodas(tipo, letra);
}

}  // namespace campos
