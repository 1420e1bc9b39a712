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
    impresora.setCurrentX(impresora.currentX() + desplazamientoX);
    impresora.setCurrentY(impresora.currentY() + desplazamientoY);
    ctx.motor.ImprimirValor(texto, alineacion, conEtiqueta);
}

void imprimirCortado(clsImpresion &motor, const QString &texto, int largo) {
    if (largo < 1) return;
    motor.ImprimirTexto(texto.left(largo), 0);
}

QString dosDecimales(platform::Currency monto) {
    return platform::Format(monto, QStringLiteral("#0.00"));
}

namespace {
const char *const kTipos[] = {"FACTURA ", "NOTA DE DEBITO ", "NOTA DE CREDITO "};
}

QString tipoEnPalabrasTodas(int tipo, const QString &letra) {
    if (tipo < 1 || tipo > 3) return {};
    return (QString::fromLatin1(kTipos[tipo - 1]) + letra).trimmed();
}

std::optional<QString> tipoEnPalabras(int tipo, const QString &letra) {
    if (tipo < 1 || tipo > 3) return QString();
    if (letra != QLatin1String("A") && letra != QLatin1String("B") && letra != QLatin1String("M"))
        return std::nullopt;
    return tipoEnPalabrasTodas(tipo, letra);
}

}  // namespace campos
