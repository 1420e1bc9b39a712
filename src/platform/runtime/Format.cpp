#include "platform/runtime/Format.h"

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

QString general(const QVariant &value, const Operand &operand) {
    if (std::holds_alternative<QString>(operand) || variantKind(value) == VariantKind::Text)
        return value.toString();
    if (variantKind(value) == VariantKind::Double) return CStr(value);
    if (auto *date = std::get_if<QDateTime>(&operand)) return CStr(QVariant(*date));
    return QString::fromStdString(std::get<DecimalNumber>(operand).plainText(','));
}

QString asNumber(const Operand &operand, QStringView mask) {
    if (auto *text = std::get_if<QString>(&operand)) return *text;
    if (auto *date = std::get_if<QDateTime>(&operand))
        return NumberMask::format(DecimalNumber::fromDouble(DateValues::toSerial(*date)), mask);
    return NumberMask::format(std::get<DecimalNumber>(operand), mask);
}

QString asDate(const Operand &operand, QStringView mask) {
    if (auto *text = std::get_if<QString>(&operand)) return *text;
    if (auto *number = std::get_if<DecimalNumber>(&operand))
        return DateMask::format(DateValues::fromSerial(number->toDouble()), mask);
    return DateMask::format(std::get<QDateTime>(operand), mask);
}

QString asText(const QString &text, QStringView mask) {
    const auto pieces = MaskText::pieces(mask);
    QString source = text;
    bool leftToRight = false;
    int places = 0;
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
    qsizetype next = leftToRight ? 0 : source.size() - places;
    QString out;
    int place = 0;
    for (const auto &p : pieces) {
        const bool isPlace = !p.literal && (p.ch == u'@' || p.ch == u'&');
        if (!isPlace) {
            if (p.literal || !QStringView(u"<>!").contains(p.ch)) out += p.ch;
            continue;
        }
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

// The named formats, as masks of this engine.
std::optional<QString> namedMask(const QString &name) {
    static const std::pair<QString, QString> table[] = {
        {QStringLiteral("general number"), QStringLiteral("")},
        {QStringLiteral("currency"), QStringLiteral(R"(\$ #,##0.00;\$ -#,##0.00)")},
        {QStringLiteral("fixed"), QStringLiteral("0.00")},
        {QStringLiteral("standard"), QStringLiteral("#,##0.00")},
        {QStringLiteral("percent"), QStringLiteral("0.00%")},
        {QStringLiteral("short date"), QStringLiteral("dd/mm/yyyy")},
        {QStringLiteral("medium date"), QStringLiteral("dd-mmm-yy")},
        {QStringLiteral("long date"), QStringLiteral(R"(dddd, d \d\e mmmm \d\e yyyy)")},
        {QStringLiteral("long time"), QStringLiteral("hh:mm:ss")},
        {QStringLiteral("medium time"), QStringLiteral("hh:mm AM/PM")},
        {QStringLiteral("short time"), QStringLiteral("hh:mm")},
    };
    const QString key = name.trimmed().toLower();
    for (const auto &[named, mask] : table)
        if (key == named) return mask;
    return std::nullopt;
}

std::optional<QString> truthName(const QString &name, bool truth) {
    static const std::tuple<QString, QString, QString> table[] = {
        {QStringLiteral("yes/no"), QStringLiteral("Sí"), QStringLiteral("No")},
        {QStringLiteral("true/false"), QStringLiteral("Verdadero"), QStringLiteral("Falso")},
        {QStringLiteral("on/off"), QStringLiteral("Activado"), QStringLiteral("Desactivado")},
    };
    const QString key = name.trimmed().toLower();
    for (const auto &[named, yes, no] : table)
        if (key == named) return truth ? yes : no;
    return std::nullopt;
}

enum class MaskKind { Number, Date, Text };

MaskKind kindOf(QStringView mask) {
    if (MaskText::hasUnquoted(mask, u"0#")) return MaskKind::Number;
    if (DateMask::isDateMask(mask)) return MaskKind::Date;
    if (MaskText::hasUnquoted(mask, u"@&<>!")) return MaskKind::Text;
    return MaskKind::Number;
}

}  // namespace

QString Format(const QVariant &value, const QString &mask) {
    if (variantKind(value) == VariantKind::Null) {
        const QStringList sections = MaskText::sections(mask);
        return sections.size() >= 4 ? literalsOf(sections[3]) : QString();
    }
    const Operand operand = operandOf(value);
    if (auto *number = std::get_if<DecimalNumber>(&operand))
        if (auto truth = truthName(mask, !number->isZero())) return *truth;
    if (mask.trimmed().compare(u"general date", Qt::CaseInsensitive) == 0) {
        if (auto *number = std::get_if<DecimalNumber>(&operand))
            return CStr(QVariant(DateValues::fromSerial(number->toDouble())));
        return general(value, operand);
    }
    const QString effective = namedMask(mask).value_or(mask);
    if (effective.isEmpty()) return general(value, operand);
    switch (kindOf(effective)) {
        case MaskKind::Date:
            return asDate(operand, effective);
        case MaskKind::Text:
            return asText(CStr(value), effective);
        case MaskKind::Number:
            break;
    }
    return asNumber(operand, effective);
}

QString Format(Currency value, const QString &mask) {
    return Format(value.toVariant(), mask);
}

}  // namespace platform
