/*
 * Builds the parameterised INSERT, UPDATE, COUNT and DELETE texts for a table and returns the kept
 * text when the same request comes again. The public builders hand their inputs and a lambda to
 * `kept`, which looks in m_texts and calls the lambda on a miss. Values never enter a text: they
 * belong to its question marks, the written columns first and the where columns after them, so a
 * caller must bind them in that order.
 */
#include "platform/db/odbc/OdbcWriteTexts.h"

#include "platform/db/ErrorCodes.h"
#include "platform/db/mysql/MySqlNames.h"
#include "platform/runtime/ErrorState.h"

namespace platform::db::odbc {

namespace {

// Each column quoted and followed by `after`, joined by `separator`.
QString joined(const QStringList &columns, QLatin1String after, QLatin1String separator) {
    QString out;
    for (const QString &column : columns) {
        if (!out.isEmpty()) out += separator;
        out += quotedName(column);
        out += after;
    }
    return out;
}

// Null-safe equality, so a row whose key holds Null can still be found.
QString conditionOn(const QStringList &columns) {
    // Without a key the statement would change every row of the table.
    if (columns.isEmpty())
        throw VbError(ErrorCode::DuplicateKey,
                      QStringLiteral("No se puede identificar la fila a modificar."));
    // Columns a and b give `a` <=> ? AND `b` <=> ?, one value to bind for each in list order.
    return joined(columns, QLatin1String(" <=> ?"), QLatin1String(" AND "));
}

}  // namespace

// A point always divides: shop.items becomes `shop`.`items`, where quoting it whole would name one
// table called "shop.items".
QString quotedName(const QString &name) {
    if (!name.contains('.')) return mysql::quoteName(name);
    QStringList pieces = name.split('.');
    for (QString &piece : pieces) piece = mysql::quoteName(piece);
    return pieces.join('.');
}

QString WriteTexts::insert(const QString &table, const QStringList &columns, qsizetype rows,
                           const QString &counter) {
    return kept(counter.isEmpty() ? 'I' : 'R', rows, table, counter, columns, {}, [&] {
        QString tuple = QStringLiteral("(");
        for (qsizetype i = 0; i < columns.size(); ++i) tuple += i ? QLatin1String(", ?") : QLatin1String("?");
        tuple += ')';
        QString sql = QLatin1String("INSERT INTO ") + quotedName(table) + QLatin1String(" (") +
                      joined(columns, QLatin1String(""), QLatin1String(", ")) + QLatin1String(") VALUES ") +
                      tuple;
        // The first tuple is already in the text, so two columns and three rows give (?, ?), (?,
        // ?), (?, ?), bound row after row. A count below one still leaves one tuple.
        for (qsizetype row = 1; row < rows; ++row) sql += QLatin1String(", ") + tuple;
        if (!counter.isEmpty()) sql += QLatin1String(" RETURNING ") + quotedName(counter);
        return sql;
    });
}

QString WriteTexts::update(const QString &table, const QStringList &columns,
                           const QStringList &whereColumns) {
    return kept('U', 1, table, {}, columns, whereColumns, [&] {
        // Made before the rest, so an empty where list throws at once; `kept` then stores nothing.
        const QString condition = conditionOn(whereColumns);
        return QLatin1String("UPDATE ") + quotedName(table) + QLatin1String(" SET ") +
               joined(columns, QLatin1String(" = ?"), QLatin1String(", ")) + QLatin1String(" WHERE ") +
               condition;
    });
}

QString WriteTexts::count(const QString &table, const QStringList &whereColumns) {
    return kept('C', 1, table, {}, {}, whereColumns, [&] {
        return QLatin1String("SELECT COUNT(*) FROM ") + quotedName(table) + QLatin1String(" WHERE ") +
               conditionOn(whereColumns);
    });
}

QString WriteTexts::remove(const QString &table, const QStringList &whereColumns) {
    // The kind letter alone separates this key from the one `count` makes for the same table and
    // where columns.
    return kept('D', 1, table, {}, {}, whereColumns, [&] {
        return QLatin1String("DELETE FROM ") + quotedName(table) + QLatin1String(" WHERE ") +
               conditionOn(whereColumns);
    });
}

template <typename Make>
QString WriteTexts::kept(char kind, qsizetype rows, const QString &table, const QString &extra,
                         const QStringList &columns, const QStringList &whereColumns, Make &&make) {
    // Names cannot hold the separator as callers pass them.
    Key key{QLatin1Char(kind) + QString::number(rows) + u'\x1d' + table, columns, whereColumns};
    if (!extra.isEmpty()) key.head += u'\x1d' + extra;
    if (const QString *found = m_texts.find(key)) return *found;
    // `make` finishes before `put` is entered, so a builder that throws leaves the cache as it
    // was.
    return m_texts.put(key, make());
}

}  // namespace platform::db::odbc
