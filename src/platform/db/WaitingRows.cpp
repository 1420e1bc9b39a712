#include "platform/db/WaitingRows.h"

#include "platform/db/AdoTypes.h"
#include "platform/db/ColumnValues.h"
#include "platform/db/ValueRules.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/NullValue.h"

#include <QDateTime>
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <optional>

namespace platform::db::WaitingRows {

namespace {

constexpr size_t kMostRowsPerStatement = 200;
constexpr size_t kMostValuesPerStatement = 30000;

// A number held as a whole, a real or an amount, as a double (an amount as its conversion gives it).
std::optional<double> numberOf(const QVariant &v, int kind) {
    switch (kind) {
        case QMetaType::Int:
            return double(*static_cast<const int *>(v.constData()));
        case QMetaType::LongLong:
            return double(*static_cast<const qlonglong *>(v.constData()));
        case QMetaType::Double:
            return *static_cast<const double *>(v.constData());
        default:
            if (v.metaType() == QMetaType::fromType<platform::Currency>())
                return static_cast<const platform::Currency *>(v.constData())->toDouble();
            return std::nullopt;
    }
}

// Amounts below this many units are held to the ten-thousandth by a double, and rounding one so
// held to four places gives it back.
constexpr double kExactAmount = 1e11;

// A number as a money column reads it back: stored rounded to four places, read rounded again,
// which the first rounding's result already is when it is below kExactAmount.
double amountAsRead(double n) {
    const double stored = ValueRules::roundCurrency(n);
    return std::fabs(stored) < kExactAmount ? stored : ValueRules::roundCurrency(stored);
}

// An amount held as such that is below kExactAmount reads back as its double.
const platform::Currency *exactAmount(const QVariant &v) {
    if (v.metaType() != QMetaType::fromType<platform::Currency>()) return nullptr;
    const auto *amount = static_cast<const platform::Currency *>(v.constData());
    constexpr auto kMostRaw = std::int64_t(kExactAmount) * platform::Currency::Scale;
    return amount->raw() > -kMostRaw && amount->raw() < kMostRaw ? amount : nullptr;
}

// A moment as its stored text reads back: to the second, in the years the text holds; nothing for
// any other, which goes the long way.
std::optional<QDateTime> dateAsRead(const QVariant &v, int kind) {
    QDateTime moment;
    if (kind == QMetaType::QDateTime)
        moment = *static_cast<const QDateTime *>(v.constData());
    else if (kind == QMetaType::QDate)
        moment = QDateTime(*static_cast<const QDate *>(v.constData()), QTime(0, 0));
    else
        return std::nullopt;
    if (!moment.isValid()) return std::nullopt;
    const QDate day = moment.date();
    int year = 0;
    day.getDate(&year, nullptr, nullptr);
    if (year < 1000 || year > 9999) return std::nullopt;
    const QTime time = moment.time();
    const QTime second(time.hour(), time.minute(), time.second());
    // A voucher writes the same moments into several columns (its day, the time it is written), and
    // building one costs far more than comparing it: the last two built are kept.
    struct Built {
        QDate day;
        QTime time;
        QDateTime moment;
    };
    thread_local std::array<Built, 2> built;
    thread_local size_t older = 0;
    for (const Built &b : built)
        if (b.day == day && b.time == second) return b.moment;
    Built &b = built[older];
    older = 1 - older;
    b = {day, second, QDateTime(day, second)};
    return b.moment;
}

}  // namespace

size_t perStatement(qsizetype columns) {
    return std::min(kMostRowsPerStatement,
                    std::max<size_t>(1, kMostValuesPerStatement / size_t(std::max<qsizetype>(1, columns))));
}

QString insertText(const QString &table, const QStringList &names, size_t rows) {
    // Made at every batch of a voucher's lines while a hook watches: written once into its full size.
    const QLatin1String separator(", ");
    QString tuple(1, u'(');
    tuple.reserve(3 * names.size() + 1);
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (i > 0) tuple += separator;
        tuple += u'?';
    }
    tuple += u')';
    QString text = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + names.join(separator) +
                   QStringLiteral(") VALUES ");
    text.reserve(text.size() + qsizetype(rows) * (tuple.size() + separator.size()));
    for (size_t r = 0; r < rows; ++r) {
        if (r > 0) text += separator;
        text += tuple;
    }
    return text;
}

// Makes a value what a fresh read gives for what a column was set to. A text in a text column, a
// number in a number or money column, a date and a yes/no read back without going through their
// stored form: most of what a voucher writes, spared the conversion there and back, and a value
// already in its read form is left untouched.
void makeAsRead(QVariant &v, int type) {
    if (!isNullValue(v)) {
        const int kind = v.userType();
        switch (type) {
            case AdoType::VarWChar:
            case AdoType::LongVarWChar:
                if (kind == QMetaType::QString) return;
                break;
            case AdoType::Integer:
            case AdoType::SmallInt:
            case AdoType::UnsignedTinyInt:
                if (kind == QMetaType::Int) return;
                if (kind == QMetaType::LongLong) {
                    const qlonglong n = *static_cast<const qlonglong *>(v.constData());
                    if (n >= INT_MIN && n <= INT_MAX) v = QVariant(int(n));
                    return;
                }
                break;
            case AdoType::Double:
            case AdoType::Single:
            case AdoType::Numeric:
                if (kind == QMetaType::Double) return;
                if (const auto n = numberOf(v, kind)) {
                    v = QVariant(*n);
                    return;
                }
                break;
            case AdoType::Boolean:
                if (kind == QMetaType::Bool) return;
                break;
            case AdoType::Currency:
                if (const auto *amount = exactAmount(v)) {
                    v = QVariant(amount->toDouble());
                    return;
                }
                if (const auto n = numberOf(v, kind)) {
                    v = QVariant(amountAsRead(*n));
                    return;
                }
                break;
            case AdoType::Date:
                if (const auto moment = dateAsRead(v, kind)) {
                    v = QVariant(*moment);
                    return;
                }
                break;
            default:
                break;
        }
    }
    v = ColumnValues::readValue(ColumnValues::storedValue(v, type), type);
}

}  // namespace platform::db::WaitingRows
