#include "platform/db/sqlite/SqliteDriver.h"

#include "platform/db/sqlite/SqliteKeptForms.h"
#include "platform/db/sqlite/SqliteNames.h"
#include "platform/runtime/ErrorState.h"

#include <sqlite3.h>

#include <algorithm>

namespace platform::db {

using namespace sqlitenames;

namespace {
// Well below the arguments one call may take.
constexpr size_t kKeptAtOnce = 60;
}  // namespace

// Columns keep values as Jet keeps them whatever this program writes (an UPDATE computing
// Precio * 1.21, a date written as '15/01/2024'). Statements pass what they write through the
// rules (keptForms), which costs SQLite far less than a trigger on the table: with one, every
// write of the table copies its rows aside and looks at them again. A statement keptForms cannot
// read gets triggers on its table instead, which normalise money, dates and yes/no after each write. They
// call functions only this program registers, so they are TEMP triggers of this connection and never stored
// in the file, which any other SQLite client then reads and writes. An update is looked at by one trigger per
// column, fired only when its column is set: a statement that sets one amount of a table with twenty reads
// and compares that one alone. A value left as it was is already kept as Jet keeps it, and comparing it with
// the old one costs far less than a call.
void SqliteDriver::writeRules(const QString &table) {
    m_ruled.insert(table);
    const auto [schema, name] = splitTable(table);
    const QString prefix = "jet_values_" + schema + '_' + name + '_';
    dropWriteRules(name, prefix);
    struct Rule {
        QString column;
        QString function;
        char kind;  // as jet_kept names it
    };
    std::vector<Rule> rules;
    for (const TableColumn &c : tableColumns(table))
        if (const char kind = keptRule(c.adoType))
            rules.push_back({quoteName(c.name), ruleFunction(kind), kind});
    if (rules.empty()) return;
    // A trigger's UPDATE names its table without the file, and a TEMP one looks for it in the
    // main file first: a table of an attached file that the main file also has is left as written.
    if (schema != QLatin1String("main") &&
        sqlite3_table_column_metadata(m_db, "main", name.toUtf8().constData(), nullptr, nullptr, nullptr,
                                      nullptr, nullptr, nullptr) == SQLITE_OK)
        return;
    const QString on = QStringLiteral(" ON %1.%2 WHEN ").arg(schema, quoteName(name));
    const auto body = [&](const QStringList &normalising) {
        return QStringLiteral(" BEGIN UPDATE %1 SET %2 WHERE rowid = NEW.rowid; END")
            .arg(quoteName(name), normalising.join(", "));
    };
    QStringList inserted, normalising;
    for (const Rule &r : rules) {
        inserted << QStringLiteral("NEW.%1 IS NOT %2(NEW.%1)").arg(r.column, r.function);
        normalising << QStringLiteral("%1 = %2(%1)").arg(r.column, r.function);
    }
    // A row in kept form, as this program writes it, is told by one call instead of one a column;
    // any other row is looked at column by column as before.
    QStringList kept;
    for (size_t from = 0; from < rules.size(); from += kKeptAtOnce) {
        QString kinds, values;
        for (size_t i = from; i < std::min(rules.size(), from + kKeptAtOnce); ++i) {
            kinds += QLatin1Char(rules[i].kind);
            values += ", NEW." + rules[i].column;
        }
        kept << "jet_kept('" + kinds + '\'' + values + ')';
    }
    run("CREATE TEMP TRIGGER " + quoteName(prefix + "insert") + " AFTER INSERT" + on + "NOT (" +
        kept.join(" AND ") + ") AND (" + inserted.join(" OR ") + ')' + body(normalising));
    for (size_t i = 0; i < rules.size(); ++i)
        run("CREATE TEMP TRIGGER " + quoteName(prefix + "update_" + QString::number(i)) +
            " AFTER UPDATE OF " + rules[i].column + on +
            QStringLiteral("NEW.%1 IS NOT OLD.%1 AND ").arg(rules[i].column) + inserted[qsizetype(i)] +
            body({normalising[qsizetype(i)]}));
}

// The triggers writeRules made for the table, under any spelling of its name.
void SqliteDriver::dropWriteRules(const QString &name, const QString &prefix) {
    QStringList triggers;
    {
        Statement s(*this, QStringLiteral("SELECT name FROM temp.sqlite_master WHERE type = 'trigger' AND "
                                          "tbl_name = ?1 COLLATE NOCASE AND substr(name, 1, length(?2)) = ?2 "
                                          "COLLATE NOCASE"));
        const QByteArray table = name.toUtf8(), start = prefix.toUtf8();
        sqlite3_bind_text(s.st, 1, table.constData(), int(table.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(s.st, 2, start.constData(), int(start.size()), SQLITE_TRANSIENT);
        while (s.step() == SQLITE_ROW) triggers << columnText(s.st, 0);
    }
    for (const QString &trigger : std::as_const(triggers))
        run("DROP TRIGGER IF EXISTS temp." + quoteName(trigger));
}

QString SqliteDriver::keptForms(const QString &table, const QString &sql) {
    std::vector<KeptColumn> columns;
    try {
        for (const TableColumn &c : tableColumns(table)) {
            const char rule = keptRule(c.adoType);
            columns.push_back({c.name, rule, rule ? c.defaultValue : QString()});
        }
    } catch (const VbError &) {
        // No such table: the statement itself reports it.
        return sql;
    }
    if (auto kept = keptFormsWrite(sql, columns)) return *kept;
    ensureWriteRules(table);
    return sql;
}

QString SqliteDriver::keptWrite(const QString &table, const QString &sql) {
    if (table.isEmpty()) return sql;
    // Forgotten with the schema, and with it the triggers made for a statement kept as written.
    if (const auto it = m_keptWrites.constFind(sql); it != m_keptWrites.constEnd()) return *it;
    if (m_keptWrites.size() >= 512) m_keptWrites.clear();
    return *m_keptWrites.insert(sql, keptForms(table, sql));
}

void SqliteDriver::ensureWriteRules(const QString &table) {
    if (table.isEmpty() || m_ruled.contains(table)) return;
    try {
        writeRules(table);
    } catch (const VbError &) {
        // No such table: the statement itself reports it.
        m_ruled.remove(table);
    }
}

// Earlier versions kept the triggers in the file, where other clients cannot run them.
void SqliteDriver::dropStoredRules(const QString &schema) {
    QStringList names;
    {
        Statement s(*this, QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'trigger' AND "
                                          "substr(name, 1, 11) = 'jet_values_'")
                               .arg(schema));
        while (s.step() == SQLITE_ROW) names << columnText(s.st, 0);
    }
    if (names.isEmpty()) return;
    run(QStringLiteral("SAVEPOINT jet_stored_rules"));
    try {
        for (const QString &trigger : std::as_const(names))
            run("DROP TRIGGER " + schema + '.' + quoteName(trigger));
        run(QStringLiteral("RELEASE jet_stored_rules"));
    } catch (const VbError &) {
        // A file this program may not write keeps them: they still run here.
        run(QStringLiteral("ROLLBACK TO jet_stored_rules"));
        run(QStringLiteral("RELEASE jet_stored_rules"));
    }
}

}  // namespace platform::db
