#pragma once

#include "platform/db/BoundedCache.h"
#include "platform/db/Driver.h"
#include "platform/db/mysql/MySqlKeptShapes.h"
#include "platform/db/odbc/OdbcParameter.h"
#include "platform/db/odbc/OdbcStatementCache.h"
#include "platform/db/odbc/OdbcSteadyValues.h"
#include "platform/db/odbc/OdbcWriteTexts.h"

#include <sql.h>
#include <QHash>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace platform::db::odbc {

// What one connection keeps to spare the server its parsing and the program round trips and
// scans, in one place under one rule:
// - each cache holds at most its limit, all given side by side in OdbcCaches.cpp; past it, the entry
//   least recently used goes (BoundedCache);
// - everything kept goes at once when the session ends or a statement changes a table or a
//   setting (forgetAll): a kept statement names its tables as they were when it was prepared,
//   under the session's settings then, and what was read about a table may have changed with it;
// - a statement that fails drops only what it ran from (the cache's forget), and the structures of
//   empty reads, which are never read again to be checked (afterFailure).
class Caches {
public:
    Caches();
    ~Caches();
    Caches(const Caches &) = delete;
    Caches &operator=(const Caches &) = delete;

    void forgetAll();
    void afterFailure() { m_structures.clear(); }

    // A statement other than an INSERT as it goes to the server: its folded calls written out, and
    // its values taken out when lookups, updates and deletes go bound. Both follow from the text
    // alone, read once for a text the program sends again (a setting, the same update of every
    // voucher).
    struct SentForm {
        QString text;
        std::optional<StatementValues> shaped;
    };
    // Shared with the forms kept: a text sent again is not copied with its values.
    std::shared_ptr<const SentForm> sentForm(const QString &sql, bool bindValues);

    // The statement of `cache` that runs `shape` with `values`: the shape's own, or the one with
    // the values that stayed the same written in (SteadyValues), and the values it binds. With
    // `columns`, the values are rows of that many.
    struct KeptRun {
        Statement &statement;
        BoundValues values;
        QString text;  // shared with the text given or kept, not copied
    };
    KeptRun keptRun(StatementCache &cache, SQLHDBC connection, TextForm form, const QString &shape,
                    const std::vector<QVariant> &values, qsizetype columns = 0);
    // The statement kept prepared for the shape of a statement whose values were taken out, or
    // none when the shape is new or the server cannot prepare it: the text then goes as written.
    Statement *keptShape(SQLHDBC connection, TextForm form, const QString &shape);

    // The columns of reads that can give no row ("WHERE 1=2"), which the program opens to add rows
    // to a table: the table's structure.
    struct Structure {
        QueryResult result;
        QHash<QString, int> names;  // made once: a wide table's names cost each open otherwise
    };
    const Structure *structure(const QString &sql) { return m_structures.find(sql); }
    void keepStructure(const QString &sql, Structure structure) {
        m_structures.put(sql, std::move(structure));
    }

    // INSERTs kept prepared by shape, and SELECTs whose very text came back.
    StatementCache inserts;
    StatementCache selects;
    // START TRANSACTION, COMMIT (with or without AND CHAIN) and ROLLBACK: a run sends them for every
    // voucher.
    StatementCache transactionWords;
    // Lookups, updates and deletes kept prepared by their shape.
    StatementCache shapes;
    WriteTexts writeTexts;
    // The shapes of INSERTs and of other statements whose values are taken out: a text is a kept
    // shape's again with other values, and the whole text is not scanned again.
    mysql::KeptShapes insertShapes;
    mysql::KeptShapes queryShapes;
    BoundedCache<QString, QString> autoIncrementColumns;  // by table name in small letters
    BoundedCache<QString, QString> returningInserts;      // the INSERT with RETURNING, by its shape
    BoundedCache<QString, bool> yesNoColumns;             // by "table.column" in small letters

private:
    SteadyValues m_steady;                       // of the shapes of `inserts` and `shapes`
    BoundedCache<QString, bool> m_unpreparable;  // shapes the server refused
    BoundedCache<QString, std::shared_ptr<const SentForm>> m_sentForms;  // by the text as written
    BoundedCache<QString, Structure> m_structures;
};

}  // namespace platform::db::odbc
