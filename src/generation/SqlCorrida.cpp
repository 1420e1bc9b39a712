/*
 * Turns values into SQL literals: whole numbers and texts go through the quoting helper, amounts
 * are spelled with a decimal point, and the nullable forms test for Null before converting.
 */
#include "generation/SqlCorrida.h"

#include "platform/db/SqlQuote.h"
#include "platform/runtime/Conversions.h"

namespace SqlCorrida {

QString Numero(long long valor) {
    return platform::db::SqlQuote::number(valor);
}

QString Monto(platform::Currency valor) {
    return QString::fromStdString(valor.toDecimal().plainText('.'));
}

QString Texto(const QString &valor) {
    return platform::db::SqlQuote::text(valor);
}

QString NumeroONulo(const QVariant &valor) {
    if (valor.isNull()) return QStringLiteral("NULL");
    return Numero(platform::CLng(valor));
}

QString TextoONulo(const QVariant &valor) {
    if (valor.isNull()) return QStringLiteral("NULL");
    return Texto(platform::CStr(valor));
}

}  // namespace SqlCorrida
