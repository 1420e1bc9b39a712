#pragma once

#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

// The program's own value rules, which the rows of every engine follow as the Jet files did: how
// dates are stored, how texts become numbers and dates under the Spanish (Argentina) formats, and how
// texts compare.
namespace platform::db::ValueRules {

// Dates are stored as "yyyy-MM-dd HH:mm:ss" text; a date without time carries 00:00:00.
QString storedDate(const QDateTime &moment);
QString storedDate(const QDate &day);
// Reads a stored date back; nothing for a text that is not a stored date.
std::optional<QDateTime> fromStoredDate(const QString &text);
// The same read from a UTF-8 text as SQLite hands it, without building a QString; only ASCII
// digits count, so a text it refuses may still be a stored date to the other overload.
std::optional<QDateTime> fromStoredDate(QByteArrayView utf8);
// Whether fromStoredDate(utf8) gives a date, told without building it.
bool isStoredDate(QByteArrayView utf8);
// The same of a text that is bound as its UTF-8 bytes: only ASCII digits count here too.
bool isStoredDate(QStringView text);

// A date written by a person or by the system: "dd/mm/yyyy" (also "-" or "." separators and
// two-digit years), optionally followed by a time, or a stored date. Day first, as the
// regional settings say.
std::optional<QDateTime> parseDayFirst(const QString &text);
// The #...# literal of Jet SQL: month first ("#mm/dd/yyyy#") or ISO.
std::optional<QDateTime> parseJetLiteral(const QString &text);

// A number written under the Spanish (Argentina) formats: "." groups thousands, "," is the
// decimal separator; blanks and a leading "$" are allowed.
std::optional<double> parseLocalNumber(const QString &text);
std::optional<double> parseLocalNumber(QStringView text);
// VB's Val: the number at the start of the text, "." as decimal point, 0 when there is none.
double val(const QString &text);

// Money keeps four decimals.
double roundCurrency(double value);
// Halves to even, as CLng, CInt and Round do.
double roundHalfEven(double value, int decimals = 0);

// A number as CStr writes it: decimal comma, no grouping.
QString localNumberText(double value);

// Jet compares texts without regard to case.
int compareText(const QString &a, const QString &b);
// Jet's LIKE: "*" or "%" any run, "?" or "_" one character, "#" one digit, [..] a set; no case.
bool like(QStringView text, QStringView pattern);

}  // namespace platform::db::ValueRules
