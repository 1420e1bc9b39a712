#pragma once

#include <QString>
#include <QStringList>
#include "platform/db/jet/JetTokens.h"

#include <QVariant>
#include <optional>
#include <vector>

// Rewrites a statement of the Jet dialect into SQLite's, working on tokens so quoted values are
// never changed.
namespace platform::db::jet {

struct Plan {
    enum class Kind {
        Plain,               // run `sql` as it stands
        SelectInto,          // create `target` from the query `sql`, with the source's column types
        InsertSelectByName,  // insert the rows of the query `sql` into `target`, columns matched by name
    };
    Kind kind = Kind::Plain;
    QString sql;
    QString target;  // unquoted; "<alias>.<table>" for a table of an attached file
    // Files named by "IN '<file>'", each to be attached under attachmentAlias(file).
    QStringList attachments;
    bool changesSchema = false;
    // The table a CREATE TABLE, ALTER TABLE or SELECT INTO makes or changes.
    QString definedTable;
    // The table an INSERT or UPDATE writes, as `target` names it.
    QString writtenTable;
    // Values bound to the "?" markers of `sql`, in order.
    std::vector<QVariant> params;
};

// Throws VbError (CannotPrepare) for a date literal or a construct it cannot translate.
Plan rewrite(const QString &jetSql);

Plan rewrite(Tokens tokens);

// The system writes every row with its values inlined, so no two INSERTs read alike. Taken out as
// "?" markers (returned in order) they share one plan and one prepared statement, and SQLite
// compiles the table's triggers once instead of at every row. Other statements are left alone.
// CCur('...') and DateValue('...') of a text are taken out as their value: the call's tokens
// become empty blanks and its text the marker.
std::vector<QVariant> separateInsertValues(Tokens &tokens);
// The value of a '...' text, number or #date# token; nothing for a date Jet would refuse.
std::optional<QVariant> literalValue(const Token &token);
std::optional<QVariant> literalValue(TokenKind kind, QStringView text);
// The value `function` (CCur or DateValue) gives for the '...' text `argument`, as computed in
// the statement; nothing when it would fail there or is another function.
std::optional<QVariant> foldedCall(const QString &function, const Token &argument);
// The functions computed once: told apart when a statement is first read, not at every row.
enum class Fold { None, Currency, Date };
Fold foldOf(const QString &function);
std::optional<QVariant> foldedCall(Fold fold, TokenKind kind, QStringView argument);
// A text that tells token lists apart, for caching plans by them.
QString tokensKey(const Tokens &tokens);

// The schema name under which a file named by IN '<file>' is attached.
QString attachmentAlias(const QString &file);

// The SQLite name of a Jet index, which Jet names per table.
QString indexName(const QString &table, const QString &index);

}  // namespace platform::db::jet
