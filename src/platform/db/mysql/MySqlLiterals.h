#pragma once

#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

namespace platform::db {

// A statement with the values written in its text taken out behind '?' markers, so statements
// that differ only in their values share one prepared statement on the server.
struct StatementValues {
    QString statement;  // the text with a marker for each value taken out
    std::vector<QVariant> values;
};

namespace mysql {

// A value taken out of the text, and what stands for it there.
struct Taken {
    QVariant value;
    QString marker = QStringLiteral("?");
};

// How a value taken out was written: a text of the same shape must hold one written the same way
// at the same place.
enum class ValueForm : unsigned char { Quoted, Number, Null, Timestamp, Date, Money, DateValue };

// Where a value taken out stood in the text, from its first character to past its last.
struct TakenPlace {
    qsizetype from = 0, to = 0;
    ValueForm form = ValueForm::Number;
    QString marker;
};

inline bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}
void skipSpaces(const QString &s, qsizetype &i);
// The word at `i` when it is `word` (without regard to case); moves past it.
bool takeWord(const QString &s, qsizetype &i, QLatin1String word);
// The quoted value opening at `i`, without its quotes and with doubled quotes made single.
std::optional<QString> takeQuoted(const QString &s, qsizetype &i);
// CCur('...') or DateValue('...') of the text at `i` (after the name), as the server's functions
// would give it: money as its decimal text, a date as a date.
std::optional<Taken> takeFoldedCall(const QString &s, qsizetype &i, bool money);
// The quoted 'yyyy-mm-dd hh:mm:ss' after TIMESTAMP, read as written.
std::optional<Taken> takeTimestamp(const QString &s, qsizetype &i);
// The quoted 'yyyy-mm-dd' after DATE.
std::optional<Taken> takeDate(const QString &s, qsizetype &i);
// A number as written at `i`, with a sign when one is there; nothing for a number the server
// would not read back the same once bound.
std::optional<Taken> takeNumber(const QString &s, qsizetype &i);

}  // namespace mysql

}  // namespace platform::db
