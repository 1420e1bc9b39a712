#include "platform/db/odbc/OdbcSteadyValues.h"

#include "platform/runtime/NullValue.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::db::odbc {

namespace {

// Runs that show a value steady before it goes into the text, and texts a shape may be given: a
// shape whose values keep changing runs as it is rather than be prepared again and again.
constexpr int kRunsBeforeSettling = 3;
constexpr int kMostSettlings = 3;
// Doubles up to this size are whole numbers written exactly in decimal digits.
constexpr double kLargestWhole = 1e15;

template <typename T>
const T &held(const QVariant &value) {
    return *static_cast<const T *>(value.constData());
}

// Money and the like bind as their double, as ParameterValue binds them.
bool bindsAsDouble(const QVariant &value) {
    return value.typeId() == QMetaType::Double ||
           (value.typeId() >= QMetaType::User && value.canConvert<double>());
}

double doubleOf(const QVariant &value) {
    return value.typeId() == QMetaType::Double ? held<double>(value) : value.toDouble();
}

// Whether `value` is the value `first` held, for the values literalOf() writes.
// A run compares every value written in, voucher after voucher: the types are told apart by
// their interfaces, and fixed values by their bytes, without a call.
bool sameValue(const QVariant &value, const QVariant &first) {
    const bool null = isNullValue(value);
    if (null || isNullValue(first)) return null && isNullValue(first);
    if (value.data_ptr().typeInterface() != first.data_ptr().typeInterface()) return false;
    switch (first.typeId()) {
        case QMetaType::Bool:
            return held<bool>(value) == held<bool>(first);
        case QMetaType::Int:
            return held<int>(value) == held<int>(first);
        case QMetaType::LongLong:
            return held<qlonglong>(value) == held<qlonglong>(first);
        case QMetaType::Double:
            // Bit for bit: a zero's sign goes with it when bound.
            return std::memcmp(value.constData(), first.constData(), sizeof(double)) == 0;
        case QMetaType::QString: {
            const QString &a = held<QString>(value), &b = held<QString>(first);
            return a.size() == b.size() && (a.constData() == b.constData() || a == b);
        }
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::Short:
        case QMetaType::Char:
            return value.toLongLong() == first.toLongLong();
        default:
            // Money and its like, bit for bit: the same bits are the same value, and values that
            // differ only in their bits are taken as changed, which is safe.
            if (first.typeId() < QMetaType::User) return false;
            return std::memcmp(value.constData(), first.constData(),
                               first.data_ptr().typeInterface()->size) == 0;
    }
}

// Where the markers of the shape stand, past its quoted texts and names.
std::vector<qsizetype> markersOf(const QString &shape) {
    std::vector<qsizetype> markers;
    QChar quote;
    for (qsizetype i = 0; i < shape.size(); ++i) {
        const QChar c = shape[i];
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == '\'' || c == '"' || c == '`') {
            quote = c;
        } else if (c == '?') {
            markers.push_back(i);
        }
    }
    return markers;
}

}  // namespace

QString literalOf(const QVariant &value) {
    if (isNullValue(value)) return QStringLiteral("NULL");
    switch (value.typeId()) {
        case QMetaType::Bool:
            // Bound as 1 or 0, as MySQL's yes/no columns hold it.
            return held<bool>(value) ? QStringLiteral("1") : QStringLiteral("0");
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::Short:
        case QMetaType::Char:
            return QString::number(value.toLongLong());
        case QMetaType::QString: {
            const QString &text = held<QString>(value);
            for (const QChar c : text)
                if (c.unicode() < 0x20 || c.unicode() > 0x7e || c == '\'' || c == '\\') return {};
            return QLatin1Char('\'') + text + QLatin1Char('\'');
        }
        default: {
            if (!bindsAsDouble(value)) return {};
            const double number = doubleOf(value);
            if (!(std::abs(number) < kLargestWhole) || number != std::trunc(number) ||
                (number == 0 && std::signbit(number)))
                return {};
            return QString::number(qint64(number));
        }
    }
}

const SteadyValues::Settled *SteadyValues::settle(const QString &shape, const std::vector<QVariant> &values,
                                                  qsizetype columns) {
    if (values.empty()) return nullptr;
    Watch *found = m_watched.find(shape);
    if (!found) {
        Watch watch;
        watch.first = values;
        watch.literals.reserve(values.size());
        for (const QVariant &value : values) watch.literals.push_back(literalOf(value));
        // A column whose rows differ is no constant of the statement, whatever its runs hold.
        const size_t width = size_t(std::max<qsizetype>(columns, 0));
        for (size_t i = width; width > 0 && i < values.size(); ++i)
            if (!sameValue(values[i], values[i % width]))
                for (size_t row = i % width; row < values.size(); row += width) watch.literals[row].clear();
        m_watched.put(shape, std::move(watch));
        return nullptr;
    }
    Watch &watch = *found;
    if (watch.refused || values.size() != watch.first.size()) return nullptr;
    ++watch.runs;
    bool changed = false;
    for (size_t i = 0; i < values.size(); ++i)
        if (!watch.literals[i].isEmpty() && !sameValue(values[i], watch.first[i])) {
            watch.literals[i].clear();
            changed = true;
        }
    if (changed) watch.settled.reset();
    if (watch.settled) return &*watch.settled;
    if (watch.runs < kRunsBeforeSettling) return nullptr;
    // The markers are not the values', or the values keep changing: the shape as it is.
    const std::vector<qsizetype> markers = markersOf(shape);
    if (markers.size() != values.size() || ++watch.settlings > kMostSettlings) {
        watch.refused = true;
        return nullptr;
    }
    // One value at least stays bound: the connector sends a statement without any as a text of its
    // own at each run, which the server parses each time.
    const bool anyBound = std::any_of(watch.literals.begin(), watch.literals.end(),
                                      [](const QString &literal) { return literal.isEmpty(); });
    const size_t lastBound = anyBound ? values.size() : values.size() - 1;
    Settled settled;
    qsizetype copied = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        if (watch.literals[i].isEmpty() || i == lastBound) {
            settled.bound.push_back(i);
            continue;
        }
        settled.text += QStringView(shape).mid(copied, markers[i] - copied);
        settled.text += watch.literals[i];
        copied = markers[i] + 1;
    }
    settled.text += QStringView(shape).mid(copied);
    if (settled.bound.size() == values.size()) {
        watch.refused = true;
        return nullptr;
    }
    watch.settled = std::move(settled);
    return &*watch.settled;
}

void SteadyValues::refuse(const QString &shape) {
    Watch *found = m_watched.find(shape);
    if (!found) return;
    found->refused = true;
    found->settled.reset();
}

}  // namespace platform::db::odbc
