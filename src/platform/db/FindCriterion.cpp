/*
 * Parses a single search condition once, then tests field values against it. The constructor
 * splits the text into column, operator and typed value, and throws if any part cannot be read.
 * matches() settles Null and LIKE first and leaves the rest to compare(), where the types of both
 * sides decide whether dates, numbers or text are compared.
 */
#include "platform/db/FindCriterion.h"

#include "platform/db/ValueRules.h"
#include "platform/runtime/ErrorState.h"

#include <QDateTime>
#include <QRegularExpression>

namespace platform::db {

namespace {

constexpr long kInvalidArgument = 3001;

[[noreturn]] void invalid() {
    throw VbError(
        kInvalidArgument,
        QStringLiteral("Los argumentos son de tipo incorrecto, están fuera del intervalo aceptable o "
                       "están en conflicto con los demás."));
}

// The delimiters decide the type: 'O''Brien' becomes the text O'Brien. The size checks keep a lone
// quote or # from serving as both ends.
QVariant parseValue(const QString &text) {
    const QString t = text.trimmed();
    if (t.size() >= 2 && t.startsWith('\'') && t.endsWith('\'')) {
        QString inner = t.mid(1, t.size() - 2);
        return inner.replace(QStringLiteral("''"), QStringLiteral("'"));
    }
    if (t.size() >= 2 && t.startsWith('#') && t.endsWith('#')) {
        // The Jet reading goes first; day-first is tried only when that fails.
        auto moment = ValueRules::parseJetLiteral(t.mid(1, t.size() - 2));
        if (!moment) moment = ValueRules::parseDayFirst(t.mid(1, t.size() - 2));
        if (!moment) invalid();
        return *moment;
    }
    if (t.compare(QLatin1String("Null"), Qt::CaseInsensitive) == 0) return QVariant();
    // True is -1 here because compare() also turns a true Bool field into -1, so the two are
    // equal.
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return -1.0;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return 0.0;
    bool ok = false;
    const double n = t.toDouble(&ok);
    if (!ok) invalid();
    return n;
}

bool isNumeric(const QVariant &v) {
    switch (v.userType()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Double:
        case QMetaType::Bool:
            return true;
        default:
            return false;
    }
}

// <0, 0, >0 as `field` sorts before, with or after `wanted`; nothing when they cannot be compared.
std::optional<int> compare(const QVariant &field, const QVariant &wanted) {
    // One date is enough to compare as dates; the other side is then read day-first, and text that
    // is no date gives no result.
    if (field.userType() == QMetaType::QDateTime || wanted.userType() == QMetaType::QDateTime) {
        const auto a = field.userType() == QMetaType::QDateTime ? std::optional(field.toDateTime())
                                                                : ValueRules::parseDayFirst(field.toString());
        const auto b = wanted.userType() == QMetaType::QDateTime
                           ? std::optional(wanted.toDateTime())
                           : ValueRules::parseDayFirst(wanted.toString());
        if (!a || !b) return std::nullopt;
        return *a < *b ? -1 : (*a == *b ? 0 : 1);
    }
    if (isNumeric(field)) {
        bool ok = false;
        double b = wanted.toDouble(&ok);
        // Quoted text against a numeric field may still be a number in local notation.
        if (!ok) {
            const auto local = ValueRules::parseLocalNumber(wanted.toString());
            if (!local) return std::nullopt;
            b = *local;
        }
        const double a = field.userType() == QMetaType::Bool ? (field.toBool() ? -1 : 0) : field.toDouble();
        return a < b ? -1 : (a == b ? 0 : 1);
    }
    // A number sought in a text field is written in local form and compared as text.
    const QString b = isNumeric(wanted) ? ValueRules::localNumberText(wanted.toDouble()) : wanted.toString();
    return ValueRules::compareText(field.toString(), b);
}

}  // namespace

FindCriterion::FindCriterion(const QString &criteria) {
    // Two-character operators come before their one-character beginnings, so "[Unit Price]>=10"
    // gives Unit Price, >= and 10, not > and "=10".
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*(\[[^\]]+\]|[^\s=<>!]+)\s*(<=|>=|<>|!=|=|<|>|\bLIKE\b)\s*(.*?)\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(criteria);
    if (!m.hasMatch()) invalid();
    m_column = m.captured(1);
    if (m_column.startsWith('[')) m_column = m_column.mid(1, m_column.size() - 2);
    m_op = m.captured(2).toUpper();
    if (m_op == "!=") m_op = "<>";
    m_value = parseValue(m.captured(3));
}

bool FindCriterion::matches(const QVariant &fieldValue) const {
    // A Null criterion works only with = and <>; other operators match nothing.
    if (m_value.isNull()) return m_op == "=" ? fieldValue.isNull() : (m_op == "<>" && !fieldValue.isNull());
    if (fieldValue.isNull()) return false;
    if (m_op == "LIKE") return ValueRules::like(fieldValue.toString(), m_value.toString());
    const auto c = compare(fieldValue, m_value);
    // Values that cannot be compared match no operator, not even <>.
    if (!c) return false;
    if (m_op == "=") return *c == 0;
    if (m_op == "<>") return *c != 0;
    if (m_op == "<") return *c < 0;
    if (m_op == "<=") return *c <= 0;
    if (m_op == ">") return *c > 0;
    // Only >= is left: the pattern admits no other operator, and != has become <>.
    return *c >= 0;
}

}  // namespace platform::db
