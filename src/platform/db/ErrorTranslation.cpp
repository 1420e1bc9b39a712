#include "platform/db/ErrorTranslation.h"

#include "platform/db/ErrorCodes.h"

#include <QRegularExpression>
#include <initializer_list>

namespace platform::db::ErrorTranslation {

namespace {

// Said after every lock: the other copy usually ends in moments.
constexpr const char *kTryAgain =
    " Otra terminal está usando estos datos: intente nuevamente en unos instantes.";

struct Row {
    Failure failure;
    long jetNumber;
    const char *text;
    std::initializer_list<long> serverNumbers;
    std::initializer_list<const char *> sqlStates;
};

// clang-format off
const Row kTable[] = {
    {Failure::DiskFull, 3026,
     "No hay suficiente espacio en el disco. No se guardó nada de la operación: libere espacio y "
     "repítala.",
     {1021, 1114}, {}},
    {Failure::ReadOnly, 3027,
     "No se puede actualizar. Base de datos u objeto de sólo lectura.",
     {1036, 1290, 1792}, {"25006"}},
    {Failure::DataTooLong, 3163,
     "El campo es demasiado pequeño para aceptar la cantidad de datos que intentó agregar. Intente "
     "insertar o pegar menos datos.",
     {1406}, {"22001"}},
    {Failure::NumericOverflow, 3349,
     "Desbordamiento del campo numérico: el valor no cabe en la columna.",
     {1264, 1690}, {}},
    {Failure::FileLocked, 3050,
     "No se pudo bloquear el archivo: otro usuario lo está usando.",
     {}, {}},
    {Failure::RecordLocked, 3218,
     "No se pudo actualizar; bloqueado actualmente.",
     {1205}, {}},
    {Failure::Deadlock, 3218,
     "No se pudo actualizar; bloqueado actualmente. Dos terminales se esperaban una a la otra y se "
     "deshizo la operación de ésta.",
     {1213}, {"40001"}},
    {Failure::ConnectionLost, 3146,
     "Se perdió la conexión con el servidor de la base de datos y la operación en curso no se guardó. "
     "Verifique que el servidor y la red funcionen y repita la operación; si el mensaje vuelve a "
     "aparecer, cierre el programa y ábralo nuevamente.",
     // The client library's own read and write errors on the session's socket too.
     {2006, 2013, 2055, 1927, 5013, 5014}, {"08S01", "08003"}},
    {Failure::UnknownColumn, ErrorCode::NoSuchColumnOrTable,
     "Una columna que la consulta nombra no existe en la base de datos.",
     {1054}, {"42S22"}},
};
// clang-format on

// What the engines say of limits and refusals of their own, said in Spanish; the engine's words
// follow in the message. Matched without regard to case, anywhere in the message.
struct Words {
    const char *engine;
    const char *spanish;
};
// clang-format off
const Words kEngineWords[] = {
    {"Expression tree is too large", "La instrucción SQL es demasiado compleja para la base de datos."},
    {"too many SQL variables", "La instrucción SQL tiene más valores de los que la base de datos acepta."},
    {"too many placeholders", "La instrucción SQL tiene más valores de los que la base de datos acepta."},
    {"too many terms in compound SELECT", "La instrucción SQL une más consultas de las que la base de datos acepta."},
    {"packet bigger than", "La instrucción SQL es más grande de lo que el servidor acepta."},
    {"Memory allocation error", "No hubo memoria suficiente para la instrucción SQL."},
    {"Out of memory", "No hubo memoria suficiente para la instrucción SQL."},
    {"Division by 0", "División por cero."},
    {"Thread stack overrun", "La instrucción SQL es demasiado compleja para la base de datos."},
};
// clang-format on

const Words *wordsFor(const QString &message) {
    for (const Words &w : kEngineWords)
        if (message.contains(QLatin1String(w.engine), Qt::CaseInsensitive)) return &w;
    return nullptr;
}

const Row &rowOf(Failure failure) {
    for (const Row &row : kTable)
        if (row.failure == failure) return row;
    Q_UNREACHABLE();
}

// "Unknown column 'pr.x' in 'WHERE'" (MySQL) or "no such column: pr.x" (SQLite): the column.
QString columnOf(const QString &message) {
    static const QRegularExpression mysql(QStringLiteral("^Unknown column '([^']*)'"));
    static const QRegularExpression sqlite(QStringLiteral("^no such column: (\\S+)"));
    for (const QRegularExpression *form : {&mysql, &sqlite}) {
        const QRegularExpressionMatch m = form->match(message.trimmed());
        if (m.hasMatch()) return m.captured(1);
    }
    return QString();
}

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

VbError error(Failure failure, const QString &engineMessage) {
    if (failure == Failure::UnknownColumn) {
        const QString column = columnOf(engineMessage);
        if (!column.isEmpty())
            return VbError(number(failure),
                           QStringLiteral("La columna %1 no existe en la base de datos.").arg(column));
    }
    return error(failure);
}

std::optional<Failure> fromMySql(long serverNumber, const QString &sqlState) {
    for (const Row &row : kTable) {
        for (long n : row.serverNumbers)
            if (serverNumber == n) return row.failure;
        for (const char *state : row.sqlStates)
            if (sqlState == QLatin1String(state)) return row.failure;
    }
    return std::nullopt;
}

QString engineCause(const QString &engineMessage) {
    const QString message = engineMessage.trimmed();
    if (message.isEmpty()) return QStringLiteral("La base de datos rechazó la operación sin decir la causa.");
    if (const Words *w = wordsFor(message))
        return QString::fromUtf8(w->spanish) + QStringLiteral(" (") + message + ')';
    return message;
}

bool isEngineLimit(const QString &engineMessage) {
    return wordsFor(engineMessage) != nullptr;
}

}  // namespace platform::db::ErrorTranslation
