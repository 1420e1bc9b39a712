// The cost of the Jet dialect layer over raw SQLite (the goal: 10,000 Jet inserts within 3x of
// raw prepared ones, also after 200 statements run once; lookups and updates by key against one
// raw prepared statement), of the MySQL mode over single prepared INSERTs sent through the ODBC
// library (within 2x), and of reading a large recordset.
#include "data/basMySQL.h"
#include "platform/db/Connection.h"
#include "platform/db/DriverFactory.h"
#include "platform/db/Recordset.h"
#include "platform/db/jet/JetDialect.h"
#include "platform/db/mysql/MySqlFunctions.h"

#include <benchmark/benchmark.h>
#include <sql.h>
#include <sqlext.h>
#include <sqlite3.h>
#include <QTemporaryDir>
#include <cmath>

using namespace platform::db;

namespace {

// Insert benchmarks run this many statements per iteration and pass the same constant to
// SetItemsProcessed, so changing it keeps the items-per-second figures comparable.
constexpr int kInserts = 10000;
constexpr int kRows = 100000;
// Written in Jet's types: Scratch executes it as it stands, while MySqlScratch passes it through
// ConvertirSQL first. Its column order matters, because several INSERTs below name no columns.
const char *kCreate =
    "CREATE TABLE Movimientos (Id LONG PRIMARY KEY, Detalle TEXT(50), Importe CURRENCY, Fecha DATETIME)";

// Member order matters: `path` is built from `dir`, and `connection`, declared last, is destroyed
// first, before the temporary directory is removed.
struct Scratch {
    QTemporaryDir dir;
    QString path = dir.filePath("SS.mdb");
    Connection connection;
    Scratch() {
        createJetDatabase(path);
        connection.open(platform::db::jetConnectionText(path));
        connection.execute(kCreate);
    }
};

// `arg` replaces every %1, so i = 7 gives Id 7, 'Detalle [7] & otro' and CCur('7,25'). The decimal
// comma and DateValue need translating, while the brackets and ampersand are plain text inside the
// quotes and must come through unchanged.
QString jetInsert(int i) {
    return QStringLiteral(
               "INSERT INTO Movimientos (Id, Detalle, Importe, Fecha) VALUES (%1, 'Detalle [%1] & otro', "
               "CCur('%1,25'), DateValue('01/02/2024'))")
        .arg(i);
}

// Same row as jetInsert with a plain number and a date literal instead of function calls. Jet
// reads #02/01/2024# month first, so it is 1 February, the date the raw inserts store.
QString jetDateInsert(int i) {
    return QStringLiteral(
               "INSERT INTO Movimientos (Id, Detalle, Importe, Fecha) VALUES (%1, 'Detalle [%1] & otro', "
               "%1.25, #02/01/2024#)")
        .arg(i);
}

// Statements run once each, as a session runs its lookups, before the inserts are timed.
void runOneOffStatements(Connection &connection) {
    // The ids run from -1 to -200, so no row matches and the table stays as it was; what counts is
    // that 200 different statement texts have gone through the connection.
    for (int i = 0; i < 200; ++i)
        connection.execute(QStringLiteral("UPDATE Movimientos SET Detalle = 'x' WHERE Id = %1").arg(-1 - i));
}

// `statement` turns a row number into SQL text. It is called inside the timed loop, so building
// the text is part of the measured cost.
template <typename Statement>
void jetInserts(benchmark::State &state, Statement statement, bool oneOffsFirst) {
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration needs a new database because the ids restart at 0 and would collide with
        // the primary key. Creating it and running the one-off statements happen while the clock
        // is paused.
        Scratch s;
        if (oneOffsFirst) runOneOffStatements(s.connection);
        state.ResumeTiming();
        // A single transaction around all the rows keeps a commit per row out of the figure.
        s.connection.beginTrans();
        for (int i = 0; i < kInserts; ++i) s.connection.execute(statement(i));
        s.connection.commitTrans();
    }
    state.SetItemsProcessed(state.iterations() * kInserts);
}

void JetInsertsThroughConnection(benchmark::State &state) {
    jetInserts(state, jetInsert, false);
}
BENCHMARK(JetInsertsThroughConnection)->Unit(benchmark::kMillisecond);

void JetInsertsAfterOneOffStatements(benchmark::State &state) {
    jetInserts(state, jetInsert, true);
}
BENCHMARK(JetInsertsAfterOneOffStatements)->Unit(benchmark::kMillisecond);

void JetInsertsWithDateLiterals(benchmark::State &state) {
    // Argument 1 runs the one-off statements first; argument 0 starts the inserts on a connection
    // that has only created the table.
    jetInserts(state, jetDateInsert, state.range(0) == 1);
}
BENCHMARK(JetInsertsWithDateLiterals)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The rewrite alone, every statement new to the cache.
void JetRewriteOnly(benchmark::State &state) {
    // No database is opened here. The time covers building each text with jetInsert as well as
    // rewriting it, and DoNotOptimize keeps the unused result from being discarded.
    for (auto _ : state)
        for (int i = 0; i < kInserts; ++i) benchmark::DoNotOptimize(jet::rewrite(jetInsert(i)));
    state.SetItemsProcessed(state.iterations() * kInserts);
}
BENCHMARK(JetRewriteOnly)->Unit(benchmark::kMillisecond);

// Times `body` on a fresh raw SQLite file holding the table, inside one transaction.
template <typename Body>
void rawInserts(benchmark::State &state, Body body) {
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        sqlite3 *db = nullptr;
        // The temporary QByteArray lives until the end of the full expression, so the path pointer
        // stays valid for the whole call.
        sqlite3_open(dir.filePath("raw.db").toUtf8().constData(), &db);
        // With WAL and synchronous=NORMAL SQLite does not sync the log at each commit. INTEGER
        // PRIMARY KEY makes Id the rowid itself, so no separate index is maintained for it.
        sqlite3_exec(
            db,
            "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; CREATE TABLE Movimientos (Id INTEGER "
            "PRIMARY KEY, Detalle VARCHAR(50) COLLATE NOCASE, Importe CURRENCY, Fecha DATETIME)",
            nullptr, nullptr, nullptr);
        state.ResumeTiming();
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        // `body` receives the open handle inside the transaction and must finalize whatever it
        // prepares, since sqlite3_close refuses to close a connection that still has live
        // statements.
        body(db);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        // Closing the last connection to a WAL database also checkpoints the log, so the clock is
        // paused around it.
        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kInserts);
}

// SQLite parsing one statement per row, values inlined: the floor for inlined SQL.
void RawSqliteInlinedInserts(benchmark::State &state) {
    rawInserts(state, [](sqlite3 *db) {
        for (int i = 0; i < kInserts; ++i) {
            const QByteArray sql = QStringLiteral(
                                       "INSERT INTO Movimientos (Id, Detalle, Importe, Fecha) VALUES (%1, "
                                       "'Detalle [%1] & otro', %1.25, '2024-02-01 00:00:00')")
                                       .arg(i)
                                       .toUtf8();
            // sqlite3_exec compiles, runs and finalizes the text each time, so every row pays for
            // parsing. The values are already in SQLite's form, 7.25 and an ISO date for i = 7, so
            // nothing is rewritten.
            sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
        }
    });
}
BENCHMARK(RawSqliteInlinedInserts)->Unit(benchmark::kMillisecond);

void RawSqlitePreparedInserts(benchmark::State &state) {
    rawInserts(state, [](sqlite3 *db) {
        sqlite3_stmt *st = nullptr;
        // Without a column list the four parameters follow the table's order: Id, Detalle,
        // Importe, Fecha.
        sqlite3_prepare_v2(db, "INSERT INTO Movimientos VALUES (?, ?, ?, ?)", -1, &st, nullptr);
        for (int i = 0; i < kInserts; ++i) {
            const QByteArray detalle = QStringLiteral("Detalle [%1] & otro").arg(i).toUtf8();
            sqlite3_bind_int(st, 1, i);
            // SQLITE_TRANSIENT makes SQLite copy the text, because `detalle` dies at the end of
            // each pass while the binding outlives sqlite3_reset. The date below is a literal that
            // outlives the statement, so SQLITE_STATIC avoids the copy.
            sqlite3_bind_text(st, 2, detalle.constData(), int(detalle.size()), SQLITE_TRANSIENT);
            sqlite3_bind_double(st, 3, i + 0.25);
            sqlite3_bind_text(st, 4, "2024-02-01 00:00:00", -1, SQLITE_STATIC);
            sqlite3_step(st);
            // A stepped statement must be reset before its parameters can be bound again; without
            // this the next row's binds would be rejected.
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
    });
}
BENCHMARK(RawSqlitePreparedInserts)->Unit(benchmark::kMillisecond);

// A database of its own on the MySQL test server (TRAMVALE_TEST_DSN), with an empty table.
class MySqlScratch {
public:
    // Callers check this before constructing the class, whose constructor connects at once.
    static bool available() { return !qEnvironmentVariableIsEmpty("TRAMVALE_TEST_DSN"); }
    MySqlScratch() {
        // The order is fixed: connect without naming a database, drop any left by an interrupted
        // run, create and select the new one, then install the functions and create the table in
        // it. The database name is constant, so only one instance may use a server at a time.
        connection.open(dsn() + ';');
        connection.execute("DROP DATABASE IF EXISTS bench_inserciones");
        connection.execute(
            "CREATE DATABASE bench_inserciones CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci");
        connection.execute("USE bench_inserciones");
        installMySqlFunctions(connection.driver());
        connection.execute(mySql(kCreate));
    }
    // The destructor body runs before `connection` is destroyed, so the session is still there to
    // drop the database.
    ~MySqlScratch() { connection.execute("DROP DATABASE IF EXISTS bench_inserciones"); }
    static QString dsn() { return QStringLiteral("DSN=") + qEnvironmentVariable("TRAMVALE_TEST_DSN"); }
    static QString mySql(const QString &jet) {
        QString text = jet;
        // ConvertirSQL is given a local copy, so the caller's Jet text is left alone.
        return basMySQL::ConvertirSQL(text, basMySQL::TipoBaseMySQL);
    }
    Connection connection;
};

// The program's MySQL mode: each Jet statement rewritten and sent with its values inlined.
void MySqlModeInserts(benchmark::State &state) {
    if (!MySqlScratch::available()) return state.SkipWithError("TRAMVALE_TEST_DSN no definido");
    MySqlScratch s;
    // The table is not recreated between iterations, so the ids keep counting: the second
    // iteration starts at 10,000 and no key repeats.
    int next = 0;
    for (auto _ : state) {
        s.connection.beginTrans();
        // Building the Jet text and converting it are both timed, as part of what this mode costs
        // per row.
        for (int i = 0; i < kInserts; ++i) s.connection.execute(MySqlScratch::mySql(jetInsert(next++)));
        s.connection.commitTrans();
    }
    state.SetItemsProcessed(state.iterations() * kInserts);
}
BENCHMARK(MySqlModeInserts)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same rows through the ODBC library alone: one prepared INSERT executed once per row.
void OdbcPreparedInserts(benchmark::State &state) {
    if (!MySqlScratch::available()) return state.SkipWithError("TRAMVALE_TEST_DSN no definido");
    // `s` creates the database and table that the separate ODBC connection below writes to, and
    // drops them when the function returns, after that connection has been closed.
    MySqlScratch s;
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    SQLHSTMT st = SQL_NULL_HSTMT;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    // ODBC requires the version to be set on the environment before a connection handle can be
    // allocated from it.
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
    // The USE issued by `s` affects only its own session, so this connection has to name the
    // database itself.
    const QByteArray text = (MySqlScratch::dsn() + ";DATABASE=bench_inserciones;").toUtf8();
    const SQLRETURN connected = SQLDriverConnect(dbc, nullptr, (SQLCHAR *)text.constData(), SQL_NTS, nullptr,
                                                 0, nullptr, SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(connected)) return state.SkipWithError("no se pudo conectar por ODBC");
    SQLAllocHandle(SQL_HANDLE_STMT, dbc, &st);
    SQLPrepare(st, (SQLCHAR *)"INSERT INTO Movimientos (Id, Detalle, Importe, Fecha) VALUES (?, ?, ?, ?)",
               SQL_NTS);
    // SQLBindParameter stores the addresses of these variables and SQLExecute reads them at each
    // call. The loop therefore only assigns new values, and the variables must outlive the
    // statement.
    SQLINTEGER id = 0;
    char detalle[64];
    // SQL_NTS tells the driver to find the length from the terminating zero, so it need not be
    // updated as the text changes.
    SQLLEN detalleLength = SQL_NTS;
    double importe = 0;
    char fecha[] = "2024-02-01 00:00:00";
    SQLLEN fechaLength = SQL_NTS;
    SQLBindParameter(st, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &id, 0, nullptr);
    SQLBindParameter(st, 2, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 50, 0, detalle, sizeof detalle,
                     &detalleLength);
    SQLBindParameter(st, 3, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0, &importe, 0, nullptr);
    // The date is sent as text, and its 19 characters are exactly the declared column size.
    SQLBindParameter(st, 4, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 19, 0, fecha, sizeof fecha,
                     &fechaLength);
    // Ids advance across iterations because the rows stay in the table. At this size 'Detalle
    // [1000000] & otro' takes 24 characters, well within both the buffer and the 50-character
    // column.
    int next = 1000000;
    for (auto _ : state) {
        // Autocommit is turned off so the rows form one transaction, which SQLEndTran commits
        // before autocommit is restored.
        SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0);
        for (int i = 0; i < kInserts; ++i, ++next) {
            id = next;
            std::snprintf(detalle, sizeof detalle, "Detalle [%d] & otro", next);
            importe = next + 0.25;
            if (!SQL_SUCCEEDED(SQLExecute(st))) state.SkipWithError("falló un INSERT preparado");
        }
        SQLEndTran(SQL_HANDLE_DBC, dbc, SQL_COMMIT);
        SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
    }
    // Handles are released from the inside out: the statement, the connection after disconnecting,
    // and last the environment, which cannot be freed while it still owns a connection.
    SQLFreeHandle(SQL_HANDLE_STMT, st);
    SQLDisconnect(dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    state.SetItemsProcessed(state.iterations() * kInserts);
}
BENCHMARK(OdbcPreparedInserts)->Unit(benchmark::kMillisecond)->Iterations(3);

// Lookups and updates by key with their values written in, as the writer sends them: 10,000 of
// each kind through the connection, against the same through one raw prepared sqlite3 statement.
constexpr int kKeyed = 10000;

QString keyedStatement(bool update, int i) {
    // 7919 shares no factor with 10,000, so i from 0 to 9,999 visits every id exactly once in
    // scattered order: 0, 7919, 5838 and so on. The largest product, about 79 million, fits an
    // int. Changing kKeyed to a multiple of 7919 would break this.
    const int id = (i * 7919) % kKeyed;
    if (update)
        return QStringLiteral(
                   "UPDATE Movimientos SET Detalle = 'Cambio ñ %1', Importe = CCur('%1,5') WHERE Id = %2")
            .arg(i)
            .arg(id);
    return QStringLiteral("SELECT Detalle, Importe FROM Movimientos WHERE Id = %1 AND Fecha >= #01/01/2024#")
        .arg(id);
}

// Stores ids 0 to 9,999, exactly those keyedStatement produces, with a date that passes its
// filter, so each lookup finds one row.
void fillKeyed(Connection &connection) {
    connection.beginTrans();
    for (int i = 0; i < kKeyed; ++i)
        connection.execute(
            QStringLiteral("INSERT INTO Movimientos VALUES (%1, 'fila %1', %1.5, #01/02/2024#)").arg(i));
    connection.commitTrans();
}

void JetStatementsByKey(benchmark::State &state) {
    const bool update = state.range(0) == 1;
    // One database serves all iterations. Later update passes write the same values to the same
    // rows, so the table does not grow.
    Scratch s;
    fillKeyed(s.connection);
    for (auto _ : state) {
        s.connection.beginTrans();
        double total = 0;
        for (int i = 0; i < kKeyed; ++i) {
            if (update) {
                s.connection.execute(keyedStatement(true, i));
                continue;
            }
            Recordset rs;
            rs.open(keyedStatement(false, i), s.connection);
            // Field 1 is Importe, counting from zero. It is read without an end-of-data test
            // because every id looked up exists.
            total += rs.field(1).value().toDouble();
        }
        s.connection.commitTrans();
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kKeyed);
}
BENCHMARK(JetStatementsByKey)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The money rule the program's write triggers apply, for the raw statements.
void roundMoney(sqlite3_context *ctx, int, sqlite3_value **argv) {
    // Only floating-point values are rounded, to four decimals: 1.23456 becomes 12345.6, then
    // 12346, then 1.2346. Integers and NULL are returned unchanged.
    if (sqlite3_value_numeric_type(argv[0]) == SQLITE_FLOAT)
        sqlite3_result_double(ctx, std::round(sqlite3_value_double(argv[0]) * 10000) / 10000);
    else
        sqlite3_result_value(ctx, argv[0]);
}

// 0 lookups, 1 updates, 2 updates with a TEMP trigger shaped as the program's money rule.
void RawSqliteStatementsByKey(benchmark::State &state) {
    const bool update = state.range(0) >= 1;
    QTemporaryDir dir;
    sqlite3 *db = nullptr;
    sqlite3_open(dir.filePath("raw.db").toUtf8().constData(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; CREATE TABLE Movimientos (Id INTEGER "
                 "PRIMARY KEY, Detalle VARCHAR(50) COLLATE NOCASE, Importe CURRENCY, Fecha DATETIME)",
                 nullptr, nullptr, nullptr);
    if (state.range(0) == 2) {
        // The function must be registered before the UPDATE is prepared, because SQLite compiles
        // the trigger into that statement.
        sqlite3_create_function(db, "jet_round_money", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                roundMoney, nullptr, nullptr);
        // The WHEN clause lets the inner UPDATE run only if rounding changes the amount, and IS
        // NOT also handles NULL. The amounts here end in .5 and are already exact, so case 2
        // measures the check on each row and not a second write.
        sqlite3_exec(db,
                     "CREATE TEMP TRIGGER redondeo AFTER UPDATE OF Importe ON main.Movimientos WHEN "
                     "NEW.Importe IS NOT jet_round_money(NEW.Importe) BEGIN UPDATE Movimientos SET Importe = "
                     "jet_round_money(Importe) WHERE rowid = NEW.rowid; END",
                     nullptr, nullptr, nullptr);
    }
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *fill = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Movimientos VALUES (?, 'fila', ?, '2024-02-01 00:00:00')", -1, &fill,
                       nullptr);
    for (int i = 0; i < kKeyed; ++i) {
        sqlite3_bind_int(fill, 1, i);
        sqlite3_bind_double(fill, 2, i + 0.5);
        sqlite3_step(fill);
        sqlite3_reset(fill);
    }
    sqlite3_finalize(fill);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_stmt *st = nullptr;
    // Prepared once, outside the loop, so the timed part is only binding, stepping and resetting.
    // The parameter order differs between the two texts: the id comes third in the update and
    // first in the lookup.
    sqlite3_prepare_v2(db,
                       update ? "UPDATE Movimientos SET Detalle = ?, Importe = ? WHERE Id = ?"
                              : "SELECT Detalle, Importe FROM Movimientos WHERE Id = ? AND Fecha >= ?",
                       -1, &st, nullptr);
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        double total = 0;
        for (int i = 0; i < kKeyed; ++i) {
            // Same formula as keyedStatement; keep the two in step so that both benchmarks touch
            // the keys in the same order.
            const int id = (i * 7919) % kKeyed;
            if (update) {
                const QByteArray detalle = QStringLiteral("Cambio ñ %1").arg(i).toUtf8();
                sqlite3_bind_text(st, 1, detalle.constData(), int(detalle.size()), SQLITE_TRANSIENT);
                sqlite3_bind_double(st, 2, i + 0.5);
                sqlite3_bind_int(st, 3, id);
            } else {
                sqlite3_bind_int(st, 1, id);
                // Dates are stored as ISO text, so comparing them as text orders them by time.
                sqlite3_bind_text(st, 2, "2024-01-01 00:00:00", -1, SQLITE_STATIC);
            }
            while (sqlite3_step(st) == SQLITE_ROW) total += sqlite3_column_double(st, 1);
            // An UPDATE finishes on its first step, so the loop above reads a column only for
            // lookups. The reset frees the statement for the next binds.
            sqlite3_reset(st);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        benchmark::DoNotOptimize(total);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kKeyed);
}
BENCHMARK(RawSqliteStatementsByKey)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void OpenAndWalkLargeRecordset(benchmark::State &state) {
    // The table is filled before the timed loop; each iteration opens the recordset anew and walks
    // it to the end.
    Scratch s;
    s.connection.beginTrans();
    for (int i = 0; i < kRows; ++i)
        s.connection.execute(
            QStringLiteral("INSERT INTO Movimientos VALUES (%1, 'fila %1', %1.5, #01/02/2024#)").arg(i));
    s.connection.commitTrans();
    for (auto _ : state) {
        Recordset rs;
        rs.open("SELECT * FROM Movimientos", s.connection);
        double total = 0;
        while (!rs.EOF_()) {
            // Importe is fetched by position and Detalle by name, so both ways of reaching a field
            // are part of the cost.
            total += rs.field(2).value().toDouble();
            benchmark::DoNotOptimize(rs.field("Detalle").value());
            rs.moveNext();
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(OpenAndWalkLargeRecordset)->Unit(benchmark::kMillisecond);

// Reads of the sizes the writer makes on the server, through the driver: a hundred reads per
// iteration of `range(0)` rows of ten columns each (whole numbers, money, texts, dates and Nulls),
// the read's shape kept prepared as the writer's are.
void OdbcReadsOfSeveralRows(benchmark::State &state) {
    if (!MySqlScratch::available()) return state.SkipWithError("TRAMVALE_TEST_DSN no definido");
    MySqlScratch s;
    // Statements go straight to the driver, so they are already written in MySQL's dialect.
    Driver &driver = s.connection.driver();
    driver.execute(
        QStringLiteral("CREATE TABLE Lecturas (Id INT PRIMARY KEY, Cantidad INT, Importe DECIMAL(19,4), "
                       "Precio DECIMAL(19,4),"
                       " Detalle VARCHAR(50), Codigo VARCHAR(20), Fecha DATETIME, Alta DATE, Nota "
                       "VARCHAR(30), Tasa DOUBLE)"));
    const int rows = int(state.range(0));
    QStringList values;
    // Precio is NULL in every row and Nota in two of three: row 3 gets 'nota', rows 1 and 2 get
    // NULL.
    for (int i = 1; i <= rows; ++i)
        values << QStringLiteral(
                      "(%1, %2, %1.2575, NULL, 'Artículo %1 ñandú', 'C%1', '2024-02-01 10:20:30',"
                      " '2023-12-31', %3, 0.21)")
                      .arg(i)
                      .arg(i % 7)
                      .arg(i % 3 ? QStringLiteral("NULL") : QStringLiteral("'nota'"));
    driver.execute(QStringLiteral("INSERT INTO Lecturas VALUES ") + values.join(','));
    int cells = 0;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            // The condition alternates between Id > 0 and Id > 1, so the value changes while the
            // shape stays the same. With ten rows stored, the reads return ten and nine.
            const QueryResult r =
                driver.query(QStringLiteral("SELECT * FROM Lecturas WHERE Id > %1").arg(i % 2));
            cells += int(r.rows.size() * r.columns.size());
        }
    }
    benchmark::DoNotOptimize(cells);
    state.SetItemsProcessed(state.iterations() * 100 * rows);
}
BENCHMARK(OdbcReadsOfSeveralRows)->Arg(10)->Arg(300)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
