#pragma once

#include <QString>
#include <QStringList>

namespace platform::db {

// The key of a statement that writes rows of a table by the given columns: names cannot hold the
// separators as callers pass them, so each statement has its own. `extra` tells apart statements
// of the same columns (the counter an insert sends back).
inline QString writeShapeKey(char kind, qsizetype rows, const QString &table, const QStringList &columns,
                             const QStringList &whereColumns, const QString &extra = {}) {
    QString key;
    key.reserve(table.size() + extra.size() + 16 * (columns.size() + whereColumns.size()) + 16);
    key += QLatin1Char(kind);
    if (rows != 1) {
        key += QString::number(rows);
        key += u'\x1d';
    }
    key += table;
    if (!extra.isEmpty()) {
        key += u'\x1d';
        key += extra;
    }
    for (const QString &c : columns) {
        key += u'\x1f';
        key += c;
    }
    key += u'\x1e';
    for (const QString &c : whereColumns) {
        key += u'\x1f';
        key += c;
    }
    return key;
}

}  // namespace platform::db
