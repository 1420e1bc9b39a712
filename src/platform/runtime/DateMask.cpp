/*
 * Writes a date and time through a VB date mask, with Spanish day and month names. A mask is split
 * into pieces by MaskText, grouped into tokens by tokenise, and rendered token by token. Both
 * format and isDateMask obtain the tokens through MaskText::remembered, with readMask as the
 * reader. What a letter means can depend on its neighbours, so the tokens are settled before any
 * output is made.
 */
#include "platform/runtime/DateMask.h"

#include <algorithm>
#include <array>

#include "platform/runtime/Conversions.h"
#include "platform/runtime/DateFunctions.h"
#include "platform/runtime/MaskText.h"

namespace platform::DateMask {

namespace {

// Monday comes first because the tables are indexed with QDate::dayOfWeek() - 1; the abbreviations
// must keep the same order.
const std::array<QString, 7> DayNames = {QStringLiteral("lunes"),     QStringLiteral("martes"),
                                         QStringLiteral("miércoles"), QStringLiteral("jueves"),
                                         QStringLiteral("viernes"),   QStringLiteral("sábado"),
                                         QStringLiteral("domingo")};
const std::array<QString, 7> DayAbbreviations = {
    QStringLiteral("lun"), QStringLiteral("mar"), QStringLiteral("mié"), QStringLiteral("jue"),
    QStringLiteral("vie"), QStringLiteral("sáb"), QStringLiteral("dom")};
const std::array<QString, 12> MonthNames = {
    QStringLiteral("enero"),   QStringLiteral("febrero"),   QStringLiteral("marzo"),
    QStringLiteral("abril"),   QStringLiteral("mayo"),      QStringLiteral("junio"),
    QStringLiteral("julio"),   QStringLiteral("agosto"),    QStringLiteral("septiembre"),
    QStringLiteral("octubre"), QStringLiteral("noviembre"), QStringLiteral("diciembre")};
const std::array<QString, 12> MonthAbbreviations = {
    QStringLiteral("ene"), QStringLiteral("feb"), QStringLiteral("mar"), QStringLiteral("abr"),
    QStringLiteral("may"), QStringLiteral("jun"), QStringLiteral("jul"), QStringLiteral("ago"),
    QStringLiteral("sep"), QStringLiteral("oct"), QStringLiteral("nov"), QStringLiteral("dic")};

const QString ShortDateMask = QStringLiteral("dd/mm/yyyy");
// The backslashes keep the "d" of each "de" as text, where it would otherwise be read as the day
// number: "lunes, 1 de enero de 2024".
const QString LongDateMask = QStringLiteral(R"(dddd, d \d\e mmmm \d\e yyyy)");

enum class Kind { Literal, Day, Month, Minute, Year, Hour, Second, Weekday, Quarter, Meridiem, General };

// One field or one literal character. The count is the length of the letter's run and selects the
// form written, such as "d", "dd" or "dddd".
struct Token {
    Kind kind;
    int count = 1;
    QString text;  // a literal, or the meridiem marker as written
};

// Upper and lower case are the same field. Characters that are no field letter, such as
// separators, come out as they are.
Kind kindOf(QChar c) {
    switch (c.toLower().unicode()) {
        case u'd':
            return Kind::Day;
        case u'm':
            return Kind::Month;
        case u'y':
            return Kind::Year;
        case u'h':
            return Kind::Hour;
        case u'n':
            return Kind::Minute;
        case u's':
            return Kind::Second;
        case u'w':
            return Kind::Weekday;
        case u'q':
            return Kind::Quarter;
        case u'c':
            return Kind::General;
        default:
            return Kind::Literal;
    }
}

// "AM/PM", "A/P" or "AMPM" at i, unquoted.
int meridiemLength(const std::vector<MaskText::Piece> &p, std::size_t i) {
    // A quoted or escaped character breaks the match, and the length is checked first so that the
    // index stays inside the pieces.
    auto matches = [&](QStringView marker) {
        if (i + marker.size() > p.size()) return false;
        for (qsizetype k = 0; k < marker.size(); ++k)
            if (p[i + k].literal || p[i + k].ch.toUpper() != marker[k]) return false;
        return true;
    };
    for (QStringView marker : {u"AM/PM", u"AMPM", u"A/P"})
        if (matches(marker)) return int(marker.size());
    return 0;
}

std::vector<Token> tokenise(QStringView mask) {
    const auto p = MaskText::pieces(mask);
    std::vector<Token> tokens;
    for (std::size_t i = 0; i < p.size();) {
        // Tried before the single letters, because the "M" of "AM/PM" would otherwise become a
        // month. A length of 0 means no marker starts here.
        if (const int length = p[i].literal ? 0 : meridiemLength(p, i)) {
            QString marker;
            for (int k = 0; k < length; ++k) marker += p[i + k].ch;
            tokens.push_back({Kind::Meridiem, 1, marker});
            i += length;
            continue;
        }
        const Kind kind = p[i].literal ? Kind::Literal : kindOf(p[i].ch);
        if (kind == Kind::Literal) {
            tokens.push_back({Kind::Literal, 1, QString(p[i].ch)});
            ++i;
            continue;
        }
        // A run takes the same letter in either case and ends at a literal piece, so "dd/mm" gives
        // a day of 2, a literal and a month of 2.
        std::size_t j = i + 1;
        while (j < p.size() && !p[j].literal && p[j].ch.toLower() == p[i].ch.toLower()) ++j;
        tokens.push_back({kind, int(j - i), {}});
        i = j;
    }
    // "m" and "mm" are minutes right after an hour or right before seconds.
    Kind previous = Kind::Literal;
    // Done in a second pass because the field after an "m" must be known too. In "hh:mm:ss" the
    // hour before decides, in "mm:ss" the seconds after; in "dd/mm/yyyy" neither applies and it
    // stays a month.
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind == Kind::Literal) continue;
        if (tokens[i].kind == Kind::Month && tokens[i].count <= 2) {
            Kind next = Kind::Literal;
            // Looks past literals, so the separators do not matter; with no further field, next
            // stays Literal and decides nothing.
            for (std::size_t j = i + 1; j < tokens.size() && next == Kind::Literal; ++j)
                next = tokens[j].kind;
            if (previous == Kind::Hour || next == Kind::Second) tokens[i].kind = Kind::Minute;
        }
        // Records the kind after the change: in "hh:mm mm" the second "mm" follows a minute, not
        // an hour, and remains a month.
        previous = tokens[i].kind;
    }
    return tokens;
}

QString twoDigits(int n) {
    return QString::number(n).rightJustified(2, u'0');
}
QString number(int n, int count) {
    return count >= 2 ? twoDigits(n) : QString::number(n);
}

// With a slash, the half of the marker is copied as written, so "am/pm" gives "pm" and "A/P" gives
// "P". "AMPM" has no halves to copy and uses fixed texts.
QString meridiemText(const QString &marker, bool afternoon) {
    if (marker.compare(u"AMPM", Qt::CaseInsensitive) == 0)
        return afternoon ? QStringLiteral("p.m.") : QStringLiteral("a.m.");
    const auto slash = marker.indexOf(u'/');
    return afternoon ? marker.mid(slash + 1) : marker.left(slash);
}

QString render(const QDateTime &moment, const std::vector<Token> &tokens, bool twelveHour) {
    const QDate date = moment.date();
    // An invalid time is shown as midnight, since QTime would report -1 for its hour and minute.
    const QTime time = moment.time().isValid() ? moment.time() : QTime(0, 0);
    QString out;
    for (const Token &t : tokens) {
        switch (t.kind) {
            case Kind::Literal:
                out += t.text;
                break;
            case Kind::Day:
                // Five letters give the short date and more give the long one, through format
                // again. Those masks hold at most four "d" in a run, so the nesting ends after one
                // level.
                if (t.count <= 2)
                    out += number(date.day(), t.count);
                else if (t.count == 3)
                    out += DayAbbreviations[date.dayOfWeek() - 1];
                else if (t.count == 4)
                    out += DayNames[date.dayOfWeek() - 1];
                else
                    out += format(moment, t.count == 5 ? ShortDateMask : LongDateMask);
                break;
            case Kind::Month:
                if (t.count <= 2)
                    out += number(date.month(), t.count);
                else
                    out += (t.count == 3 ? MonthAbbreviations : MonthNames)[date.month() - 1];
                break;
            case Kind::Minute:
                out += number(time.minute(), t.count);
                break;
            case Kind::Year:
                // A single "y" is the day of the year, not a year. Two or three give the last two
                // digits, so 2005 is "05".
                if (t.count == 1)
                    out += QString::number(date.dayOfYear());
                else if (t.count <= 3)
                    out += twoDigits(date.year() % 100);
                else
                    out += QString::number(date.year()).rightJustified(4, u'0');
                break;
            case Kind::Hour: {
                int hour = time.hour();
                // Hours 0 and 12 are both shown as 12, and 13 becomes 1.
                if (twelveHour) hour = hour % 12 == 0 ? 12 : hour % 12;
                out += number(hour, t.count);
                break;
            }
            case Kind::Second:
                out += number(time.second(), t.count);
                break;
            case Kind::Weekday:
                // "w" is the weekday with Sunday as 1; "ww" is the week of the year, where week 1
                // holds January 1 and a new one starts each Sunday. In 2024, which begins on a
                // Monday (2), January 6 gives (5 + 1) / 7 + 1 = 1 and January 7 gives (6 + 1) / 7
                // + 1 = 2.
                if (t.count == 1)
                    out += QString::number(Weekday(moment));
                else
                    out += QString::number((date.dayOfYear() - 1 +
                                            Weekday(QDateTime(QDate(date.year(), 1, 1), QTime(0, 0))) - 1) /
                                               7 +
                                           1);
                break;
            case Kind::Quarter:
                out += QString::number((date.month() - 1) / 3 + 1);
                break;
            case Kind::Meridiem:
                // Takes the hour of the 24-hour clock, so noon belongs to the afternoon and
                // midnight to the morning.
                out += meridiemText(t.text, time.hour() >= 12);
                break;
            case Kind::General:
                out += CStr(QVariant(moment));
                break;
        }
    }
    return out;
}

}  // namespace

namespace {

// The twelve-hour flag is kept beside the tokens because the marker usually follows the hour,
// which render has written by then.
struct ReadMask {
    std::vector<Token> tokens;
    bool twelveHour = false;
};

ReadMask readMask(QStringView mask) {
    ReadMask read{tokenise(mask)};
    // One marker anywhere in the mask switches every hour field to twelve hours.
    for (const Token &t : read.tokens) read.twelveHour = read.twelveHour || t.kind == Kind::Meridiem;
    return read;
}

}  // namespace

QString format(const QDateTime &moment, const QString &mask) {
    const auto read = MaskText::remembered<ReadMask>(mask, readMask);
    return render(moment, read->tokens, read->twelveHour);
}

bool isDateMask(const QString &mask) {
    const auto read = MaskText::remembered<ReadMask>(mask, readMask);
    // A single unquoted field letter or marker is enough; a mask such as "#,##0" has neither and
    // is not a date mask.
    return std::any_of(read->tokens.begin(), read->tokens.end(),
                       [](const Token &t) { return t.kind != Kind::Literal; });
}

// Takes 1 for Monday to 7 for Sunday, as QDate does; at() throws std::out_of_range for other
// numbers.
QString dayName(int dayOfWeek) {
    return DayNames.at(dayOfWeek - 1);
}
// Takes 1 to 12, with the same exception outside them.
QString monthName(int month) {
    return MonthNames.at(month - 1);
}

}  // namespace platform::DateMask
