/*
 * Pairs a run-time error number with its Spanish text: error() returns the VbError to the caller,
 * raise() throws that same value.
 */
#include "platform/runtime/RuntimeErrors.h"

namespace platform::RuntimeErrors {

namespace {
QString description(long number) {
    switch (number) {
        case InvalidCall:
            return QStringLiteral("Argumento o llamada a procedimiento no válida");
        case Overflow:
            return QStringLiteral("Desbordamiento");
        case SubscriptOutOfRange:
            return QStringLiteral("El subíndice está fuera del intervalo");
        case DivisionByZero:
            return QStringLiteral("División por cero");
        case TypeMismatch:
            return QStringLiteral("No coinciden los tipos");
        case InvalidUseOfNull:
            return QStringLiteral("Uso no válido de Null");
        default:
            // A number without a text of its own is not refused: error(7) keeps the number 7 and
            // carries this general description.
            return QStringLiteral("Error definido por la aplicación o el objeto");
    }
}
}  // namespace

VbError error(long number) {
    return VbError(number, description(number));
}

void raise(long number) {
    throw error(number);
}

}  // namespace platform::RuntimeErrors
