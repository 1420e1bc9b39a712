// The cost of the Jet dialect layer over raw SQLite, and of reading a large recordset.
#include "platform/db/Connection.h"
#include "platform/db/DriverFactory.h"
#include "platform/db/JetDialect.h"
#include "platform/db/Recordset.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <QTemporaryDir>

using namespace platform::db;

namespace {

constexpr int kInserts = 10000;
constexpr int kRows = 100000;
const char *kCreate =
    "CREATE TABLE Movimientos (Id LONG PRIMARY KEY, Detalle TEXT(50), Importe CURRENCY, Fecha DATETIME)";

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

QString jetInsert(int i) {
    return QStringLiteral(
               "INSERT INTO Movimientos (Id, Detalle, Importe, Fecha) VALUES (%1, 'Detalle [%1] & otro', "
               "CCur('%1,25'), DateValue('01/02/2024'))")
        .arg(i);
}

void JetInsertsThroughConnection(benchmark::State &state) {
    for (auto _ : state) {
        state.PauseTiming();
        Scratch s;
        state.ResumeTiming();
        s.connection.beginTrans();
        for (int i = 0; i < kInserts; ++i) s.connection.execute(jetInsert(i));
        s.connection.commitTrans();
    }
    state.SetItemsProcessed(state.iterations() * kInserts);
}
BENCHMARK(JetInsertsThroughConnection)->Unit(benchmark::kMillisecond);

// The rewrite alone, every statement new to the cache.
void JetRewriteOnly(benchmark::State &state) {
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
        sqlite3_open(dir.filePath("raw.db").toUtf8().constData(), &db);
        sqlite3_exec(
            db,
            "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; CREATE TABLE Movimientos (Id INTEGER "
            "PRIMARY KEY, Detalle VARCHAR(50) COLLATE NOCASE, Importe CURRENCY, Fecha DATETIME)",
            nullptr, nullptr, nullptr);
        state.ResumeTiming();
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        body(db);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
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
            sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
        }
    });
}
BENCHMARK(RawSqliteInlinedInserts)->Unit(benchmark::kMillisecond);

void RawSqlitePreparedInserts(benchmark::State &state) {
    rawInserts(state, [](sqlite3 *db) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO Movimientos VALUES (?, ?, ?, ?)", -1, &st, nullptr);
        for (int i = 0; i < kInserts; ++i) {
            const QByteArray detalle = QStringLiteral("Detalle [%1] & otro").arg(i).toUtf8();
            sqlite3_bind_int(st, 1, i);
            sqlite3_bind_text(st, 2, detalle.constData(), int(detalle.size()), SQLITE_TRANSIENT);
            sqlite3_bind_double(st, 3, i + 0.25);
            sqlite3_bind_text(st, 4, "2024-02-01 00:00:00", -1, SQLITE_STATIC);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
    });
}
BENCHMARK(RawSqlitePreparedInserts)->Unit(benchmark::kMillisecond);

void OpenAndWalkLargeRecordset(benchmark::State &state) {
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
            total += rs.field(2).value().toDouble();
            benchmark::DoNotOptimize(rs.field("Detalle").value());
            rs.moveNext();
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(OpenAndWalkLargeRecordset)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
