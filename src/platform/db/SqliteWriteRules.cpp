#include "platform/db/SqliteDriver.h"

#include "platform/db/AdoTypes.h"
#include "platform/db/SqliteNames.h"
#include "platform/runtime/ErrorState.h"

#include <sqlite3.h>

namespace platform::db {

using namespace sqlitenames;

// Columns keep values as Jet keeps them whatever this program writes (an UPDATE computing
// Precio * 1.21, a date written as '15/01/2024'): triggers normalise money, dates and yes/no after
// each write. They call functions only this program registers, so they are TEMP triggers of this
// connection and never stored in the file, which any other SQLite client then reads and writes.
// An update looks only at the columns whose value it changed: a value left as it was is already kept
// as Jet keeps it, and comparing it with the old one costs far less than a call.
void SqliteDriver::writeRules(const QString &table) {
    m_ruled.insert(table);
    QStringList columns, inserted, changed, normalising;
    for (const TableColumn &c : tableColumns(table)) {
        const char *rule = c.adoType == AdoType::Currency  ? "jet_round_money"
                           : c.adoType == AdoType::Date    ? "jet_store_date"
                           : c.adoType == AdoType::Boolean ? "jet_store_bit"
                                                           : nullptr;
        if (!rule) continue;
        const QString column = quoteName(c.name);
        columns << column;
        inserted << QStringLiteral("NEW.%1 IS NOT %2(NEW.%1)").arg(column, QLatin1String(rule));
        changed << QStringLiteral("(NEW.%1 IS NOT OLD.%1 AND %2)").arg(column, inserted.last());
        normalising << QStringLiteral("%1 = %2(%1)").arg(column, QLatin1String(rule));
    }
    const auto [schema, name] = splitTable(table);
    const QString insertTrigger = quoteName("jet_values_" + schema + '_' + name + "_insert");
    const QString updateTrigger = quoteName("jet_values_" + schema + '_' + name + "_update");
    run("DROP TRIGGER IF EXISTS temp." + insertTrigger);
    run("DROP TRIGGER IF EXISTS temp." + updateTrigger);
    if (columns.isEmpty()) return;
    // A trigger's UPDATE names its table without the file, and a TEMP one looks for it in the
    // main file first: a table of an attached file that the main file also has is left as written.
    if (schema != QLatin1String("main") &&
        sqlite3_table_column_metadata(m_db, "main", name.toUtf8().constData(), nullptr, nullptr, nullptr,
                                      nullptr, nullptr, nullptr) == SQLITE_OK)
        return;
    const auto body = [&](const QStringList &conditions) {
        return QStringLiteral(" ON %1.%2 WHEN %3 BEGIN UPDATE %2 SET %4 WHERE rowid = NEW.rowid; END")
            .arg(schema, quoteName(name), conditions.join(" OR "), normalising.join(", "));
    };
    run("CREATE TEMP TRIGGER " + insertTrigger + " AFTER INSERT" + body(inserted));
    run("CREATE TEMP TRIGGER " + updateTrigger + " AFTER UPDATE OF " + columns.join(", ") + body(changed));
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
