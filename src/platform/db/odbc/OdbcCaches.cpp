#include "platform/db/odbc/OdbcCaches.h"

#include "platform/db/mysql/MySqlInsertValues.h"
#include "platform/db/mysql/MySqlQueryValues.h"
#include "platform/db/odbc/OdbcStatement.h"
#include "platform/runtime/ErrorState.h"

namespace platform::db::odbc {

namespace {

// The limits. A run sends a few dozen shapes again and again among many texts that differ by
// their values; a family database has a few hundred tables.
constexpr qsizetype kInserts = 32, kSelects = 64, kTransactionWords = 4, kShapes = 128;
constexpr qsizetype kSeen = 512;  // texts seen once, of each cache of statements
constexpr qsizetype kSteady = 256, kSentForms = 256, kOpenings = 128;
// Texts of writes by table and edited columns: a run writes a few dozen, a day of editing more.
constexpr qsizetype kWriteTexts = 512;
constexpr qsizetype kTables = 512, kColumns = 2048, kStructures = 128;
// Long texts, rows written in bulk, are not kept as sent.
constexpr qsizetype kLongestSentForm = 4096;

}  // namespace

Caches::Caches()
    : inserts(kInserts, kSeen),
      selects(kSelects, kSeen),
      transactionWords(kTransactionWords, kSeen),
      shapes(kShapes, kSeen),
      writeTexts(kWriteTexts),
      insertShapes(&takeInsertValues, &insertValueAt, kOpenings),
      queryShapes(&takeQueryValues, &queryValueAt, kOpenings),
      autoIncrementColumns(kTables),
      returningInserts(kShapes),
      yesNoColumns(kColumns),
      m_steady(kSteady),
      m_unpreparable(kShapes),
      m_sentForms(kSentForms),
      m_structures(kStructures) {}

Caches::~Caches() = default;

void Caches::forgetAll() {
    inserts.clear();
    selects.clear();
    transactionWords.clear();
    shapes.clear();
    writeTexts.clear();
    insertShapes.clear();
    queryShapes.clear();
    autoIncrementColumns.clear();
    returningInserts.clear();
    yesNoColumns.clear();
    m_steady.clear();
    m_unpreparable.clear();
    m_sentForms.clear();
    m_structures.clear();
}

std::shared_ptr<const Caches::SentForm> Caches::sentForm(const QString &sql, bool bindValues) {
    if (const auto *found = m_sentForms.find(sql)) return *found;
    auto made = std::make_shared<SentForm>(SentForm{withFoldedCalls(sql), std::nullopt});
    if (bindValues) made->shaped = queryShapes.take(made->text);
    std::shared_ptr<const SentForm> form = std::move(made);
    if (sql.size() <= kLongestSentForm) m_sentForms.put(sql, form);
    return form;
}

Caches::KeptRun Caches::keptRun(StatementCache &cache, SQLHDBC connection, TextForm form,
                                const QString &shape, const std::vector<QVariant> &values,
                                qsizetype columns) {
    if (const SteadyValues::Settled *settled = m_steady.settle(shape, values, columns)) {
        try {
            return {cache.prepared(connection, form, settled->text), {values, settled->bound}, settled->text};
        } catch (const VbError &) {
            // The server takes the shape with every value bound: so it goes from now on.
            m_steady.refuse(shape);
        }
    }
    return {cache.prepared(connection, form, shape), values, shape};
}

Statement *Caches::keptShape(SQLHDBC connection, TextForm form, const QString &shape) {
    if (m_unpreparable.contains(shape)) return nullptr;
    // A shape met once may never come back: it goes as written, without a preparing of its own.
    if (!shapes.holds(shape) && !shapes.seen(shape)) return nullptr;
    try {
        return &shapes.prepared(connection, form, shape);
    } catch (const VbError &) {
        // The server may refuse a marker where the statement's own value stood: that text always
        // goes as written, and reports its own errors.
        m_unpreparable.put(shape, true);
        return nullptr;
    }
}

}  // namespace platform::db::odbc
