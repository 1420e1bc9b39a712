/*
 * Turns a failure condition, or an engine's own message, into the number and Spanish words that
 * callers throw or report. Known conditions go through one fixed table, from which number(),
 * text() and error() all read. Messages outside those conditions go through engineCause(), which
 * searches them for the words the caller passes in. Nothing here keeps state, so calls may come in
 * any order.
 */
#include "platform/db/ErrorTranslation.h"

#include "platform/db/ErrorCodes.h"

namespace platform::db::ErrorTranslation {

namespace {

// Said after every lock: the other copy usually ends in moments.
constexpr const char *kTryAgain =
    " Otra terminal está usando estos datos: intente nuevamente en unos instantes.";

// One condition's number and text. The number does not identify a row: RecordLocked and Deadlock
// share 3218, so lookups go by failure.
struct Row {
    Failure failure;
    long jetNumber;
    const char *text;
};

// clang-format off
const Row kTable[] = {
    {Failure::DiskFull, 3026,
     "No hay suficiente espacio en el disco. No se guardó nada de la operación: libere espacio y "
     "repítala."},
    {Failure::ReadOnly, 3027,
     "No se puede actualizar. Base de datos u objeto de sólo lectura."},
    {Failure::DataTooLong, 3163,
     "El campo es demasiado pequeño para aceptar la cantidad de datos que intentó agregar. Intente "
     "insertar o pegar menos datos."},
    {Failure::NumericOverflow, 3349,
     "Desbordamiento del campo numérico: el valor no cabe en la columna."},
    {Failure::FileLocked, 3050,
     "No se pudo bloquear el archivo: otro usuario lo está usando."},
    {Failure::RecordLocked, 3218,
     "No se pudo actualizar; bloqueado actualmente."},
    {Failure::Deadlock, 3218,
     "No se pudo actualizar; bloqueado actualmente. Dos terminales se esperaban una a la otra y se "
     "deshizo la operación de ésta."},
    {Failure::ConnectionLost, 3146,
     "Se perdió la conexión con el servidor de la base de datos y la operación en curso no se guardó. "
     "Verifique que el servidor y la red funcionen y repita la operación; si el mensaje vuelve a "
     "aparecer, cierre el programa y ábralo nuevamente."},
    {Failure::UnknownColumn, ErrorCode::NoSuchColumnOrTable,
     "Una columna que la consulta nombra no existe en la base de datos."},
};
// clang-format on

// What the layer says of each limit; the engine's words follow in the message.
const char *spanish(Limit limit) {
    // Without a default case, compilers can warn when a new Limit has no text here.
    switch (limit) {
        case Limit::TooComplex:
            return "La instrucción SQL es demasiado compleja para la base de datos.";
        case Limit::TooManyValues:
            return "La instrucción SQL tiene más valores de los que la base de datos acepta.";
        case Limit::TooManyQueries:
            return "La instrucción SQL une más consultas de las que la base de datos acepta.";
        case Limit::TooLarge:
            return "La instrucción SQL es más grande de lo que el servidor acepta.";
        case Limit::OutOfMemory:
            return "No hubo memoria suficiente para la instrucción SQL.";
        case Limit::DivisionByZero:
            return "División por cero.";
    }
    // Reaching this is undefined behaviour, so each Limit needs a case that returns.
    Q_UNREACHABLE();
}

// The first entry found in the message wins, so a narrower phrase must stand before a broader one.
// The pointer leads into the caller's array and is valid only while that lives.
const LimitWords *wordsFor(const QString &message, std::span<const LimitWords> words) {
    for (const LimitWords &w : words)
        if (message.contains(QLatin1String(w.engine), Qt::CaseInsensitive)) return &w;
    return nullptr;
}

// Every Failure needs a row in kTable: one without it runs into Q_UNREACHABLE, not into an error
// that could be caught.
const Row &rowOf(Failure failure) {
    for (const Row &row : kTable)
        if (row.failure == failure) return row;
    Q_UNREACHABLE();
}

// Picks the conditions whose text gets the advice to try again.
bool isLock(Failure failure) {
    return failure == Failure::FileLocked || failure == Failure::RecordLocked || failure == Failure::Deadlock;
}

}  // namespace

long number(Failure failure) {
    return rowOf(failure).jetNumber;
}

QString text(Failure failure) {
    QString t = QString::fromUtf8(rowOf(failure).text);
    if (isLock(failure)) t += QString::fromUtf8(kTryAgain);
    return t;
}

VbError error(Failure failure) {
    return VbError(number(failure), text(failure));
}

// For UnknownColumn and "Total" the text is "La columna Total no existe en la base de datos."
// under the usual number; an empty name, or another failure, gets the table's text.
VbError error(Failure failure, const QString &column) {
    if (failure == Failure::UnknownColumn && !column.isEmpty())
        return VbError(number(failure),
                       QStringLiteral("La columna %1 no existe en la base de datos.").arg(column));
    return error(failure);
}

// The number is shared with duplicate keys, but the text begins as neither a duplicate nor a lock
// does, so isDuplicateKey() and isLockConflict() both answer false.
VbError transactionUndone() {
    return VbError(ErrorCode::ProviderFailure, QString::fromUtf8(ErrorCode::TransactionUndoneText));
}

QString engineCause(const QString &engineMessage, std::span<const LimitWords> words) {
    const QString message = engineMessage.trimmed();
    if (message.isEmpty()) return QStringLiteral("La base de datos rechazó la operación sin decir la causa.");
    // The engine's words stay in brackets after the Spanish; a message that matches nothing is
    // returned as the engine wrote it, only trimmed.
    if (const LimitWords *w = wordsFor(message, words))
        return QString::fromUtf8(spanish(w->limit)) + QStringLiteral(" (") + message + ')';
    return message;
}

bool isEngineLimit(const QString &engineMessage, std::span<const LimitWords> words) {
    return wordsFor(engineMessage, words) != nullptr;
}

}  // namespace platform::db::ErrorTranslation
