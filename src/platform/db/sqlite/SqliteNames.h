#pragma once

#include <sqlite3.h>
#include <QString>
#include <utility>

// How the SQLite driver names tables and columns in the SQL it writes itself.
namespace platform::db::sqlitenames {

inline QString quoteName(const QString &name) {
    return '"' + QString(name).replace('"', "\"\"") + '"';
}

// "alias.table" names a table of an attached file; anything else is in the main file.
inline std::pair<QString, QString> splitTable(const QString &table) {
    const qsizetype dot = table.indexOf('.');
    if (dot > 0 && (table.startsWith(QLatin1String("jetfile_")) || table.left(dot) == QLatin1String("temp")))
        return {table.left(dot), table.mid(dot + 1)};
    return {QStringLiteral("main"), table};
}

inline QString qualifiedName(const QString &table) {
    const auto [schema, name] = splitTable(table);
    return schema == QLatin1String("main") ? quoteName(name) : schema + '.' + quoteName(name);
}

inline QString columnText(sqlite3_stmt *st, int i) {
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i)),
                             sqlite3_column_bytes(st, i));
}

}  // namespace platform::db::sqlitenames
