/*
 * Formats a value by a VB-style mask. planOf settles from the mask alone which engine applies, and
 * operandOf settles from the value alone whether it is a number, a date or plain text; Format then
 * joins the two, turning dates into serials or numbers into dates where the engine needs it. Null,
 * whole numbers under a mask of zeros and the empty mask are answered before a plan is looked up.
 * Text masks work on the value's text without classing it, and under the other plans a text that
 * reads as neither number nor date comes back unchanged.
 */
#include "platform/runtime/Format.h"

#include <algorithm>
#include <optional>
#include <variant>

#include "platform/runtime/Conversions.h"
#include "platform/runtime/DateMask.h"
#include "platform/runtime/DateValues.h"
#include "platform/runtime/MaskText.h"
#include "platform/runtime/NumberMask.h"
#include "platform/runtime/NumberText.h"

namespace platform {

namespace {

// What a value is for formatting: a number, a date, or a text that is neither.
using Operand = std::variant<DecimalNumber, QDateTime, QString>;

Operand operandOf(const QVariant &value) {
    switch (variantKind(value)) {
        case VariantKind::Date:
            return CDate(value);
        case VariantKind::Text: {
            const QString text = value.toString();
            // Tried as a number first, so a text that both readers accept is formatted as a
            // number.
            if (auto number = NumberText::readRegional(text)) return *number;
            if (auto date = DateValues::parse(text)) return *date;
            return text;
        }
        case VariantKind::Other:
            return value.toString();
        default:
            return toDecimalNumber(value);
    }
}

// An empty mask: texts as they stand, anything else as CStr shows it.
QString general(const QVariant &value) {
    const VariantKind kind = variantKind(value);
    return kind == VariantKind::Text || kind == VariantKind::Other ? value.toString() : CStr(value);
}

// A date counts as its serial, so 1/1/1900 12:00 is 2.5. A text operand would make std::get throw;
// Format returns texts before it gets here.
DecimalNumber numberOf(const Operand &operand) {
    if (auto *date = std::get_if<QDateTime>(&operand))
        return DecimalNumber::fromDouble(DateValues::toSerial(*date));
    return std::get<DecimalNumber>(operand);
}

QString asNumber(const Operand &operand, const QString &mask) {
    return NumberMask::format(numberOf(operand), mask);
}

QString asDate(const Operand &operand, const QString &mask) {
    // The other way round: 2.5 becomes 1/1/1900 12:00, and a number outside the date range raises
    // Overflow in fromSerial.
    if (auto *number = std::get_if<DecimalNumber>(&operand))
        return DateMask::format(DateValues::fromSerial(number->toDouble()), mask);
    return DateMask::format(std::get<QDateTime>(operand), mask);
}

QString asText(const QString &text, QStringView mask) {
    const auto pieces = MaskText::pieces(mask);
    QString source = text;
    bool leftToRight = false;
    int places = 0;
    // A first pass, since the places must be counted before one is filled. Case marks change the
    // whole text wherever they stand, and when both appear the later one wins.
    for (const auto &p : pieces) {
        if (p.literal) continue;
        if (p.ch == u'>')
            source = source.toUpper();
        else if (p.ch == u'<')
            source = source.toLower();
        else if (p.ch == u'!')
            leftToRight = true;
        else if (p.ch == u'@' || p.ch == u'&')
            ++places;
    }
    if (places == 0) return source;
    // Characters fill the places from the right (from the left with "!"); extra ones stay together.
    const qsizetype extra = std::max<qsizetype>(0, source.size() - places);
    // Negative for a short text: "abc" in five places starts at -2, so the first two places lie
    // before the text and give a blank each for @ and nothing for &.
    qsizetype next = leftToRight ? 0 : source.size() - places;
    QString out;
    int place = 0;
    for (const auto &p : pieces) {
        const bool isPlace = !p.literal && (p.ch == u'@' || p.ch == u'&');
        if (!isPlace) {
            if (p.literal || !QStringView(u"<>!").contains(p.ch)) out += p.ch;
            continue;
        }
        // "12345" under "@@-@@" has one extra character, put before the first place: "123-45".
        // With "!" it goes to the end instead: "12-345".
        if (place++ == 0 && !leftToRight && extra > 0) out += source.left(extra);
        if (next >= 0 && next < source.size())
            out += source[next];
        else if (p.ch == u'@')
            out += u' ';
        ++next;
    }
    if (leftToRight && extra > 0) out += source.right(extra);
    return out;
}

QString literalsOf(QStringView section) {
    QString out;
    for (const auto &p : MaskText::pieces(section)) out += p.ch;
    return out;
}

// What Format makes of a mask: which engine applies it, and with which mask (a named format's own).
struct Plan {
    enum class Kind { Number, Date, Text, GeneralNumber, GeneralDate, Truth } kind;
    QString mask;
    QString yes, no;
};

Plan namedPlan(QStringView name) {
    static const std::tuple<QStringView, Plan::Kind, QString, QString, QString> table[] = {
        {u"general number", Plan::Kind::GeneralNumber, {}, {}, {}},
        {u"currency", Plan::Kind::Number, QStringLiteral(R"(\$ #,##0.00;\$ -#,##0.00)"), {}, {}},
        {u"fixed", Plan::Kind::Number, QStringLiteral("0.00"), {}, {}},
        {u"standard", Plan::Kind::Number, QStringLiteral("#,##0.00"), {}, {}},
        {u"percent", Plan::Kind::Number, QStringLiteral("0.00%"), {}, {}},
        {u"general date", Plan::Kind::GeneralDate, {}, {}, {}},
        {u"short date", Plan::Kind::Date, QStringLiteral("dd/mm/yyyy"), {}, {}},
        {u"medium date", Plan::Kind::Date, QStringLiteral("dd-mmm-yy"), {}, {}},
        {u"long date", Plan::Kind::Date, QStringLiteral(R"(dddd, d \d\e mmmm \d\e yyyy)"), {}, {}},
        {u"long time", Plan::Kind::Date, QStringLiteral("hh:mm:ss"), {}, {}},
        {u"medium time", Plan::Kind::Date, QStringLiteral("hh:mm AM/PM"), {}, {}},
        {u"short time", Plan::Kind::Date, QStringLiteral("hh:mm"), {}, {}},
        {u"yes/no", Plan::Kind::Truth, {}, QStringLiteral("Sí"), QStringLiteral("No")},
        {u"true/false", Plan::Kind::Truth, {}, QStringLiteral("Verdadero"), QStringLiteral("Falso")},
        {u"on/off", Plan::Kind::Truth, {}, QStringLiteral("Activado"), QStringLiteral("Desactivado")},
    };
    const QStringView key = name.trimmed();
    for (const auto &[named, kind, mask, yes, no] : table)
        if (key.compare(named, Qt::CaseInsensitive) == 0) return {kind, mask, yes, no};
    // Number with an empty mask stands for no named format. planOf tests for that pair, so a named
    // Number entry must have a mask of its own.
    return {Plan::Kind::Number, {}, {}, {}};
}

Plan planOf(QStringView mask) {
    Plan plan = namedPlan(mask);
    if (plan.kind != Plan::Kind::Number || !plan.mask.isEmpty()) return plan;
    plan.mask = mask.toString();
    // The order decides mixed masks: an unquoted 0 or # makes a number mask even beside date
    // letters, and date tokens win over @. A mask with none of these tokens stays Number, as
    // namedPlan gave it.
    if (MaskText::hasUnquoted(mask, u"0#"))
        plan.kind = Plan::Kind::Number;
    else if (DateMask::isDateMask(plan.mask))
        plan.kind = Plan::Kind::Date;
    else if (MaskText::hasUnquoted(mask, u"@&<>!"))
        plan.kind = Plan::Kind::Text;
    return plan;
}

// A whole number of zero or more under a mask of zeros alone (a voucher's "0000" branch, its
// "00000000" number): its digits padded to the mask's width, as the general path writes them.
std::optional<QString> zeroPadded(const QVariant &value, const QString &mask) {
    qlonglong whole = 0;
    switch (value.typeId()) {
        case QMetaType::Short:
        case QMetaType::Int:
        case QMetaType::Long:
        case QMetaType::LongLong:
            whole = value.toLongLong();
            break;
        default:
            return std::nullopt;
    }
    if (whole < 0 || mask.isEmpty() ||
        std::any_of(mask.begin(), mask.end(), [](QChar c) { return c != u'0'; }))
        return std::nullopt;
    // 37 under "0000" gives "0037"; 12345 keeps its five digits, as rightJustified does not cut by
    // default.
    return QString::number(whole).rightJustified(mask.size(), u'0');
}

}  // namespace

QString Format(const QVariant &value, const QString &mask) {
    if (variantKind(value) == VariantKind::Null) {
        const QStringList sections = MaskText::sections(mask);
        // Fewer than four sections give an empty text for Null.
        return sections.size() >= 4 ? literalsOf(sections[3]) : QString();
    }
    if (auto padded = zeroPadded(value, mask)) return *std::move(padded);
    if (mask.isEmpty()) return general(value);
    const auto plan = MaskText::remembered<Plan>(mask, planOf);
    // Comes before operandOf, so a text such as "0012" under @ places keeps its zeros instead of
    // being read as a number.
    if (plan->kind == Plan::Kind::Text) return asText(general(value), plan->mask);
    const Operand operand = operandOf(value);
    if (std::holds_alternative<QString>(operand)) return general(value);
    switch (plan->kind) {
        case Plan::Kind::GeneralNumber:
            return QString::fromStdString(numberOf(operand).plainText(','));
        case Plan::Kind::GeneralDate:
            // Dates too go through their serial, so they come out rounded to the second.
            return CStr(QVariant(DateValues::fromSerial(numberOf(operand).toDouble())));
        case Plan::Kind::Truth:
            // A number other than zero is yes, and so is a date other than 30/12/1899 0:00, whose
            // serial is 0.
            return numberOf(operand).isZero() ? plan->no : plan->yes;
        case Plan::Kind::Date:
            return asDate(operand, plan->mask);
        default:
            return asNumber(operand, plan->mask);
    }
}

QString Format(Currency value, const QString &mask) {
    return Format(value.toVariant(), mask);
}

}  // namespace platform
