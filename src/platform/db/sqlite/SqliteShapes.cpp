/*
 * Works out how tables, write statements and query results are laid out, and remembers the answers
 * for the next run. Table columns are the base: write shapes take their parameter types from them,
 * and result columns their counter flag. A write shape is looked for among the recent ones, then
 * by key, and built only when both miss; unless it deletes, its text then passes through
 * keptForms. The hashes are emptied whole when full, so shapes and result columns are handed out
 * as shared pointers.
 */
#include "platform/db/sqlite/SqliteDriver.h"

#include "platform/db/ErrorCodes.h"
#include "platform/db/jet/JetColumnTypes.h"
#include "platform/db/sqlite/SqliteKeptForms.h"
#include "platform/db/sqlite/SqliteNames.h"
#include "platform/db/sqlite/WriteShapeKey.h"
#include "platform/runtime/ErrorState.h"

#include <sqlite3.h>

namespace platform::db {

using namespace sqlitenames;

namespace {

// Statements of one run write and read a few dozen shapes; a schema change forgets them all.
constexpr qsizetype kMostShapes = 512;

// Jet names an expression the query does not name Expr1000, Expr1001, ...; SQLite would give its
// text, which is no usable column name.
bool isUnnamedExpression(const QString &name) {
    static const QString operators = QStringLiteral("()*+-/&|'\"=<>,");
    // Precio*2 and COUNT(*) hold one of these characters; a plain name such as Total holds none
    // and is kept.
    return std::any_of(name.begin(), name.end(), [](QChar c) { return operators.contains(c); });
}

// Empties the whole cache instead of choosing an entry to drop: with 512 held, the new one ends up
// alone in it. A reference into the cache must not be used after such a call.
template <typename T>
void keepBounded(QHash<QString, T> &cache, const QString &key, T value) {
    if (cache.size() >= kMostShapes) cache.clear();
    cache.insert(key, std::move(value));
}

}  // namespace

// Looks under the spelling given, then under the lower-case name, and only then asks SQLite. The
// reference lasts while a cache still holds the list, so do not keep it across a lookup of another
// table, which may clear a full cache.
const SqliteDriver::Columns &SqliteDriver::tableColumns(const QString &table) {
    if (const auto named = m_tablesAsNamed.constFind(table); named != m_tablesAsNamed.constEnd())
        return **named;
    const QString key = table.toLower();
    if (const auto it = m_tables.constFind(key); it != m_tables.constEnd()) {
        keepBounded(m_tablesAsNamed, table, *it);
        return **it;
    }
    const auto [schema, name] = splitTable(table);
    auto columns = std::make_shared<Columns>();
    {
        Statement s(*this, QStringLiteral("PRAGMA %1.table_info(%2)").arg(schema, quoteName(name)));
        while (s.step() == SQLITE_ROW) {
            TableColumn c;
            c.name = columnText(s.st, 1);
            const auto type = JetColumnTypes::fromDeclaration(columnText(s.st, 2));
            c.adoType = type ? type->adoType : AdoType::Variant;
            // SQLite numbers the key's columns from 1 and gives 0 to the rest, so each part of a
            // composite key is marked.
            c.key = sqlite3_column_int(s.st, 5) > 0;
            int autoinc = 0;
            // table_info does not tell a counter, so it is asked for here; if the call fails,
            // autoinc is 0 and the column counts as none.
            sqlite3_table_column_metadata(m_db, schema.toUtf8().constData(), name.toUtf8().constData(),
                                          c.name.toUtf8().constData(), nullptr, nullptr, nullptr, nullptr,
                                          &autoinc);
            c.autoIncrement = autoinc != 0;
            // A column without a default keeps a null string, which makeWriteShape tests with
            // isNull().
            if (sqlite3_column_type(s.st, 4) != SQLITE_NULL) c.defaultValue = columnText(s.st, 4);
            columns->push_back(c);
        }
    }
    if (columns->empty())
        throw VbError(ErrorCode::CannotPrepare,
                      QStringLiteral("No se encuentra la tabla o consulta de entrada '%1'.").arg(table));
    keepBounded(m_tables, key, std::shared_ptr<const Columns>(columns));
    keepBounded(m_tablesAsNamed, table, std::shared_ptr<const Columns>(columns));
    return *columns;
}

// A column the table lacks gives Variant, as does one whose declaration is not known; a missing
// table throws from tableColumns.
int SqliteDriver::columnType(const QString &table, const QString &column) {
    for (const TableColumn &c : tableColumns(table))
        if (c.name.compare(column, Qt::CaseInsensitive) == 0) return c.adoType;
    return AdoType::Variant;
}

// Comparing with the recent shapes first spares building the key. The row count is part of the
// match because an insert's text repeats its tuple for each row.
std::shared_ptr<const SqliteDriver::WriteShape> SqliteDriver::writeShape(WriteKind kind, const QString &table,
                                                                         const QStringList &columns,
                                                                         const QStringList &whereColumns,
                                                                         qsizetype rows) {
    for (const RecentShape &r : m_recentShapes)
        if (r.shape && r.kind == kind && r.rows == rows && r.table == table && r.columns == columns &&
            r.whereColumns == whereColumns)
            return r.shape;
    const QString key = writeShapeKey(char(kind), rows, table, columns, whereColumns);
    std::shared_ptr<const WriteShape> shape;
    if (const auto it = m_writeShapes.constFind(key); it != m_writeShapes.constEnd()) {
        shape = *it;
    } else {
        shape = std::make_shared<const WriteShape>(makeWriteShape(kind, table, columns, whereColumns, rows));
        keepBounded(m_writeShapes, key, shape);
    }
    // Slots are reused in turn, whether the shape was found by key or just made; a slot not yet
    // filled has a null shape, which the search above passes over.
    m_recentShapes[m_nextRecentShape] = {kind, rows, table, columns, whereColumns, shape};
    m_nextRecentShape = (m_nextRecentShape + 1) % m_recentShapes.size();
    return shape;
}

SqliteDriver::WriteShape SqliteDriver::makeWriteShape(WriteKind kind, const QString &table,
                                                      const QStringList &columns,
                                                      const QStringList &whereColumns, qsizetype rows) {
    WriteShape shape;
    // `pattern` for each column (%1 its name, %2 its parameter number), joined by `separator`.
    const auto join = [&](const QStringList &names, const QString &pattern, const QString &separator) {
        QStringList parts;
        for (const QString &name : names) {
            const int type = columnType(table, name);
            // The type is added before the marker is written, so the count of types is the
            // parameter's number: an update of two columns with one in its condition gets ?1, ?2
            // and then ?3.
            shape.types.push_back(type);
            // Only conditions get the tolerance, told by the IS in their pattern. A stored 2.34567
            // is found by 2.3457, which is 0.00003 away, but not by 2.3458, which is 0.00013 away.
            const bool real = type == AdoType::Currency || type == AdoType::Double || type == AdoType::Single;
            // Numbers read back rounded must still find their row.
            const QString &form = real && pattern.contains(QLatin1String(" IS "))
                                      ? QStringLiteral("(%1 IS ?%2 OR abs(%1 - ?%2) < 0.00005)")
                                      : pattern;
            parts << QString(form)
                         .replace(QLatin1String("%1"), quoteName(name))
                         .replace(QLatin1String("%2"), QString::number(shape.types.size()));
        }
        return parts.join(separator);
    };
    // IS matches null with null, where = would never find a row whose column is null.
    const QString where = QStringLiteral("%1 IS ?%2");
    const QString and_ = QStringLiteral(" AND ");
    switch (kind) {
        case WriteKind::Insert: {
            const auto &info = tableColumns(table);
            shape.counter =
                std::any_of(info.begin(), info.end(), [](const TableColumn &c) { return c.autoIncrement; });
            // Called only for the types it adds; the text is dropped. They are those of one row,
            // however many rows the statement has.
            join(columns, QStringLiteral("%1"), QStringLiteral(","));
            QStringList names, tuples;
            for (const QString &column : columns) names << quoteName(column);
            // Plain markers number themselves in order. Numbered ones ("?17") cost the parser a
            // search through all the earlier ones each: quadratic in a statement of many rows.
            QStringList marks;
            marks.fill(QStringLiteral("?"), columns.size());
            // Two columns and three rows give (?,?),(?,?),(?,?), numbered 1 to 6 row by row.
            const QString tuple = '(' + marks.join(',') + ')';
            tuples.fill(tuple, rows);
            // SQLite takes no empty column list, so an insert that names no column asks for the
            // defaults.
            shape.sql = names.isEmpty()
                            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(qualifiedName(table))
                            : QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                                  .arg(qualifiedName(table), names.join(','), tuples.join(','));
            break;
        }
        case WriteKind::Update: {
            // The set list is joined before the condition, so its parameters come first in types;
            // the rules below count on that.
            const QString set = join(columns, QStringLiteral("%1 = ?%2"), QStringLiteral(", "));
            const QString condition = join(whereColumns, where, and_);
            // With no columns to look by, the condition is 1 and every row is updated.
            shape.sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                            .arg(qualifiedName(table), set, condition.isEmpty() ? "1" : condition);
            break;
        }
        case WriteKind::Delete: {
            const QString condition = join(whereColumns, where, and_);
            shape.sql = QStringLiteral("DELETE FROM %1 WHERE %2")
                            .arg(qualifiedName(table), condition.isEmpty() ? "1" : condition);
            break;
        }
    }
    // A delete stores no values, so no rule applies to it.
    if (kind == WriteKind::Delete) return shape;
    const QString plain = shape.sql;
    // The text comes back unchanged when keptForms cannot rewrite it and turns to triggers; the
    // comparison with plain below tells that case.
    shape.sql = keptForms(table, plain);
    if (columns.isEmpty()) return shape;
    // An insert that leaves out a ruled column with a default writes that default through its rule.
    const auto &info = tableColumns(table);
    // Bound values already in kept form cover only the columns named. The plain text would store
    // an omitted column's default without its rule, so such an insert gets no plainSql.
    const bool ruledDefault =
        kind == WriteKind::Insert && std::any_of(info.begin(), info.end(), [&](const TableColumn &c) {
            return keptRule(c.adoType) && !c.defaultValue.isNull() &&
                   !columns.contains(c.name, Qt::CaseInsensitive);
        });
    if (shape.sql != plain && !ruledDefault) {
        shape.plainSql = plain;
        // Written columns lead in types, so rules runs parallel to columns; the types of an
        // update's condition lie after them.
        for (qsizetype i = 0; i < columns.size(); ++i)
            shape.rules.push_back(keptRule(shape.types[size_t(i)]));
    }
    return shape;
}

// The plain text skips the rules, so pass true only when the bound values are already in kept
// form. Without a plainSql the flag changes nothing.
const QString &SqliteDriver::WriteShape::sqlFor(bool keptAsBound) const {
    return keptAsBound && !plainSql.isEmpty() ? plainSql : sql;
}

std::shared_ptr<const SqliteDriver::ResultColumns> SqliteDriver::resultColumns(const Statement &s) {
    // SQLite prepares a statement again when the schema it was made for changed: its columns
    // are then read again too.
    const int reprepared = sqlite3_stmt_status(s.st, SQLITE_STMTSTATUS_REPREPARE, 0);
    // The text alone is not enough: another statement prepared from it, or this one prepared
    // again, is described anew and replaces the entry.
    if (const auto it = m_resultColumns.constFind(s.sql);
        it != m_resultColumns.constEnd() && (*it)->st == s.st && (*it)->reprepared == reprepared)
        return *it;
    auto made = std::make_shared<ResultColumns>(makeResultColumns(s.st));
    made->st = s.st;
    made->reprepared = reprepared;
    keepBounded(m_resultColumns, s.sql, std::shared_ptr<const ResultColumns>(made));
    return made;
}

SqliteDriver::ResultColumns SqliteDriver::makeResultColumns(sqlite3_stmt *st) {
    ResultColumns r;
    const int n = sqlite3_column_count(st);
    r.declared.assign(size_t(n), false);
    r.types.reserve(size_t(n));
    int expressions = 0;
    for (int i = 0; i < n; ++i) {
        ColumnInfo c;
        c.name = QString::fromUtf8(sqlite3_column_name(st, i));
        // Numbered apart from the column's place: a+b, Nombre, COUNT(*) become Expr1000, Nombre,
        // Expr1001.
        if (!sqlite3_column_table_name(st, i) && isUnnamedExpression(c.name))
            c.name = QStringLiteral("Expr%1").arg(1000 + expressions++);
        if (const char *table = sqlite3_column_table_name(st, i)) {
            const QString schema = QString::fromUtf8(sqlite3_column_database_name(st, i));
            // A table outside the main file carries its schema, so that tableColumns below looks
            // in the right file.
            c.baseTable = schema == QLatin1String("main") ? QString::fromUtf8(table)
                                                          : schema + '.' + QString::fromUtf8(table);
            c.baseColumn = QString::fromUtf8(sqlite3_column_origin_name(st, i));
            for (const TableColumn &tc : tableColumns(c.baseTable))
                if (tc.name.compare(c.baseColumn, Qt::CaseInsensitive) == 0)
                    c.autoIncrement = tc.autoIncrement;
        }
        // An expression has no declared type. It stays undeclared, with ColumnInfo's own default
        // type, and SqliteRowCursor describes it by its first value instead.
        if (const auto type =
                JetColumnTypes::fromDeclaration(QString::fromUtf8(sqlite3_column_decltype(st, i)))) {
            c.adoType = type->adoType;
            c.definedSize = type->definedSize;
            r.declared[size_t(i)] = true;
        }
        r.types.push_back(c.adoType);
        r.columns.push_back(std::move(c));
    }
    r.names = columnNames(r.columns);
    return r;
}

}  // namespace platform::db
