// Writing a recordset's rows back to its base table.
#include "platform/db/Connection.h"
#include "platform/db/ErrorCodes.h"
#include "platform/db/JetTypes.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "platform/db/RecordsetImpl.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/ErrorState.h"
#include "platform/runtime/NullValue.h"

#include <QDateTime>
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

namespace platform::db {

namespace {

constexpr long kRowNotFound = -2147217864;  // "Row cannot be located for updating"

using Target = RecordsetImpl::BaseTable;

// Rows and values one statement of waiting rows takes: long vouchers go in a few statements, each
// well inside what the engines bind.
constexpr size_t kMostRowsPerStatement = 200;
constexpr size_t kMostValuesPerStatement = 30000;

// What the connection's statement hook sees of an insert of waiting rows.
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

const Target &baseTable(RecordsetImpl &d) {
    if (d.base) return *d.base;
    Target t;
    for (const ColumnInfo &c : d.columns)
        if (!c.baseTable.isEmpty()) {
            t.table = c.baseTable;
            break;
        }
    if (t.table.isEmpty())
        throw VbError(3251, QStringLiteral("No se puede actualizar: la consulta no tiene una tabla base."));
    // Names of other lengths never match, whatever their case; the same characters, as nearly all
    // are, are told by their bytes without a call into the string library.
    t.columns.reserve(d.columns.size());
    const auto sameCharacters = [&t](const QString &table) {
        return std::memcmp(table.constData(), t.table.constData(), size_t(table.size()) * sizeof(QChar)) == 0;
    };
    for (size_t i = 0; i < d.columns.size(); ++i)
        if (const QString &table = d.columns[i].baseTable;
            table.size() == t.table.size() &&
            (sameCharacters(table) || table.compare(t.table, Qt::CaseInsensitive) == 0))
            t.columns.push_back(int(i));
    return d.base.emplace(std::move(t));
}

// The row is found by its key when the recordset holds the whole key, else by all its values.
void locate(RecordsetImpl &d, const Target &t, QStringList &names, std::vector<QVariant> &values) {
    const std::vector<QVariant> row = d.rows.row(size_t(d.position));
    const QStringList key = d.connection->driver().primaryKey(t.table);
    for (const QString &k : key)
        for (int i : t.columns)
            if (d.columns[size_t(i)].baseColumn.compare(k, Qt::CaseInsensitive) == 0) {
                names << d.columns[size_t(i)].baseColumn;
                values.push_back(row[size_t(i)]);
                break;
            }
    if (!key.isEmpty() && names.size() == key.size()) return;
    names.clear();
    values.clear();
    for (int i : t.columns) {
        if (d.columns[size_t(i)].adoType == AdoType::LongVarBinary) continue;
        names << d.columns[size_t(i)].baseColumn;
        values.push_back(row[size_t(i)]);
    }
}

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
    const double stored = JetValues::roundCurrency(n);
    return std::fabs(stored) < kExactAmount ? stored : JetValues::roundCurrency(stored);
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
    v = JetTypes::readValue(JetTypes::storedValue(v, type), type);
}

}  // namespace

void Recordset::update() {
    d->requireOpen();
    if (d->edit == RecordsetImpl::Edit::None) return;
    const Target &t = baseTable(*d);
    std::vector<QVariant> values;
    values.reserve(size_t(std::count(d->changed.begin(), d->changed.end(), 1)));
    for (int i : t.columns) {
        if (!d->changed[size_t(i)]) continue;
        // The row keeps values as a fresh read would give them.
        QVariant &value = d->buffer[size_t(i)];
        makeAsRead(value, d->columns[size_t(i)].adoType);
        values.push_back(value);
    }
    if (d->changed != d->lastChanged) {
        d->lastNames.clear();
        d->lastNames.reserve(qsizetype(values.size()));
        for (int i : t.columns)
            if (d->changed[size_t(i)]) d->lastNames << d->columns[size_t(i)].baseColumn;
        d->lastChanged = d->changed;
    }
    QStringList names = d->lastNames;
    Driver &driver = d->connection->driver();
    if (d->edit == RecordsetImpl::Edit::Adding && d->lock == LockType::BatchOptimistic) {
        d->waiting.push_back({std::move(names), std::move(values)});
        // The edit buffer is made again by the next edit: the row takes it as it is.
        d->rows.push_back(std::move(d->buffer));
        d->position = long(d->rows.size()) - 1;
    } else if (d->edit == RecordsetImpl::Edit::Adding) {
        const QVariant id = driver.insertRow(t.table, names, values);
        if (!id.isNull())
            for (int i : t.columns)
                if (d->columns[size_t(i)].autoIncrement) d->buffer[size_t(i)] = id;
        d->rows.push_back(std::move(d->buffer));
        d->position = long(d->rows.size()) - 1;
    } else if (!names.isEmpty()) {
        QStringList whereNames;
        std::vector<QVariant> whereValues;
        locate(*d, t, whereNames, whereValues);
        if (driver.updateRows(t.table, names, values, whereNames, whereValues) == 0)
            throw VbError(kRowNotFound,
                          QStringLiteral("No se encuentra la fila para actualizar. Algunos valores pueden "
                                         "haber cambiado desde la última lectura."));
        d->rows.set(size_t(d->position), std::move(d->buffer));
    }
    d->onDeleted = false;
    d->edit = RecordsetImpl::Edit::None;
}

void Recordset::updateBatch() {
    d->requireOpen();
    if (d->edit != RecordsetImpl::Edit::None) update();
    std::vector<RecordsetImpl::Waiting> waiting;
    waiting.swap(d->waiting);
    if (waiting.empty()) return;
    const QString &table = baseTable(*d).table;
    Driver &driver = d->connection->driver();
    for (auto first = waiting.begin(); first != waiting.end();) {
        // Rows naming the same columns share a statement, a bounded number of them.
        const QStringList &names = first->names;
        const size_t most =
            std::max<size_t>(1, kMostValuesPerStatement / size_t(std::max<qsizetype>(1, names.size())));
        std::vector<std::vector<QVariant>> rows;
        auto last = first;
        for (; last != waiting.end() && last->names == names &&
               rows.size() < std::min(most, kMostRowsPerStatement);
             ++last)
            rows.push_back(std::move(last->values));
        if (d->connection->reportsStatements())
            d->connection->reportStatement(insertText(table, names, rows.size()));
        driver.insertRows(table, names, rows);
        first = last;
    }
}

void Recordset::deleteCurrent() {
    d->requireOpen();
    if (d->lock == LockType::ReadOnly) RecordsetImpl::refuseWrite();
    if (d->edit == RecordsetImpl::Edit::Adding) {
        cancelUpdate();
        return;
    }
    d->edit = RecordsetImpl::Edit::None;
    d->requireCurrent();
    const Target &t = baseTable(*d);
    QStringList whereNames;
    std::vector<QVariant> whereValues;
    locate(*d, t, whereNames, whereValues);
    if (d->connection->driver().deleteRows(t.table, whereNames, whereValues) == 0)
        throw VbError(kRowNotFound,
                      QStringLiteral("No se encuentra la fila para eliminar. Algunos valores pueden "
                                     "haber cambiado desde la última lectura."));
    d->rows.erase(size_t(d->position));
    d->onDeleted = true;
}

}  // namespace platform::db
