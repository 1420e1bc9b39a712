#include "platform/db/jet/JetFunctions.h"

#include "platform/db/ErrorCodes.h"
#include "platform/db/ValueRules.h"
#include "platform/db/jet/JetSearchHint.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/ErrorState.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/NullValue.h"

#include <sqlite3.h>
#include <QDateTime>
#include <QStringDecoder>
#include <QVarLengthArray>
#include <cmath>
#include <cstring>
#include <vector>

namespace platform::db {

namespace {

using Args = std::vector<QVariant>;
using Function = QVariant (*)(const Args &);

struct FunctionFailure {
    long number;
    QString description;
};

[[noreturn]] void mismatch() {
    throw FunctionFailure{ErrorCode::TypeMismatch,
                          QStringLiteral("Tipos de datos no coinciden en la expresión de criterios.")};
}
[[noreturn]] void invalidNull() {
    throw FunctionFailure{ErrorCode::InvalidUseOfNull, QStringLiteral("Uso no válido de Null")};
}

QVariant fromSqlite(sqlite3_value *v) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            return QVariant(qlonglong(sqlite3_value_int64(v)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_value_double(v));
        case SQLITE_TEXT:
            return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)),
                                              sqlite3_value_bytes(v)));
        case SQLITE_BLOB:
            return QVariant(
                QByteArray(static_cast<const char *>(sqlite3_value_blob(v)), sqlite3_value_bytes(v)));
        default:
            return QVariant();
    }
}

// A text result; the short ASCII ones (dates, codes, amounts) are narrowed on the stack.
void resultText(sqlite3_context *ctx, const QString &text) {
    char ascii[64];
    if (text.size() <= qsizetype(sizeof ascii)) {
        qsizetype i = 0;
        for (; i < text.size() && text[i].unicode() < 0x80; ++i) ascii[i] = char(text[i].unicode());
        if (i == text.size()) return sqlite3_result_text(ctx, ascii, int(i), SQLITE_TRANSIENT);
    }
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// Every call's result: read in place, not through the variant's conversions.
void toSqlite(sqlite3_context *ctx, const QVariant &v) {
    if (isNullValue(v)) return sqlite3_result_null(ctx);
    switch (v.typeId()) {
        case QMetaType::Bool:
            return sqlite3_result_int(ctx, *static_cast<const bool *>(v.constData()) ? -1 : 0);
        case QMetaType::Int:
            return sqlite3_result_int64(ctx, *static_cast<const int *>(v.constData()));
        case QMetaType::LongLong:
            return sqlite3_result_int64(ctx, *static_cast<const qlonglong *>(v.constData()));
        case QMetaType::Double:
            return sqlite3_result_double(ctx, *static_cast<const double *>(v.constData()));
        case QMetaType::QDateTime:
            return resultText(ctx, ValueRules::storedDate(*static_cast<const QDateTime *>(v.constData())));
        default:
            return resultText(ctx, v.toString());
    }
}

void fail(sqlite3_context *ctx, long number, const QString &description) {
    const QByteArray text = functionError(number, description).toUtf8();
    sqlite3_result_error(ctx, text.constData(), int(text.size()));
}

void call(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    const auto fn = reinterpret_cast<Function>(sqlite3_user_data(ctx));
    Args args;
    args.reserve(size_t(argc));
    for (int i = 0; i < argc; ++i) args.push_back(fromSqlite(argv[i]));
    try {
        toSqlite(ctx, fn(args));
    } catch (const FunctionFailure &failure) {
        fail(ctx, failure.number, failure.description);
    } catch (const VbError &error) {
        // The runtime's conversions (Format's among them) fail this way; nothing may cross SQLite.
        fail(ctx, error.number(), error.description());
    } catch (const std::bad_alloc &) {
        fail(ctx, 7, QStringLiteral("Memoria insuficiente"));
    }
}

bool isNumber(const QVariant &v) {
    return v.userType() == QMetaType::LongLong || v.userType() == QMetaType::Double ||
           v.userType() == QMetaType::Int;
}

// A value as a date: stored date text, a day-first text, or a day number of the Jet calendar.
std::optional<QDateTime> moment(const QVariant &v) {
    if (isNumber(v)) {
        const double days = v.toDouble();
        const QDateTime base(QDate(1899, 12, 30), QTime(0, 0));
        const double whole = std::floor(days);
        return base.addDays(qint64(whole)).addSecs(qint64(std::llround((days - whole) * 86400.0)));
    }
    if (auto stored = ValueRules::fromStoredDate(v.toString())) return stored;
    return ValueRules::parseDayFirst(v.toString());
}

QDateTime requireMoment(const QVariant &v) {
    if (v.isNull()) invalidNull();
    const auto m = moment(v);
    if (!m) mismatch();
    return *m;
}

double number(const QVariant &v) {
    if (v.isNull()) invalidNull();
    if (isNumber(v)) return v.toDouble();
    if (auto n = ValueRules::parseLocalNumber(v.toString())) return *n;
    if (auto m = moment(v))
        return double(QDate(1899, 12, 30).daysTo(m->date())) + m->time().msecsSinceStartOfDay() / 86400000.0;
    mismatch();
}

bool truth(const QVariant &v) {
    if (v.isNull()) return false;
    if (isNumber(v)) return v.toDouble() != 0;
    return number(v) != 0;
}

QString text(const QVariant &v) {
    if (v.userType() == QMetaType::Double) return ValueRules::localNumberText(v.toDouble());
    return v.toString();
}

[[noreturn]] void overflow() {
    throw FunctionFailure{6, QStringLiteral("Desbordamiento")};
}
[[noreturn]] void invalidArgument() {
    throw FunctionFailure{5, QStringLiteral("Llamada a procedimiento o argumento no válido")};
}

qlonglong rounded(const QVariant &v, double min, double max) {
    const double r = ValueRules::roundHalfEven(number(v));
    if (!(r >= min && r <= max)) overflow();
    return qlonglong(r);
}

qlonglong toLong(const Args &a, long min, long max) {
    return rounded(a[0], min, max);
}

// A position or a length of a text: a Long, and at least `least`.
qlonglong textCount(const QVariant &v, qlonglong least) {
    const qlonglong n = rounded(v, -2147483648.0, 2147483647.0);
    if (n < least) invalidArgument();
    return n;
}

// The longest text SQLite takes back from a function.
constexpr qlonglong kLongestText = 1000000000;

// The dates Jet keeps: years 100 to 9999.
QDateTime inDateRange(const QDateTime &m) {
    if (!m.isValid() || m.date().year() < 100 || m.date().year() > 9999) invalidArgument();
    return m;
}

// A null argument gives Null, as the Jet string and date functions do.
#define NULL_IN_NULL_OUT(i) \
    if (a[i].isNull()) return QVariant()

QVariant fnDateValue(const Args &a) {
    NULL_IN_NULL_OUT(0);
    const QDateTime m = requireMoment(a[0]);
    // A day with no time is its own date value: no second moment built for it.
    if (m.time() == QTime(0, 0)) return m;
    return QDateTime(m.date(), QTime(0, 0));
}
QVariant fnCDate(const Args &a) {
    return QVariant(requireMoment(a[0]));
}
QVariant fnCCur(const Args &a) {
    return ValueRules::roundCurrency(number(a[0]));
}
QVariant fnCDbl(const Args &a) {
    return number(a[0]);
}
QVariant fnCLng(const Args &a) {
    return toLong(a, -2147483647L - 1, 2147483647L);
}
QVariant fnCInt(const Args &a) {
    return toLong(a, -32768, 32767);
}
QVariant fnCBool(const Args &a) {
    return truth(a[0]) ? -1 : 0;
}
QVariant fnCStr(const Args &a) {
    if (a[0].isNull()) invalidNull();
    if (auto stored = ValueRules::fromStoredDate(a[0].toString()))
        return stored->time() == QTime(0, 0) ? stored->toString(QStringLiteral("dd/MM/yyyy"))
                                             : stored->toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    return text(a[0]);
}
QVariant fnVal(const Args &a) {
    if (a[0].isNull()) invalidNull();
    return isNumber(a[0]) ? a[0].toDouble() : ValueRules::val(a[0].toString());
}
QVariant fnFormat(const Args &a) {
    NULL_IN_NULL_OUT(0);
    // A stored date is text in the file; the runtime's Format must see it as the date it is.
    const auto stored = ValueRules::fromStoredDate(a[0].toString());
    const QVariant value = !isNumber(a[0]) && stored ? QVariant(*stored) : a[0];
    return platform::Format(value, a.size() > 1 ? a[1].toString() : QString());
}
QVariant fnNz(const Args &a) {
    if (!a[0].isNull()) return a[0];
    return a.size() > 1 ? a[1] : QVariant(QString());
}
QVariant fnIsNull(const Args &a) {
    return a[0].isNull() ? -1 : 0;
}
QVariant fnIsNumeric(const Args &a) {
    return !a[0].isNull() && (isNumber(a[0]) || ValueRules::parseLocalNumber(a[0].toString())) ? -1 : 0;
}
QVariant fnIsDate(const Args &a) {
    return !a[0].isNull() && !isNumber(a[0]) && moment(a[0]) ? -1 : 0;
}
QVariant fnMid(const Args &a) {
    NULL_IN_NULL_OUT(0);
    const qlonglong start = textCount(a[1], 1);
    const QString s = text(a[0]);
    return a.size() > 2 ? s.mid(start - 1, textCount(a[2], 0)) : s.mid(start - 1);
}
QVariant fnLeft(const Args &a) {
    NULL_IN_NULL_OUT(0);
    return text(a[0]).left(textCount(a[1], 0));
}
QVariant fnRight(const Args &a) {
    NULL_IN_NULL_OUT(0);
    return text(a[0]).right(textCount(a[1], 0));
}
QVariant fnLen(const Args &a) {
    NULL_IN_NULL_OUT(0);
    return qlonglong(text(a[0]).size());
}
QVariant fnInStr(const Args &a) {
    // InStr([start,] text, searched): 1-based position, 0 when absent; texts compared without case.
    const bool withStart = a.size() > 2;
    const Args rest(a.begin() + (withStart ? 1 : 0), a.end());
    if (rest[0].isNull() || rest[1].isNull()) return QVariant();
    const qlonglong start = withStart ? textCount(a[0], 1) : 1;
    return qlonglong(text(rest[0]).indexOf(text(rest[1]), start - 1, Qt::CaseInsensitive) + 1);
}
QVariant fnUCase(const Args &a) {
    NULL_IN_NULL_OUT(0);
    return text(a[0]).toUpper();
}
QVariant fnLCase(const Args &a) {
    NULL_IN_NULL_OUT(0);
    return text(a[0]).toLower();
}
QVariant fnSpace(const Args &a) {
    const qlonglong n = textCount(a[0], 0);
    if (n > kLongestText) overflow();
    return QString(n, ' ');
}
// Year, Month, Day, Hour, Minute, Second and Weekday: one part of a date, Null for Null.
enum class Part { Year, Month, Day, Hour, Minute, Second, Weekday };
template <Part P>
QVariant fnDatePart(const Args &a) {
    NULL_IN_NULL_OUT(0);
    const QDateTime m = requireMoment(a[0]);
    switch (P) {
        case Part::Year:
            return m.date().year();
        case Part::Month:
            return m.date().month();
        case Part::Day:
            return m.date().day();
        case Part::Hour:
            return m.time().hour();
        case Part::Minute:
            return m.time().minute();
        case Part::Second:
            return m.time().second();
        case Part::Weekday:
            return m.date().dayOfWeek() % 7 + 1;  // Sunday is 1
    }
    return QVariant();
}
QVariant fnNow(const Args &) {
    return Clock::now();
}
QVariant fnDate(const Args &) {
    return QDateTime(Clock::today(), QTime(0, 0));
}
QVariant fnDateSerial(const Args &a) {
    // Integers, as the arguments of VB's DateSerial.
    const auto integer = [](const QVariant &v) { return int(rounded(v, -32768, 32767)); };
    const QDate first(integer(a[0]), 1, 1);
    if (!first.isValid()) invalidArgument();
    return inDateRange(
        QDateTime(first.addMonths(integer(a[1]) - 1).addDays(qint64(integer(a[2])) - 1), QTime(0, 0)));
}
QVariant fnDateAdd(const Args &a) {
    NULL_IN_NULL_OUT(2);
    const QString unit = a[0].toString().toLower();
    const double amount = number(a[1]);
    // More seconds than the 9,900 years Jet's dates span reach no date: no product below overflows.
    if (!(std::fabs(amount) < 4e11)) invalidArgument();
    const qint64 n = qint64(amount);
    const QDateTime m = requireMoment(a[2]);
    const auto months = [&](qint64 count) {
        if (std::llabs(count) > 12 * 10000) invalidArgument();
        return inDateRange(m.addMonths(int(count)));
    };
    if (unit == "yyyy") return months(n * 12);
    if (unit == "q") return months(n * 3);
    if (unit == "m") return months(n);
    if (unit == "d" || unit == "y" || unit == "w") return inDateRange(m.addDays(n));
    if (unit == "ww") return inDateRange(m.addDays(n * 7));
    if (unit == "h") return inDateRange(m.addSecs(n * 3600));
    if (unit == "n") return inDateRange(m.addSecs(n * 60));
    if (unit == "s") return inDateRange(m.addSecs(n));
    invalidArgument();
}
QVariant fnDateDiff(const Args &a) {
    if (a[1].isNull() || a[2].isNull()) return QVariant();
    const QString unit = a[0].toString().toLower();
    const QDateTime from = requireMoment(a[1]), to = requireMoment(a[2]);
    if (unit == "yyyy") return to.date().year() - from.date().year();
    if (unit == "q")
        return (to.date().year() * 4 + (to.date().month() - 1) / 3) -
               (from.date().year() * 4 + (from.date().month() - 1) / 3);
    if (unit == "m")
        return (to.date().year() * 12 + to.date().month()) - (from.date().year() * 12 + from.date().month());
    if (unit == "d" || unit == "y") return from.date().daysTo(to.date());
    if (unit == "w" || unit == "ww") return from.date().daysTo(to.date()) / 7;
    const qint64 secs = from.secsTo(to);
    if (unit == "h") return secs / 3600;
    if (unit == "n") return secs / 60;
    if (unit == "s") return secs;
    invalidArgument();
}
QVariant fnInt(const Args &a) {
    NULL_IN_NULL_OUT(0);
    return std::floor(number(a[0]));
}
QVariant fnFix(const Args &a) {
    NULL_IN_NULL_OUT(0);
    return std::trunc(number(a[0]));
}
QVariant fnSgn(const Args &a) {
    NULL_IN_NULL_OUT(0);
    const double n = number(a[0]);
    return n > 0 ? 1 : (n < 0 ? -1 : 0);
}
QVariant fnRound(const Args &a) {
    NULL_IN_NULL_OUT(0);
    return ValueRules::roundHalfEven(number(a[0]), a.size() > 1 ? int(number(a[1])) : 0);
}
QVariant fnChr(const Args &a) {
    return QString(QChar(char16_t(number(a[0]))));
}
QVariant fnAsc(const Args &a) {
    const QString s = text(a[0]);
    if (s.isEmpty()) invalidArgument();
    return int(s[0].unicode());
}
QVariant fnLike(const Args &a) {
    // SQLite calls like(pattern, text).
    if (a[0].isNull() || a[1].isNull()) return QVariant();
    return ValueRules::like(text(a[1]), text(a[0])) ? 1 : 0;
}
QVariant fnJetCat(const Args &a) {
    QString out;
    bool any = false;
    for (const QVariant &v : a) {
        if (v.isNull()) continue;
        any = true;
        out += text(v);
    }
    return any ? QVariant(out) : QVariant();
}

struct Definition {
    const char *name;
    int arguments;  // -1: any number
    Function fn;
    bool deterministic = true;
};

const Definition kFunctions[] = {
    {"DateValue", 1, fnDateValue},
    {"CDate", 1, fnCDate},
    {"CCur", 1, fnCCur},
    {"CDbl", 1, fnCDbl},
    {"CSng", 1, fnCDbl},
    {"CLng", 1, fnCLng},
    {"CInt", 1, fnCInt},
    {"CBool", 1, fnCBool},
    {"CStr", 1, fnCStr},
    {"Val", 1, fnVal},
    {"Format", 1, fnFormat},
    {"Format", 2, fnFormat},

    {"Nz", 1, fnNz},
    {"Nz", 2, fnNz},
    {"jet_isnull", 1, fnIsNull},
    {"IsNumeric", 1, fnIsNumeric},
    {"IsDate", 1, fnIsDate},
    {"Mid", 2, fnMid},
    {"Mid", 3, fnMid},
    {"jet_left", 2, fnLeft},
    {"jet_right", 2, fnRight},
    {"Len", 1, fnLen},
    {"InStr", 2, fnInStr},
    {"InStr", 3, fnInStr},
    {"UCase", 1, fnUCase},
    {"LCase", 1, fnLCase},
    {"Space", 1, fnSpace},
    {"Year", 1, fnDatePart<Part::Year>},
    {"Month", 1, fnDatePart<Part::Month>},
    {"Day", 1, fnDatePart<Part::Day>},
    {"Hour", 1, fnDatePart<Part::Hour>},
    {"Minute", 1, fnDatePart<Part::Minute>},
    {"Second", 1, fnDatePart<Part::Second>},
    {"Weekday", 1, fnDatePart<Part::Weekday>},
    {"Now", 0, fnNow, false},
    {"Date", 0, fnDate, false},
    {"DateSerial", 3, fnDateSerial},
    {"DateAdd", 3, fnDateAdd},
    {"DateDiff", 3, fnDateDiff},
    {"Int", 1, fnInt},
    {"Fix", 1, fnFix},
    {"Sgn", 1, fnSgn},
    {"Round", 1, fnRound},
    {"Round", 2, fnRound},
    {"Chr", 1, fnChr},
    {"Asc", 1, fnAsc},
    {"jetcat", -1, fnJetCat},
};

// A UTF-8 text decoded on the stack when short, for the calls made once per row.
class Utf16 {
public:
    Utf16(const char *text, int n) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        m_chars.resize(utf8.requiredSpace(n));
        m_chars.resize(utf8.appendToBuffer(m_chars.data(), QByteArrayView(text, n)) - m_chars.data());
    }
    QStringView view() const { return QStringView(m_chars.data(), m_chars.size()); }

private:
    QVarLengthArray<QChar, 256> m_chars;
};

// NOCASE that also folds accented capitals (Ñ, Á ...), as Jet compares texts. Indexes compare
// texts a million times a save: ASCII is folded here in one pass; a difference at a byte of a
// wider character takes the whole comparison the Unicode way.
int compareNoCase(void *, int n1, const void *p1, int n2, const void *p2) {
    const auto *a = static_cast<const unsigned char *>(p1);
    const auto *b = static_cast<const unsigned char *>(p2);
    const int n = std::min(n1, n2);
    for (int i = 0; i < n; ++i) {
        const unsigned char ca = a[i], cb = b[i];
        if (ca == cb) continue;
        if ((ca | cb) >= 0x80) {
            const Utf16 da(static_cast<const char *>(p1), n1), db(static_cast<const char *>(p2), n2);
            return da.view().compare(db.view(), Qt::CaseInsensitive);
        }
        const int fa = ca >= 'A' && ca <= 'Z' ? ca + ('a' - 'A') : ca;
        const int fb = cb >= 'A' && cb <= 'Z' ? cb + ('a' - 'A') : cb;
        if (fa != fb) return fa - fb;
    }
    // Equal up to the shorter one, whatever the rest holds: the longer goes after.
    return n1 - n2;
}

// LIKE runs once for every row and column a search looks at: texts are read in place, with no
// values built; anything but two texts takes the general way.
void likeTexts(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT || sqlite3_value_type(argv[1]) != SQLITE_TEXT)
        return call(ctx, argc, argv);
    // Most rows of a search fail a look at their bytes: only the rest are compared.
    if (!mayBeLike(ctx, argv[0], argv[1])) return sqlite3_result_int(ctx, 0);
    const auto leer = [](sqlite3_value *v) {
        const auto *texto = reinterpret_cast<const char *>(sqlite3_value_text(v));
        return Utf16(texto, sqlite3_value_bytes(v));
    };
    // SQLite calls like(pattern, text).
    const Utf16 pattern = leer(argv[0]), texto = leer(argv[1]);
    sqlite3_result_int(ctx, ValueRules::like(texto.view(), pattern.view()) ? 1 : 0);
}

}  // namespace

namespace {

// The values each write rule gives back as they are, read in place: the rules pass them through,
// and an insert trigger asks for a whole row of them at once (jet_kept).
bool keptMoney(sqlite3_value *v) {
    return sqlite3_value_type(v) != SQLITE_FLOAT ||
           ValueRules::roundCurrency(sqlite3_value_double(v)) == sqlite3_value_double(v);
}

bool keptDate(sqlite3_value *v) {
    const int type = sqlite3_value_type(v);
    return type == SQLITE_NULL ||
           (type == SQLITE_TEXT &&
            ValueRules::isStoredDate(QByteArrayView(reinterpret_cast<const char *>(sqlite3_value_text(v)),
                                                    sqlite3_value_bytes(v))));
}

bool keptBit(sqlite3_value *v) {
    const int type = sqlite3_value_type(v);
    return (type != SQLITE_INTEGER && type != SQLITE_FLOAT) ||
           (type == SQLITE_INTEGER && (sqlite3_value_int64(v) == 0 || sqlite3_value_int64(v) == -1));
}

}  // namespace

namespace {

// A value as the column's numeric affinity stores it: a text that reads as a number is kept as
// that number. A statement's values reach the rules before the column sees them.
class Stored {
public:
    explicit Stored(sqlite3_value *v) : m_value(v) {
        if (sqlite3_value_type(v) != SQLITE_TEXT) return;
        m_copy = sqlite3_value_dup(v);
        if (!m_copy) return;
        sqlite3_value_numeric_type(m_copy);
        m_value = m_copy;
    }
    ~Stored() { sqlite3_value_free(m_copy); }
    Stored(const Stored &) = delete;
    Stored &operator=(const Stored &) = delete;
    sqlite3_value *get() const { return m_value; }

private:
    sqlite3_value *m_value;
    sqlite3_value *m_copy = nullptr;
};

// Whether an update writes back the value the row held (its second argument), as SQLite's IS
// compares them: a value no one changed is left as it is, whatever its form.
bool unchanged(int argc, sqlite3_value **argv, sqlite3_value *written) {
    if (argc < 2) return false;
    sqlite3_value *old = argv[1];
    const int a = sqlite3_value_type(written), b = sqlite3_value_type(old);
    const auto number = [](int type) { return type == SQLITE_INTEGER || type == SQLITE_FLOAT; };
    if (number(a) && number(b)) {
        if (a == SQLITE_INTEGER && b == SQLITE_INTEGER)
            return sqlite3_value_int64(written) == sqlite3_value_int64(old);
        return sqlite3_value_double(written) == sqlite3_value_double(old);
    }
    if (a != b) return false;
    if (a == SQLITE_NULL) return true;
    const int n = sqlite3_value_bytes(written);
    if (n != sqlite3_value_bytes(old)) return false;
    const void *x = a == SQLITE_BLOB ? sqlite3_value_blob(written) : sqlite3_value_text(written);
    const void *y = a == SQLITE_BLOB ? sqlite3_value_blob(old) : sqlite3_value_text(old);
    return n == 0 || (x && y && std::memcmp(x, y, size_t(n)) == 0);
}

}  // namespace

// Money rounded as a CURRENCY column keeps it: plain doubles, no conversions.
void roundMoney(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    const Stored v(argv[0]);
    if (keptMoney(v.get()) || unchanged(argc, argv, v.get())) return sqlite3_result_value(ctx, v.get());
    sqlite3_result_double(ctx, ValueRules::roundCurrency(sqlite3_value_double(v.get())));
}

// Jet converts what is written into a date column: '15/01/2024' becomes that date, kept here in
// the stored form so that comparisons and sorting work.
void storeDate(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    // Most writes already carry the stored form.
    if (keptDate(argv[0])) return sqlite3_result_value(ctx, argv[0]);
    const Stored stored(argv[0]);
    if (keptDate(stored.get()) || unchanged(argc, argv, stored.get()))
        return sqlite3_result_value(ctx, stored.get());
    const QVariant v = fromSqlite(stored.get());
    if (v.userType() == QMetaType::QString && ValueRules::fromStoredDate(v.toString()))
        return sqlite3_result_value(ctx, stored.get());
    const auto m = moment(v);
    if (!m) {
        const QByteArray text =
            functionError(ErrorCode::TypeMismatch,
                          QStringLiteral("Tipos de datos no coinciden en la expresión de criterios."))
                .toUtf8();
        return sqlite3_result_error(ctx, text.constData(), int(text.size()));
    }
    toSqlite(ctx, *m);
}

// A yes/no column holds -1 for any true value, as Jet keeps it.
void storeBit(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    const Stored v(argv[0]);
    if (keptBit(v.get()) || unchanged(argc, argv, v.get())) return sqlite3_result_value(ctx, v.get());
    sqlite3_result_int(ctx, sqlite3_value_double(v.get()) != 0 ? -1 : 0);
}

namespace {

// Whether each value after the first is one its rule would give back as it is, the first naming
// the rule of each in turn ('m' money, 'd' date, 'b' yes/no). An insert trigger asks it once a row
// before calling each column's rule: a row written in kept form costs one call.
void keptForms(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    const auto *rules = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    if (!rules || sqlite3_value_bytes(argv[0]) != argc - 1) return sqlite3_result_int(ctx, 0);
    for (int i = 1; i < argc; ++i) {
        const char rule = rules[i - 1];
        const bool kept = rule == 'm'   ? keptMoney(argv[i])
                          : rule == 'd' ? keptDate(argv[i])
                          : rule == 'b' ? keptBit(argv[i])
                                        : false;
        if (!kept) return sqlite3_result_int(ctx, 0);
    }
    sqlite3_result_int(ctx, 1);
}

}  // namespace

void registerJetFunctions(sqlite3 *db) {
    for (const Definition &d : kFunctions) {
        const int flags = SQLITE_UTF8 | (d.deterministic ? SQLITE_DETERMINISTIC : 0);
        sqlite3_create_function_v2(db, d.name, d.arguments, flags, reinterpret_cast<void *>(d.fn), call,
                                   nullptr, nullptr, nullptr);
    }
    sqlite3_create_function_v2(db, "like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                               reinterpret_cast<void *>(fnLike), likeTexts, nullptr, nullptr, nullptr);
    using Native = void (*)(sqlite3_context *, int, sqlite3_value **);
    const std::pair<const char *, Native> writeRules[] = {
        {"jet_round_money", roundMoney}, {"jet_store_date", storeDate}, {"jet_store_bit", storeBit}};
    // One argument: the value a statement writes; two: an update's, and the value the row held.
    for (const auto &[name, fn] : writeRules)
        for (const int arguments : {1, 2})
            sqlite3_create_function_v2(db, name, arguments, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, fn,
                                       nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "jet_kept", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, keptForms,
                               nullptr, nullptr, nullptr);
    sqlite3_create_collation_v2(db, "NOCASE", SQLITE_UTF8, nullptr, compareNoCase, nullptr);
    registerSearchHint(db);
}

namespace {
// A failing Jet function writes "<number>|<description>" as its SQLite error text.
constexpr QChar kFunctionErrorSeparator = '|';
}  // namespace

QString functionError(long number, const QString &description) {
    return QString::number(number) + kFunctionErrorSeparator + description;
}

std::optional<VbError> fromFunctionError(const QString &message) {
    const qsizetype bar = message.indexOf(kFunctionErrorSeparator);
    bool numbered = false;
    const long number = bar > 0 ? message.left(bar).toLong(&numbered) : 0;
    if (!numbered) return std::nullopt;
    return VbError(number, message.mid(bar + 1));
}

}  // namespace platform::db
