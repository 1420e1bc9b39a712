#include "platform/db/sqlite/SqliteDriver.h"

#include "platform/db/ColumnValues.h"
#include "platform/db/DriverFactory.h"
#include "platform/db/ErrorCodes.h"
#include "platform/db/ErrorTranslation.h"
#include "platform/db/ValueRules.h"
#include "platform/db/jet/JetColumnTypes.h"
#include "platform/db/jet/JetFunctions.h"
#include "platform/db/sqlite/ExpressionColumnType.h"
#include "platform/db/sqlite/SqliteErrors.h"
#include "platform/db/sqlite/SqliteHandleSettings.h"
#include "platform/db/sqlite/SqliteNames.h"
#include "platform/db/sqlite/SqliteSharedFiles.h"
#include "platform/db/sqlite/SqliteWriteValues.h"
#include "platform/files/Paths.h"
#include "platform/files/WriteAccess.h"
#include "platform/runtime/ErrorState.h"
#include "platform/runtime/NullValue.h"
#include "platform/runtime/VariantType.h"

#include <sqlite3.h>
#include <QFileInfo>
#include <QVarLengthArray>
#include <array>

namespace platform::db {

using namespace sqlitenames;

namespace {

// Before the library's first use: SQLite then keeps no memory statistics, which nothing here
// reads and whose global mutex every allocation of every statement would take.
[[maybe_unused]] const bool kLibraryConfigured = (sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0), true);

// Throws the error of `rc` after closing `db`, whose message it reads first.
[[noreturn]] void closeAndRaise(sqlite3 *db, int rc) {
    try {
        SqliteErrors::raise(db, rc);
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
}

// A cell kept as SQLite gives it; its column's type makes the value when it is read. Read through
// the column's value: one look-up of the cell, not one per call.
void appendCell(RowStore &rows, sqlite3_stmt *st, int i) {
    sqlite3_value *v = sqlite3_column_value(st, i);
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            rows.appendInteger(sqlite3_value_int64(v));
            return;
        case SQLITE_FLOAT:
            rows.appendReal(sqlite3_value_double(v));
            return;
        case SQLITE_TEXT: {
            const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(v));
            rows.appendText(QByteArrayView(text, sqlite3_value_bytes(v)));
            return;
        }
        case SQLITE_BLOB: {
            const auto *bytes = static_cast<const char *>(sqlite3_value_blob(v));
            rows.appendBlob(QByteArrayView(bytes, sqlite3_value_bytes(v)));
            return;
        }
        default:
            rows.appendNull();
    }
}

// Opening or letting go of the savepoint of a nested level.
QString makeLevelStatement(bool release, int level) {
    return (release ? QStringLiteral("RELEASE jet_level_") : QStringLiteral("SAVEPOINT jet_level_")) +
           QString::number(level);
}

// The same for the first few levels, which every save opens and closes, made once.
QString levelStatement(bool release, int level) {
    constexpr int kKept = 4;
    static const auto kTexts = [] {
        std::array<std::array<QString, kKept>, 2> texts;
        for (int i = 0; i < kKept; ++i) {
            texts[0][size_t(i)] = makeLevelStatement(false, i);
            texts[1][size_t(i)] = makeLevelStatement(true, i);
        }
        return texts;
    }();
    if (level < 0 || level >= kKept) return makeLevelStatement(release, level);
    return kTexts[release ? 1 : 0][size_t(level)];
}

// Values are mostly short ASCII texts: narrowed on the stack and copied once, by SQLite.
void bindText(sqlite3_stmt *st, int index, QStringView text) {
    char ascii[256];
    if (text.size() <= qsizetype(sizeof ascii)) {
        qsizetype i = 0;
        for (; i < text.size() && text[i].unicode() < 0x80; ++i) ascii[i] = char(text[i].unicode());
        if (i == text.size()) {
            sqlite3_bind_text(st, index, ascii, int(i), SQLITE_TRANSIENT);
            return;
        }
    }
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(st, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void bind(sqlite3_stmt *st, int index, const QVariant &value) {
    if (isNullValue(value)) {
        sqlite3_bind_null(st, index);
        return;
    }
    switch (value.userType()) {
        case QMetaType::Bool:
            sqlite3_bind_int(st, index, value.toBool() ? -1 : 0);
            return;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UChar:
            sqlite3_bind_int64(st, index, value.toLongLong());
            return;
        case QMetaType::Double:
        case QMetaType::Float:
            sqlite3_bind_double(st, index, value.toDouble());
            return;
        case QMetaType::QDateTime:
        case QMetaType::QDate: {
            const QVariant stored = ColumnValues::storedValue(value, AdoType::Date);
            const QByteArray text = stored.toString().toUtf8();
            sqlite3_bind_text(st, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            return;
        }
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            sqlite3_bind_blob(st, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
            return;
        }
        case QMetaType::QString:
            bindText(st, index, *static_cast<const QString *>(value.constData()));
            return;
        default:
            bindText(st, index, value.toString());
    }
}

// Texts bound in place: SQLite reads them where they are until the statement is reset.
using BoundTexts = QVarLengthArray<char, 1024>;

// Every row a statement writes binds its texts: the ASCII ones (nearly all) are narrowed into
// `texts`, sized once, and not copied again. `at(i)` is the i-th of `count` values.
template <typename At>
void bindEach(sqlite3_stmt *st, size_t count, const At &at, BoundTexts &texts) {
    // A kept statement keeps its last values: one given fewer has the rest let go, as new.
    if (qsizetype(count) < sqlite3_bind_parameter_count(st)) sqlite3_clear_bindings(st);
    const auto textOf = [](const QVariant &v) -> const QString * {
        return typeIdOf(v) == QMetaType::QString && !isNullValue(v)
                   ? static_cast<const QString *>(v.constData())
                   : nullptr;
    };
    qsizetype total = 0;
    for (size_t i = 0; i < count; ++i)
        if (const QString *text = textOf(at(i))) total += text->size();
    texts.resize(total);
    qsizetype used = 0;
    for (size_t i = 0; i < count; ++i) {
        const QVariant &v = at(i);
        // Numbers, nearly all the rest, read in place.
        const int kind = typeIdOf(v);
        if ((kind == QMetaType::Int || kind == QMetaType::LongLong || kind == QMetaType::Double) &&
            !isNullValue(v)) {
            if (kind == QMetaType::Int)
                sqlite3_bind_int64(st, int(i + 1), *static_cast<const int *>(v.constData()));
            else if (kind == QMetaType::LongLong)
                sqlite3_bind_int64(st, int(i + 1), *static_cast<const qlonglong *>(v.constData()));
            else
                sqlite3_bind_double(st, int(i + 1), *static_cast<const double *>(v.constData()));
            continue;
        }
        const QString *text = textOf(v);
        if (!text) {
            bind(st, int(i + 1), v);
            continue;
        }
        char *out = texts.data() + used;
        const auto *in = reinterpret_cast<const char16_t *>(text->constData());
        const qsizetype size = text->size();
        qsizetype n = 0;
        for (; n < size && in[n] < 0x80; ++n) out[n] = char(in[n]);
        if (n < size) {
            bindText(st, int(i + 1), *text);
            continue;
        }
        sqlite3_bind_text(st, int(i + 1), out, int(n), SQLITE_STATIC);
        used += n;
    }
}

void bindParams(sqlite3_stmt *st, const std::vector<QVariant> &params, BoundTexts &texts) {
    bindEach(
        st, params.size(), [&](size_t i) -> const QVariant & { return params[i]; }, texts);
}

}  // namespace

void SqliteDriver::bindPlanValues(sqlite3_stmt *st, const std::vector<QVariant> &params, BoundTexts &texts) {
    bindParams(st, params, texts);
}

void SqliteDriver::appendResultCell(RowStore &rows, sqlite3_stmt *st, int column) {
    appendCell(rows, st, column);
}

SqliteDriver::SqliteDriver(const QString &path, Durability durability) : m_durability(durability) {
    const QFileInfo file(path);
    if (!file.exists() || file.isDir())
        throw VbError(ErrorCode::ProviderFailure,
                      QStringLiteral("No se pudo encontrar el archivo '%1'.").arg(path));
    // An empty file is no database for Jet, although SQLite would take it as a new one.
    if (file.size() == 0)
        throw VbError(ErrorCode::NotADatabase,
                      QStringLiteral("No se reconoce el formato de la base de datos."));
    // A connection is used by one thread at a time (each thread that writes opens its own): no
    // mutex taken around every step and every column read.
    // A file this user may not write is read as it stands, and each write says which file refused.
    const bool writable = WriteAccess::firstRefusal(jetFilesToWrite(file.absoluteFilePath())).path.isEmpty();
    SqliteSharedFiles::install();
    const int rc = sqlite3_open_v2(
        path.toUtf8().constData(), &m_db,
        (writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3 *failed = std::exchange(m_db, nullptr);
        closeAndRaise(failed, rc);
    }
    sqlite3_extended_result_codes(m_db, 1);
    // Before any statement: every one is then compiled while watched.
    m_changes.watch(m_db);
    // As in Jet, a name that matches no column is an error, never a text.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DML, 0, static_cast<int *>(nullptr));
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DDL, 0, static_cast<int *>(nullptr));
    waitForLocks(m_db);
    registerJetFunctions(m_db);
    try {
        run(QStringLiteral("PRAGMA journal_mode=WAL"));
        run(durabilityPragma(m_durability));
        // Recordsets read whole tables and sort them: a cache that holds them and sorts kept in
        // memory spare the reads and temporary files of SQLite's small defaults.
        run(QStringLiteral("PRAGMA cache_size=-65536"));
        run(QStringLiteral("PRAGMA temp_store=MEMORY"));
        dropStoredRules(QStringLiteral("main"));
    } catch (...) {
        close();
        throw;
    }
}

SqliteDriver::~SqliteDriver() {
    close();
}

void SqliteDriver::close() {
    m_statements.clear();
    m_plans.clear();
    forgetSchema();
    m_attached.clear();
    if (m_db) sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_transactionDepth = 0;
}

void SqliteDriver::setBusyTimeout(int milliseconds) {
    requireOpen();
    waitForLocks(m_db, milliseconds);
}

void SqliteDriver::requireOpen() const {
    if (!m_db) throw VbError(ErrorCode::ObjectClosed, QString::fromUtf8(ErrorCode::ObjectClosedText));
    BoundedWait::refuseWhileServing();
}

bool SqliteDriver::undoneByEngine() const {
    return m_transactionDepth > 0 && sqlite3_get_autocommit(m_db);
}

void SqliteDriver::refuseAfterUndone() const {
    requireOpen();
    if (undoneByEngine()) throw ErrorTranslation::transactionUndone();
}

sqlite3_stmt *SqliteDriver::prepare(const QString &sql, SqliteWrites &writes) {
    requireOpen();
    if (sqlite3_stmt *kept = m_statements.take(sql, &writes)) return kept;
    // A statement made again may read otherwise than the one whose columns were kept.
    m_resultColumns.remove(sql);
    sqlite3_stmt *st = nullptr;
    const QByteArray text = sql.toUtf8();
    const char *tail = nullptr;
    int rc;
    {
        const SqliteChangeStamps::Following compiling(m_changes, writes,
                                                      SqliteChangeStamps::Phase::Compiling);
        rc = sqlite3_prepare_v3(m_db, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &st,
                                &tail);
    }
    if (rc != SQLITE_OK) SqliteErrors::raise(m_db, rc);
    // One statement per call, as Jet: a second one is never run silently.
    if (tail && !QByteArray(tail).trimmed().isEmpty()) {
        sqlite3_finalize(st);
        throw VbError(ErrorCode::CannotPrepare,
                      QStringLiteral("Se encontraron caracteres después del final de la instrucción SQL."));
    }
    if (!st) throw VbError(ErrorCode::CannotPrepare, QStringLiteral("La instrucción SQL está vacía."));
    return st;
}

void SqliteDriver::release(sqlite3_stmt *st, const QString &sql, SqliteWrites writes) {
    // Its values stay bound: the next run binds them all again (bindParams), so letting them go
    // here would cost a pass over every one for nothing.
    sqlite3_reset(st);
    if (!m_db) {
        sqlite3_finalize(st);
        return;
    }
    m_statements.keep(sql, st, std::move(writes));
}

int SqliteDriver::Statement::step() {
    const SqliteChangeStamps::Following running(driver.m_changes, writes, SqliteChangeStamps::Phase::Running);
    return sqlite3_step(st);
}

long SqliteDriver::run(const QString &sql, const std::vector<QVariant> &params) {
    BoundTexts texts;
    Statement s(*this, sql);
    bindParams(s.st, params, texts);
    return runBound(s);
}

long SqliteDriver::run(const QString &sql, const SqliteWriteValues &values) {
    BoundTexts texts;
    Statement s(*this, sql);
    bindEach(
        s.st, values.size(), [&](size_t i) -> const QVariant & { return values[i]; }, texts);
    return runBound(s);
}

long SqliteDriver::runBound(Statement &s) {
    const sqlite3_int64 before = sqlite3_total_changes64(m_db);
    int rc;
    while ((rc = s.step()) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) SqliteErrors::raise(m_db, rc);
    // The rows the statement itself changed, as Jet counts them: not those the triggers that keep
    // values in Jet's forms change again. A statement that changed none leaves the count of the
    // one before, which is not its own.
    if (sqlite3_total_changes64(m_db) == before) return 0;
    return long(sqlite3_changes64(m_db));
}

void SqliteDriver::attach(const QStringList &files) {
    for (const QString &file : files) {
        const QString alias = jet::attachmentAlias(file);
        if (m_attached.contains(alias)) continue;
        const QString path = Paths::resolve(file);
        const QFileInfo info(path);
        if (!info.exists())
            throw VbError(ErrorCode::ProviderFailure,
                          QStringLiteral("No se pudo encontrar el archivo '%1'.").arg(file));
        if (info.size() == 0)
            throw VbError(ErrorCode::NotADatabase,
                          QStringLiteral("No se reconoce el formato de la base de datos."));
        run(QStringLiteral("ATTACH DATABASE ?1 AS ") + alias, {path});
        m_attached.insert(alias);
        run(QStringLiteral("PRAGMA %1.journal_mode=WAL").arg(alias));
        run(durabilityPragma(m_durability, alias));
        dropStoredRules(alias);
    }
}

void SqliteDriver::detachAll() {
    if (m_attached.isEmpty()) return;
    // A file a read still steps through stays attached, as it always did.
    for (sqlite3_stmt *st = sqlite3_next_stmt(m_db, nullptr); st; st = sqlite3_next_stmt(m_db, st))
        if (sqlite3_stmt_busy(st)) return;
    // The cached statements name the attached files too.
    m_statements.clear();
    for (const QString &alias : QStringList(m_attached.begin(), m_attached.end()))
        run(QStringLiteral("DETACH DATABASE ") + alias);
    m_attached.clear();
    forgetSchema();
}

void SqliteDriver::forgetSchema() {
    m_tables.clear();
    m_tablesAsNamed.clear();
    m_writeShapes.clear();
    m_recentShapes = {};
    m_resultColumns.clear();
    m_ruled.clear();
    m_keptWrites.clear();
}

long SqliteDriver::execute(const QString &sql) {
    refuseAfterUndone();
    const LockWait::Statement waits;
    const jet::Plan p = m_plans.plan(sql);
    attach(p.attachments);
    long changed = 0;
    switch (p.kind) {
        case jet::Plan::Kind::Plain:
            changed = run(keptWrite(p.writtenTable, p.sql), p.params);
            break;
        case jet::Plan::Kind::SelectInto:
            changed = runSelectInto(p);
            break;
        case jet::Plan::Kind::InsertSelectByName:
            changed = runInsertByName(p);
            break;
    }
    if (p.changesSchema) forgetSchema();
    return changed;
}

long SqliteDriver::runSelectInto(const jet::Plan &p) {
    QStringList columns;
    {
        Statement s(*this, p.sql);
        for (int i = 0; i < sqlite3_column_count(s.st); ++i) {
            const QString name = QString::fromUtf8(sqlite3_column_name(s.st, i));
            QString decl = QString::fromUtf8(sqlite3_column_decltype(s.st, i));
            const auto type = JetColumnTypes::fromDeclaration(decl);
            if (type && (type->adoType == AdoType::VarWChar || type->adoType == AdoType::LongVarWChar))
                decl += QStringLiteral(" COLLATE NOCASE");
            columns << (quoteName(name) + (decl.isEmpty() ? QString() : ' ' + decl));
        }
    }
    // Atomic like a Jet statement: a failure in the middle leaves no half-made table.
    run(QStringLiteral("SAVEPOINT jet_select_into"));
    try {
        run(QStringLiteral("CREATE TABLE %1 (%2)")
                .arg(qualifiedName(p.target), columns.join(QStringLiteral(", "))));
        const long n = run(QStringLiteral("INSERT INTO %1 %2").arg(qualifiedName(p.target), p.sql));
        run(QStringLiteral("RELEASE jet_select_into"));
        return n;
    } catch (...) {
        run(QStringLiteral("ROLLBACK TO jet_select_into"));
        run(QStringLiteral("RELEASE jet_select_into"));
        throw;
    }
}

long SqliteDriver::runInsertByName(const jet::Plan &p) {
    const auto &target = tableColumns(p.target);
    QStringList names;
    {
        Statement s(*this, p.sql);
        for (int i = 0; i < sqlite3_column_count(s.st); ++i) {
            const QString name = QString::fromUtf8(sqlite3_column_name(s.st, i));
            const auto match = std::find_if(target.begin(), target.end(), [&](const TableColumn &c) {
                return c.name.compare(name, Qt::CaseInsensitive) == 0;
            });
            if (match == target.end())
                throw VbError(
                    ErrorCode::CannotPrepare,
                    QStringLiteral("La instrucción INSERT INTO contiene el siguiente nombre de campo "
                                   "desconocido: '%1'.")
                        .arg(name));
            names << quoteName(match->name);
        }
    }
    return run(keptWrite(
        p.target,
        QStringLiteral("INSERT INTO %1 (%2) %3").arg(qualifiedName(p.target), names.join(','), p.sql)));
}

StoredResult SqliteDriver::queryStored(const QString &sql) {
    refuseAfterUndone();
    const LockWait::Statement waits;
    const jet::Plan p = m_plans.plan(sql);
    if (p.kind != jet::Plan::Kind::Plain) {
        execute(sql);
        return {};
    }
    attach(p.attachments);
    StoredResult result;
    BoundTexts texts;
    Statement s(*this, keptWrite(p.writtenTable, p.sql));
    bindParams(s.st, p.params, texts);
    // Columns read after the first step: one made again for a schema another copy changed gives
    // its new columns then.
    int rc = s.step();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) SqliteErrors::raise(m_db, rc);
    const auto columns = resultColumns(s);
    const int n = int(columns->columns.size());
    result.columns = columns->columns;
    result.names = columns->names;
    result.rows.setColumnTypes(columns->types);
    for (; rc == SQLITE_ROW; rc = s.step()) {
        for (int i = 0; i < n; ++i) appendCell(result.rows, s.st, i);
        result.rows.endRow();
    }
    if (rc != SQLITE_DONE) SqliteErrors::raise(m_db, rc);
    for (size_t i = 0; i < size_t(n); ++i) {
        if (columns->declared[i]) continue;
        const auto type = expressionColumnType(result.rows, i, result.rows.size(), TextDates::MayBeDates);
        result.columns[i].adoType = type.adoType;
        result.columns[i].definedSize = type.definedSize;
        result.rows.setColumnType(i, type.adoType);
    }
    return result;
}

QueryResult SqliteDriver::query(const QString &sql) {
    StoredResult stored = queryStored(sql);
    return {std::move(stored.columns), stored.rows.toRows()};
}

void SqliteDriver::begin() {
    refuseAfterUndone();
    // IMMEDIATE takes the write lock of every attached file too: a file a statement read through IN
    // (the temporary database) would stay locked against its own connection for the whole
    // transaction. It is let go first and attached again by the next statement that reads it.
    if (m_transactionDepth == 0) detachAll();
    // IMMEDIATE takes the write lock at once, so two programs never deadlock on an upgrade.
    run(m_transactionDepth == 0 ? QStringLiteral("BEGIN IMMEDIATE")
                                : levelStatement(false, m_transactionDepth));
    ++m_transactionDepth;
}

void SqliteDriver::commit() {
    requireOpen();
    if (undoneByEngine()) {
        endUndoneLevel();
        throw ErrorTranslation::transactionUndone();
    }
    if (sqlite3_get_autocommit(m_db) || m_transactionDepth == 0) {
        m_transactionDepth = 0;
        throw VbError(ErrorCode::ProviderFailure, QStringLiteral("No hay ninguna transacción activa."));
    }
    run(m_transactionDepth == 1 ? QStringLiteral("COMMIT") : levelStatement(true, m_transactionDepth - 1));
    --m_transactionDepth;
}

void SqliteDriver::rollback() {
    requireOpen();
    if (undoneByEngine()) {
        endUndoneLevel();
        return;
    }
    if (sqlite3_get_autocommit(m_db) || m_transactionDepth == 0) {
        m_transactionDepth = 0;
        throw VbError(ErrorCode::ProviderFailure, QStringLiteral("No hay ninguna transacción activa."));
    }
    if (m_transactionDepth == 1) {
        run(QStringLiteral("ROLLBACK"));
    } else {
        const QString level = QStringLiteral("jet_level_%1").arg(m_transactionDepth - 1);
        run(QStringLiteral("ROLLBACK TO ") + level);
        run(QStringLiteral("RELEASE ") + level);
    }
    --m_transactionDepth;
    forgetSchema();
}

// SQLite ended the transaction itself (a full disk, a failed write) and took back what it made in
// it: each level the caller opened ends by its commit or rollback, and until the last the caller's
// statements are refused.
void SqliteDriver::endUndoneLevel() {
    --m_transactionDepth;
    forgetSchema();
}

// The caller's transaction, open until the caller ends it even when SQLite undid it before.
bool SqliteDriver::inTransaction() const {
    return m_db && (m_transactionDepth > 0 || !sqlite3_get_autocommit(m_db));
}

bool SqliteDriver::transactionOpen() {
    return m_db && !sqlite3_get_autocommit(m_db);
}

std::optional<std::uint64_t> SqliteDriver::changeStamp(const QStringList &tables) {
    // Another connection's commit to an attached file moves no data_version of the main one.
    if (!m_db || !m_attached.isEmpty()) return std::nullopt;
    Statement s(*this, QStringLiteral("PRAGMA data_version"));
    if (s.step() != SQLITE_ROW) return std::nullopt;
    return m_changes.stamp(tables, sqlite3_column_int64(s.st, 0));
}

QStringList SqliteDriver::primaryKey(const QString &table) {
    QStringList key;
    for (const TableColumn &c : tableColumns(table))
        if (c.key) key << c.name;
    if (!key.isEmpty()) return key;
    // A Jet "PrimaryKey" index is a unique index here.
    const auto [schema, name] = splitTable(table);
    QStringList uniqueIndexes;
    {
        Statement s(*this, QStringLiteral("PRAGMA %1.index_list(%2)").arg(schema, quoteName(name)));
        while (s.step() == SQLITE_ROW)
            if (sqlite3_column_int(s.st, 2)) uniqueIndexes << columnText(s.st, 1);
    }
    if (uniqueIndexes.isEmpty()) return key;
    Statement s(*this,
                QStringLiteral("PRAGMA %1.index_info(%2)").arg(schema, quoteName(uniqueIndexes.last())));
    while (s.step() == SQLITE_ROW) key << columnText(s.st, 2);
    return key;
}

namespace {

// The values of a write in the order its shape binds them: `values` through the columns' rules,
// `whereValues` after them.
void addWriteValues(SqliteWriteValues &bound, const std::vector<int> &types, const std::vector<char> &rules,
                    const std::vector<QVariant> &values, qsizetype count) {
    for (qsizetype i = 0; i < count; ++i) {
        const size_t at = bound.size();
        bound.add(values[size_t(i)], types[at], rules.empty() ? 0 : rules[size_t(i) % rules.size()]);
    }
}
void addWhereValues(SqliteWriteValues &bound, const std::vector<int> &types,
                    const std::vector<QVariant> &values, qsizetype count) {
    for (qsizetype i = 0; i < count; ++i) bound.add(values[size_t(i)], types[bound.size()], 0);
}

}  // namespace

QVariant SqliteDriver::insertRow(const QString &table, const QStringList &columns,
                                 const std::vector<QVariant> &values) {
    refuseAfterUndone();
    const auto shape = writeShape(WriteKind::Insert, table, columns, {});
    SqliteWriteValues bound(size_t(columns.size()));
    addWriteValues(bound, shape->types, shape->rules, values, columns.size());
    run(shape->sqlFor(bound.keptAsBound()), bound);
    if (!shape->counter) return QVariant();
    const qint64 id = sqlite3_last_insert_rowid(m_db);
    return id >= INT_MIN && id <= INT_MAX ? QVariant(int(id)) : QVariant(qlonglong(id));
}

template <typename At>
long SqliteDriver::insertEach(const QString &table, const QStringList &columns, size_t rows, const At &at) {
    refuseAfterUndone();
    const auto shape = writeShape(WriteKind::Insert, table, columns, {}, qsizetype(rows));
    // Each row's values bound where they stand: the rows of a statement are not copied.
    const size_t width = size_t(columns.size());
    SqliteWriteValues bound(rows * width);
    for (size_t r = 0; r < rows; ++r)
        for (size_t i = 0; i < width; ++i)
            bound.add(at(r, i), shape->types[i], shape->rules.empty() ? 0 : shape->rules[i]);
    run(shape->sqlFor(bound.keptAsBound()), bound);
    // One statement: every row went in or the failure was thrown.
    return long(rows);
}

long SqliteDriver::insertRows(const QString &table, const QStringList &columns,
                              const std::vector<std::vector<QVariant>> &rows) {
    if (rows.empty()) return 0;
    if (columns.isEmpty()) return Driver::insertRows(table, columns, rows);
    return insertEach(table, columns, rows.size(),
                      [&](size_t r, size_t c) -> const QVariant & { return rows[r][c]; });
}

long SqliteDriver::insertCells(const QString &table, const QStringList &columns,
                               std::span<const QVariant> cells) {
    if (cells.empty()) return 0;
    const size_t width = size_t(columns.size());
    if (width == 0 || cells.size() % width != 0) return Driver::insertCells(table, columns, cells);
    return insertEach(table, columns, cells.size() / width,
                      [&](size_t r, size_t c) -> const QVariant & { return cells[r * width + c]; });
}

long SqliteDriver::updateRows(const QString &table, const QStringList &columns,
                              const std::vector<QVariant> &values, const QStringList &whereColumns,
                              const std::vector<QVariant> &whereValues) {
    refuseAfterUndone();
    const auto shape = writeShape(WriteKind::Update, table, columns, whereColumns);
    SqliteWriteValues bound(size_t(columns.size() + whereColumns.size()));
    addWriteValues(bound, shape->types, shape->rules, values, columns.size());
    addWhereValues(bound, shape->types, whereValues, whereColumns.size());
    return run(shape->sqlFor(bound.keptAsBound()), bound);
}

long SqliteDriver::deleteRows(const QString &table, const QStringList &whereColumns,
                              const std::vector<QVariant> &whereValues) {
    refuseAfterUndone();
    const auto shape = writeShape(WriteKind::Delete, table, {}, whereColumns);
    SqliteWriteValues bound(size_t(whereColumns.size()));
    addWhereValues(bound, shape->types, whereValues, whereColumns.size());
    return run(shape->sql, bound);
}

std::unique_ptr<Driver> openSqliteDriver(const QString &path, Durability durability) {
    return std::make_unique<SqliteDriver>(path, durability);
}

namespace {

sqlite3 *openFile(const QString &path, int flags) {
    sqlite3 *db = nullptr;
    SqliteSharedFiles::install();
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) closeAndRaise(db, rc);
    return db;
}

void runOrThrow(sqlite3 *db, const char *sql) {
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) closeAndRaise(db, rc);
}

}  // namespace

void createJetDatabase(const QString &path) {
    sqlite3 *db = openFile(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // Writing the header makes the file a database at once (an empty file is not one).
    runOrThrow(db, "PRAGMA synchronous=FULL; PRAGMA journal_mode=WAL; PRAGMA application_id=1246057521;");
    sqlite3_close(db);
    WriteAccess::giveNewFileMode(path);
}

void copyJetDatabase(const QString &from, const QString &to) {
    copyJetFile(from, to, CopySource::Live, Paths::Publish::Replace);
}

}  // namespace platform::db
