#pragma once

#include "platform/db/EngineSyntax.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace platform::db {

class Connection;

// A quick condition that holds on every row where a text column holds a text case aside as the grid
// compares (QString::contains, letter by letter case folded), and on few rows more, to go before the
// slower exact comparison on MySQL: the column's own LIKE, which holds the whole text accents and case
// aside. Collations weigh apart, now and then, letters that fold alike (a letter newer than the
// collation's tables, a character set that lacks one of them), so the server is asked once per
// collation and typed letter whether its LIKE takes that letter, and every letter folded as it, for
// the letter; where it does not, there is no quick condition.
class MySqlQuickFilter final : public QuickFilter {
public:
    explicit MySqlQuickFilter(Connection &connection) : m_connection(connection) {}

    QString condition(const QString &table, const QString &column, const QString &name,
                      const QString &text) override;
    // Whether the column's LIKE, as containing() writes it, holds on every value that holds the text
    // case aside; false where the column is no text column or the server cannot say.
    bool likeCoversCaseAside(const QString &table, const QString &column, const QString &text);

    // '%text%' for LIKE with every character of `text` taken as itself.
    static QString containing(const QString &text);

    // The characters other than `c` that fold as it: the grid takes each of them for `c`.
    static QList<char32_t> foldedAlike(char32_t c);
    // How many letters' answers are kept for the collation: at most kMostLettersKept.
    static qsizetype lettersKept(const QString &characterSet, const QString &collation);
    static constexpr qsizetype kMostLettersKept = 4096;

private:
    struct Collation {
        QString characterSet;
        QString name;
    };
    std::optional<Collation> collationOf(const QString &table, const QString &column);

    Connection &m_connection;
    // By table, in lower case: each column's collation, in lower case; none for a column of no text.
    QHash<QString, QHash<QString, std::optional<Collation>>> m_tables;
};

}  // namespace platform::db
