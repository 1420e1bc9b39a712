// What stays prepared on a connection: the statements it runs again, not the ones it ran once.
#include "JetFile.h"
#include "platform/db/SqliteDriver.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace platform::db;

namespace {

// The text of every statement still prepared on the connection.
QStringList prepared(Connection &connection) {
    sqlite3 *db = dynamic_cast<SqliteDriver &>(connection.driver()).handle();
    QStringList out;
    for (sqlite3_stmt *st = sqlite3_next_stmt(db, nullptr); st; st = sqlite3_next_stmt(db, st))
        out << QString::fromUtf8(sqlite3_sql(st));
    return out;
}

qsizetype inserts(const QStringList &statements) {
    return std::count_if(statements.begin(), statements.end(),
                         [](const QString &sql) { return sql.startsWith(QLatin1String("INSERT")); });
}

TEST(StatementCache, TheBusyStatementStaysPreparedAfterManyRunOnce) {
    dbtest::JetFile f;
    f.run({"CREATE TABLE T (Id LONG, Nota TEXT(20))"});
    for (int i = 0; i < 200; ++i) f.scalar(QStringLiteral("SELECT COUNT(*) + %1 FROM T").arg(i));
    for (int i = 0; i < 3; ++i) f.connection.execute(QStringLiteral("INSERT INTO T VALUES (%1, 'a')").arg(i));
    const QStringList kept = prepared(f.connection);
    EXPECT_EQ(inserts(kept), 1) << kept.join('\n').toStdString();
    EXPECT_LE(kept.size(), SqliteDriver::kStatementCacheSize);
    EXPECT_EQ(f.scalar("SELECT COUNT(*) FROM T"), QVariant(3));
}

// Dates, CCur and DateValue of texts are values of the row like any other: one statement for all.
TEST(StatementCache, InsertsWithDatesAndConvertedTextsShareOneStatement) {
    dbtest::JetFile f;
    f.run({"CREATE TABLE T (Id LONG, Alta DATETIME, Baja DATETIME, Monto CURRENCY)"});
    for (int i = 1; i <= 40; ++i)
        f.connection.execute(QStringLiteral("INSERT INTO T (Id, Alta, Baja, Monto) VALUES (%1, #01/%1/2024#, "
                                            "DateValue('%1/02/2024'), CCur('%1,5'))")
                                 .arg(i % 28 + 1));
    EXPECT_EQ(inserts(prepared(f.connection)), 1);
    EXPECT_EQ(f.scalar("SELECT COUNT(*) FROM T WHERE Day(Alta) = Id AND Day(Baja) = Id AND Monto = Id + 0.5"),
              QVariant(40));
}

}  // namespace
