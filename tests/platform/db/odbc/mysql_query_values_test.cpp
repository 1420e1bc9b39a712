// Lookups, updates and deletes with their values taken out and bound read and write exactly what
// the same statements sent with their values written in do.
#include "platform/db/mysql/MySqlQueryValues.h"
#include "platform/db/odbc/OdbcDriver.h"
#include "support/OdbcTestDatabase.h"
#include "support/VbErrorOf.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>
#include <QDateTime>

using namespace platform::db;
using testsupport::OdbcTestDatabase;
using testsupport::vbErrorNumberOf;

namespace {

// Wraps the number as a 64-bit qlonglong, so that an int literal in the tables below does not
// become a QVariant holding an int.
QVariant whole(qlonglong n) {
    return QVariant(n);
}

// A statement, and the text and values takeQueryValues makes of it.
struct Shaped {
    // The statement as a caller would write it, in UTF-8, since some of the texts hold letters
    // such as ñ.
    const char *sql;
    // The same text with a ? for each value taken; whatever is not taken must come back letter for
    // letter, spacing and case included.
    const char *statement;
    // One value for each ? of the statement, from left to right. For "a = 1 AND b = 'y'" that is
    // the number 1 and then the text y, without its quotes.
    std::vector<QVariant> values;
};

// Runs takeQueryValues alone, with no database, and compares both halves of its answer. Every
// message carries the SQL, because a failure is reported at a line of this helper and would not
// otherwise tell which case it was.
void expectTakenOut(const std::vector<Shaped> &cases) {
    for (const Shaped &c : cases) {
        const auto taken = takeQueryValues(QString::fromUtf8(c.sql));
        // An ASSERT, since the next lines dereference the optional. It leaves only this helper,
        // which must return void for that, and the cases after the failing one are then not tried.
        ASSERT_TRUE(taken) << c.sql;
        EXPECT_EQ(taken->statement, QString::fromUtf8(c.statement)) << c.sql;
        EXPECT_EQ(taken->values, c.values) << c.sql;
    }
}

TEST(MySqlQueryValues, ComparedAndAssignedValuesAreTakenOut) {
    // A sign stays in the text and only the digits are taken: -12.50 becomes -CAST(? AS
    // DECIMAL(65,2)) with the text "12.50" bound, the scale 2 coming from its two decimals. Whole
    // numbers are bound as numbers and need no cast. In C++ 'C:\\' is the SQL text 'C:\', whose
    // backslash is an ordinary character, so the quote after it ends the value. A literal that has
    // to stay does not stop the others of its statement from being taken.
    expectTakenOut({
        {"SELECT Nombre FROM T WHERE Id = 2 AND Nombre <> 'O''Brien'",
         "SELECT Nombre FROM T WHERE Id = ? AND Nombre <> ?",
         {whole(2), QVariant("O'Brien")}},
        {"select a from t where b=\"x\" or c>=-12.50;",
         "select a from t where b=? or c>=-CAST(? AS DECIMAL(65,2))",
         {QVariant("x"), QVariant("12.50")}},
        {"SELECT a FROM t WHERE f BETWEEN DATE'2024-01-31' AND TIMESTAMP'2024-02-01 10:20:30'",
         "SELECT a FROM t WHERE f BETWEEN ? AND ?",
         {QVariant(QDate(2024, 1, 31)), QVariant(QDateTime(QDate(2024, 2, 1), QTime(10, 20, 30), Qt::UTC))}},
        {"SELECT a FROM t WHERE Id IN (1, 3,5) AND NOT (c LIKE 'pe%')",
         "SELECT a FROM t WHERE Id IN (?, ?,?) AND NOT (c LIKE ?)",
         {whole(1), whole(3), whole(5), QVariant("pe%")}},
        // What shapes the result stays: the selected values, grouping, order, limits, a function's
        // arguments and a type's size.
        {"SELECT 'fijo', 2.5, Left(c, 1) FROM t WHERE Left(c, 2) = 'ab' GROUP BY 1 HAVING Count(*) > 1 "
         "ORDER BY 2 LIMIT 10",
         "SELECT 'fijo', 2.5, Left(c, 1) FROM t WHERE Left(c, 2) = ? GROUP BY 1 HAVING Count(*) > ? "
         "ORDER BY 2 LIMIT 10",
         {QVariant("ab"), whole(1)}},
        {"UPDATE t SET m = CAST('12.3400' AS DECIMAL(19,4)), n = n + 1, d = NOW() WHERE k = 'A' AND j = 7",
         "UPDATE t SET m = CAST(? AS DECIMAL(19,4)), n = n + ?, d = NOW() WHERE k = ? AND j = ?",
         {QVariant("12.3400"), whole(1), QVariant("A"), whole(7)}},
        {"DELETE FROM t WHERE x = 3 AND y IS NULL", "DELETE FROM t WHERE x = ? AND y IS NULL", {whole(3)}},
        {"SELECT a FROM t WHERE b IN (SELECT c FROM u WHERE d > 4 LIMIT 1) UNION SELECT 'z' FROM v WHERE w = "
         "'q'",
         "SELECT a FROM t WHERE b IN (SELECT c FROM u WHERE d > ? LIMIT 1) UNION SELECT 'z' FROM v WHERE w = "
         "?",
         {whole(4), QVariant("q")}},
        {"SELECT e.a FROM t1 e INNER JOIN t2 d ON d.k = e.k AND d.z = 0 WHERE e.x2 = 5 AND t1.`c 1` = '`'",
         "SELECT e.a FROM t1 e INNER JOIN t2 d ON d.k = e.k AND d.z = ? WHERE e.x2 = ? AND t1.`c 1` = ?",
         {whole(0), whole(5), QVariant("`")}},
        // A value the server would not read back the same once bound stays as written.
        {"SELECT a FROM t WHERE b = 1e5 OR b = 5. OR b = 007.5 OR b = 99999999999999999999 OR c = 2",
         "SELECT a FROM t WHERE b = 1e5 OR b = 5. OR b = 007.5 OR b = 99999999999999999999 OR c = ?",
         {whole(2)}},
        {"SELECT a FROM t WHERE d = DATE'2024-02-30' OR x = _utf8mb4'y' OR b = X'41' OR c = 'C:\\'",
         "SELECT a FROM t WHERE d = DATE'2024-02-30' OR x = _utf8mb4'y' OR b = X'41' OR c = ?",
         {QVariant("C:\\")}},
        {"SELECT a FROM t WHERE f > DATE_ADD(g, INTERVAL 3 DAY) AND h LIKE 'a!%' ESCAPE '!'",
         "SELECT a FROM t WHERE f > DATE_ADD(g, INTERVAL 3 DAY) AND h LIKE ? ESCAPE '!'",
         {QVariant("a!%")}},
        {"SELECT CASE WHEN a = 1 THEN 'x' END FROM t WHERE CASE WHEN b = 2 THEN 'y' ELSE 'z' END = c",
         "SELECT CASE WHEN a = 1 THEN 'x' END FROM t WHERE CASE WHEN b = ? THEN ? ELSE ? END = c",
         {whole(2), QVariant("y"), QVariant("z")}},
    });
}

// Keywords count whole and in any case; a longer name, a name with other letters glued on, and
// quoted or backquoted text that holds a keyword change nothing.
TEST(MySqlQueryValues, KeywordsAreWholeWordsInAnyCase) {
    // The expected values show which reading was made. In "CASE cAsT('5' AS SIGNED) WHEN 5" the
    // quoted 5 is bound as text and the bare one as a number. Fecha_IN(2, 3) keeps its numbers
    // because it is a call with arguments, while b iN(1,2) is a list of compared values and gives
    // up both. In the UPDATE with INTO_X, FROMage and xLIMIT all five numbers are taken, which
    // would fail if one of those names closed the SET clause.
    expectTakenOut({
        {"sElEcT a fRoM t wHeRe b = 1 aNd c BeTwEeN 2 AnD 3 oR d LiKe 'x%'",
         "sElEcT a fRoM t wHeRe b = ? aNd c BeTwEeN ? AnD ? oR d LiKe ?",
         {whole(1), whole(2), whole(3), QVariant("x%")}},
        {"update t set a = 1 where b = 'y'", "update t set a = ? where b = ?", {whole(1), QVariant("y")}},
        {"Delete From t Where x = 3 Xor y = 4", "Delete From t Where x = ? Xor y = ?", {whole(3), whole(4)}},
        // Longer names that begin or end with a keyword open no clause and join no value.
        {"SELECT SETTING + 1, WHEREAS * 2, ONE - 3 FROM t WHERE a = 4",
         "SELECT SETTING + 1, WHEREAS * 2, ONE - 3 FROM t WHERE a = ?",
         {whole(4)}},
        {"UPDATE t SET a = 1, INTO_X = 2, FROMage = 3, xLIMIT = 4 WHERE b = 5",
         "UPDATE t SET a = ?, INTO_X = ?, FROMage = ?, xLIMIT = ? WHERE b = ?",
         {whole(1), whole(2), whole(3), whole(4), whole(5)}},
        {"SELECT a FROM t WHERE b = Fecha_IN(2, 3) AND c = CASTING(4) AND d = 5",
         "SELECT a FROM t WHERE b = Fecha_IN(2, 3) AND c = CASTING(4) AND d = ?",
         {whole(5)}},
        {"SELECT a FROM t WHERE ORDERS = 1 AND GROUPS_ = 2 AND UNIONES = 3 AND ELSEWHERE = 4",
         "SELECT a FROM t WHERE ORDERS = ? AND GROUPS_ = ? AND UNIONES = ? AND ELSEWHERE = ?",
         {whole(1), whole(2), whole(3), whole(4)}},
        // Letters outside ASCII belong to the name.
        {"SELECT a FROM t WHERE Peña = 'ñ' AND Año = 4 ORDER BY CañON - 1, ÑSET - 2, ÓN - 3 LIMIT 4",
         "SELECT a FROM t WHERE Peña = ? AND Año = ? ORDER BY CañON - 1, ÑSET - 2, ÓN - 3 LIMIT 4",
         {QVariant("ñ"), whole(4)}},
        // Quoted values and backquoted names hold no keyword.
        {"SELECT `WHERE` + 1, 'WHERE x = 2' FROM t WHERE `SET` = 3 AND c = \"ON\" AND `b LIMIT` = 'AND'",
         "SELECT `WHERE` + 1, 'WHERE x = 2' FROM t WHERE `SET` = ? AND c = ? AND `b LIMIT` = ?",
         {whole(3), QVariant("ON"), QVariant("AND")}},
        // A keyword right before "(" or a quote.
        {"SELECT a FROM t WHERE b iN(1,2) AND CASE cAsT('5' AS SIGNED) WHEN 5 THEN 'a' END = 'a'",
         "SELECT a FROM t WHERE b iN(?,?) AND CASE cAsT(? AS SIGNED) WHEN ? THEN ? END = ?",
         {whole(1), whole(2), QVariant("5"), whole(5), QVariant("a"), QVariant("a")}},
        // A quote right after a word other than DATE or TIMESTAMP is read as that word's text.
        {"SELECT a FROM t WHERE(b = 1)AND(c = 2)OR'x' = d",
         "SELECT a FROM t WHERE(b = ?)AND(c = ?)OR'x' = d",
         {whole(1), whole(2)}},
        {"SELECT a FROM t WHERE f = date'2024-01-31' OR g = TimeStamp'2024-02-01 10:20:30'",
         "SELECT a FROM t WHERE f = ? OR g = ?",
         {QVariant(QDate(2024, 1, 31)), QVariant(QDateTime(QDate(2024, 2, 1), QTime(10, 20, 30), Qt::UTC))}},
        // A name that merely ends in DATE, and DATE apart from its quote, read no date.
        {"SELECT a FROM t WHERE f = UPDATE'2024-01-31' OR f = xDATE'2024-01-31' OR g = DATE '2024-01-31' "
         "OR h = 'z'",
         "SELECT a FROM t WHERE f = UPDATE'2024-01-31' OR f = xDATE'2024-01-31' OR g = DATE '2024-01-31' "
         "OR h = ?",
         {QVariant("z")}},
    });
}

// The answer is all or nothing: a statement that is refused gives an empty optional, even when it
// holds a value that could be taken, as "b = 1 -- nota" does.
TEST(MySqlQueryValues, OtherStatementsAreLeftAsWritten) {
    // The reasons differ: nothing to take, a ? already there that would upset the count of values,
    // a comment, a second statement after the semicolon, a quote or parenthesis left unbalanced,
    // or a first word other than SELECT, UPDATE or DELETE. A lone semicolon at the end is no
    // reason, as the tests above show.
    for (const char *sql : {
             "SELECT a FROM t WHERE b IS NULL",
             "SELECT 1, 'x' FROM t ORDER BY 2 LIMIT 3",
             "SELECT a FROM t WHERE b = ?",
             "SELECT a FROM t WHERE b = 1 -- nota",
             "SELECT a FROM t WHERE b = 1 # nota",
             "SELECT a FROM t WHERE b = /* c */ 1",
             "SELECT a FROM t WHERE b = 1; DELETE FROM t",
             "SELECTED a FROM t WHERE b = 1",
             "UPDATES t SET a = 1",
             "DELETEx FROM t WHERE b = 1",
             "Añadir SELECT a FROM t WHERE b = 1",
             "SELECT a FROM t WHERE b = 'abierto",
             "SELECT a FROM t WHERE (b = 1",
             "SELECT a FROM t WHERE b = 1)",
             "INSERT INTO t (a) VALUES (1)",
             "INSERT INTO t SELECT * FROM u WHERE a = 1",
             "CALL MaxNum(1, 'A', 'B', 1, 1, 1)",
             "SET @a = 1",
         })
        EXPECT_FALSE(takeQueryValues(QString::fromUtf8(sql))) << sql;
}

// Runs each statement by two routes and compares them: query and execute, which may take the
// values out and bind them, against queryBound and executeBound with no values, which send the
// text as written. T and D start out with the same rows, so a write can go to T by one route and
// to D by the other, and the tables can then be compared.
class MySqlBoundQueries : public ::testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp and keeps the test body from running, so db stays null and
        // nothing may call driver() in that case.
        if (!OdbcTestDatabase::available()) GTEST_SKIP() << "TRAMVALE_TEST_DSN is not set";
        db = std::make_unique<OdbcTestDatabase>();
        // Both tables are filled by the same loop; a row or column given to one alone would make
        // every comparison of T with D fail.
        for (const char *table : {"T", "D"}) {
            driver().execute(
                QStringLiteral("CREATE TABLE %1 (Id INT PRIMARY KEY, Nombre VARCHAR(12), "
                               "Importe DECIMAL(19,4), Cantidad DOUBLE, Fecha DATETIME, Dia DATE, "
                               "Codigo VARCHAR(10), N INT, Activo TINYINT(1))")
                    .arg(QLatin1String(table)));
            // The rows hold the values where the two routes could part: NULL beside empty text,
            // accented letters in both cases, the largest INT, 2147483647, and 0.3 as a DECIMAL
            // beside 0.30000000000000004 as a DOUBLE, which a binding with fewer digits would not
            // find again.
            for (const char *row : {
                     "1, 'Peña', 10.5, 1.5, '2024-01-02', '2024-01-02', 'A1', 5, 1",
                     "2, 'O''Brien', -3.25, 0.1, '2024-02-29 10:20:30', '2024-02-29', 'b2', -7, 0",
                     "3, 'Café €', 0, NULL, NULL, NULL, 'A1', 0, NULL",
                     "4, '', 1234.5678, 1e5, '2023-12-31', '2023-12-31', 'x', NULL, 1",
                     "5, NULL, 99999999.99, -0.5, '2024-01-02', '2024-01-02', 'ñandú', 2147483647, 0",
                     "6, 'peña', 0.3, 0.30000000000000004, '2024-03-01', '2024-03-01', '10', 10, 1",
                 })
                driver().executeBound(QStringLiteral("INSERT INTO %1 VALUES (%2)")
                                          .arg(QLatin1String(table), QLatin1String(row)),
                                      {});
        }
        // A second table for the subqueries and unions. With the rows below, "Valor > 4" selects
        // the Ids 1 and 6, and "Valor < 5" gives the single value 3.
        driver().execute(QStringLiteral("CREATE TABLE U (Id INT, Valor INT)"));
        driver().execute(QStringLiteral("INSERT INTO U VALUES (1, 9), (2, 3), (6, 6)"));
    }
    // Valid only once SetUp has made the database; it dereferences db without a check.
    OdbcDriver &driver() { return db->driver(); }
    // The statements the server has prepared for this session, this reading's own included.
    qlonglong prepares() {
        // The status row is a name and its value, so the count is in column 1. The counter belongs
        // to the session and other connections do not disturb it. This reading is itself prepared
        // and counts itself: in a difference of two readings the earlier one drops out and the
        // later one adds 1.
        return driver()
            .queryBound(QStringLiteral("SHOW SESSION STATUS LIKE 'Com_stmt_prepare'"), {})
            .rows.at(0)
            .at(1)
            .toLongLong();
    }

    // The table's rows as text, each cell with its type.
    QStringList rowsOf(const QString &table) {
        // Ordering by Id, the primary key, fixes the order of the rows, so the lists of two tables
        // can be compared one by one even if the server stored them differently.
        QStringList out;
        const QueryResult r =
            driver().queryBound(QStringLiteral("SELECT * FROM %1 ORDER BY Id").arg(table), {});
        for (const auto &row : r.rows) {
            // The type name after each value tells apart values that print alike, such as a 5 read
            // as a number and a 5 read as text. NULL has a mark of its own, so it is not confused
            // with empty text, which still shows its slash and type.
            QStringList cells;
            for (const QVariant &v : row)
                cells << (v.isNull() ? QStringLiteral("(nulo)") : v.toString() + '/' + v.typeName());
            out << cells.join('|');
        }
        return out;
    }

    // Null until SetUp makes it, and null throughout a skipped test. The fixture owns it, and
    // since googletest builds a new fixture for each test, it is released when that test ends.
    std::unique_ptr<OdbcTestDatabase> db;
};

// Puts a whole result into one text, the columns first and then the rows, so that one comparison
// also catches a column whose type, size or source table changes when the values are bound. The
// rows keep the order in which they came, so a query without ORDER BY must give the same order by
// both routes.
QString described(const QueryResult &r) {
    QStringList out;
    for (const ColumnInfo &c : r.columns)
        out << QStringLiteral("%1:%2:%3:%4.%5")
                   .arg(c.name)
                   .arg(c.adoType)
                   .arg(c.definedSize)
                   .arg(c.baseTable, c.baseColumn);
    for (const auto &row : r.rows) {
        QStringList cells;
        for (const QVariant &v : row)
            cells << (v.isNull() ? QStringLiteral("(nulo)") : v.toString() + '/' + v.typeName());
        out << cells.join('|');
    }
    return out.join('\n');
}

// The number beside each text is how many values must be taken from it, so a lookup that quietly
// stopped being bound would fail here even though its rows were still right. "Id = 3 / 2 * 2 OR Id
// = 7 % 4 OR Id = N - 1" gives six: 3, 2, 2, 7, 4 and 1. TRUE is not counted, and '2024-02-30' is,
// being plain quoted text and not a DATE literal.
TEST_F(MySqlBoundQueries, LookupsReadWhatTheirTextReads) {
    const struct {
        const char *sql;
        size_t bound;
    } cases[] = {
        {"SELECT * FROM T WHERE Id = 2", 1},
        {"SELECT Nombre FROM T WHERE Nombre = 'PEÑA'", 1},
        {"SELECT Id FROM T WHERE Nombre = 'O''Brien' OR Nombre = \"Café €\" OR Nombre = ''", 3},
        {"SELECT Id, Importe FROM T WHERE Importe = 10.5 OR Importe > 1234.5677", 2},
        {"SELECT Id FROM T WHERE Importe > -3.25 AND Importe < 1234.5678", 2},
        {"SELECT Id FROM T WHERE Cantidad = 0.30000000000000004 OR Cantidad = 0.1 OR Cantidad = -0.5", 3},
        {"SELECT Id FROM T WHERE Fecha = '2024-01-02' OR Fecha = TIMESTAMP'2024-02-29 10:20:30'", 2},
        {"SELECT Id, Dia FROM T WHERE Dia BETWEEN DATE'2024-01-01' AND '2024-02-29'", 2},
        {"SELECT Id FROM T WHERE Fecha >= DATE'2024-01-02' AND Fecha < '2024-03'", 2},
        {"SELECT Id FROM T WHERE Importe = CAST('10.5000' AS DECIMAL(19,4))", 1},
        {"SELECT Id FROM T WHERE Codigo = 10 OR N = '10' OR Codigo = 'a1'", 3},
        {"SELECT Id FROM T WHERE N = 2147483647 OR N = -7 OR N = 2147483648", 3},
        {"SELECT Id FROM T WHERE Id IN (1, 3, 5) AND Activo = 1", 4},
        {"SELECT Id FROM T WHERE Nombre LIKE 'pe%' OR Nombre LIKE 'O''%'", 2},
        {"SELECT Id, 'fijo', 2.5, N * 2 AS Doble FROM T WHERE Id < 4 ORDER BY 1 DESC", 1},
        {"SELECT Codigo, Count(*) AS n FROM T WHERE Id > 0 GROUP BY Codigo HAVING Count(*) > 1 ORDER BY 1",
         2},
        {"SELECT Id FROM T WHERE Importe >= 0 ORDER BY Importe DESC LIMIT 2", 1},
        {"SELECT Id FROM T WHERE CONCAT(Nombre, '-', Codigo) = 'Peña-A1'", 1},
        {"SELECT Id FROM T WHERE Id IN (SELECT Id FROM U WHERE Valor > 4) AND Codigo <> 'x'", 2},
        {"SELECT Id, IF(Importe > 100, 'alto', 'bajo') AS Nivel FROM T WHERE Id <> 4", 1},
        {"SELECT Id, (SELECT Max(Valor) FROM U WHERE U.Id = T.Id AND Valor > 1) AS M FROM T WHERE Id > 0", 2},
        {"SELECT Id FROM T WHERE Id = 3 / 2 * 2 OR Id = 7 % 4 OR Id = N - 1", 6},
        {"SELECT Id, Importe * 2 AS I FROM T WHERE Importe * 2 > 20 AND Cantidad + 1 >= 1.5", 4},
        {"SELECT Id FROM T WHERE Nombre = 'Peña' UNION SELECT Valor FROM U WHERE Valor < 5", 2},
        {"SELECT 'a' AS K, Id FROM T WHERE Id = 1 UNION ALL SELECT 'b', Id FROM U WHERE Id = 2 ORDER BY 2",
         2},
        {"SELECT Id FROM T WHERE Activo = TRUE AND Id <> 0", 1},
        {"SELECT Id FROM T WHERE Fecha > '2024-02-30' OR Id = 0", 2},
    };
    for (const auto &c : cases) {
        const QString sql = QString::fromUtf8(c.sql);
        const auto taken = takeQueryValues(sql);
        // An empty optional counts as 0, so a statement that is refused shows up as a wrong count
        // and the comparison below still runs.
        EXPECT_EQ(taken ? taken->values.size() : 0, c.bound) << c.sql;
        // The reference result, read with the values written in, against which each of the three
        // runs is compared.
        const QString written = described(driver().queryBound(sql, {}));
        // The first time the text goes as written; from the second the shape runs prepared.
        for (int run = 0; run < 3; ++run) EXPECT_EQ(described(driver().query(sql)), written) << c.sql;
    }
}

// The writes are not undone between cases, so each one starts from what the earlier ones left in
// both tables. The third, for instance, changes the Codigo of the rows where it is 'A1', and the
// later ones meet the new value. Reordering or adding a write can therefore change which rows the
// next ones touch.
TEST_F(MySqlBoundQueries, WritesStoreAndFailAsTheirTextDoes) {
    const char *const writes[] = {
        "UPDATE %1 SET Nombre = 'Añadido €''s', Importe = CAST('1234.5000' AS DECIMAL(19,4)) WHERE Id = 1",
        "UPDATE %1 SET Cantidad = -0.75, Fecha = TIMESTAMP'2024-12-31 23:59:59', Dia = DATE'2024-02-29' "
        "WHERE Id = 2",
        "UPDATE %1 SET Fecha = '2024-01-15', Nombre = '', Codigo = 12.5 WHERE Codigo = 'A1'",
        "UPDATE %1 SET N = N + 1, Importe = Importe / 3 WHERE Nombre = 'PEÑA' OR Importe < 0",
        "UPDATE %1 SET Importe = Importe * 1.21, Cantidad = 10 / 4, Activo = 0 WHERE Id IN (4, 5)",
        "UPDATE %1 SET Codigo = 7, Dia = '2024-03-05 10:00:00' WHERE Id = 6",
        "DELETE FROM %1 WHERE Id = 3 AND Codigo = 'A1'",
        // Refused by both: too long, not a number, out of range, an impossible date.
        "UPDATE %1 SET Nombre = 'demasiado largo para la columna' WHERE Id = 1",
        "UPDATE %1 SET N = 'abc' WHERE Id = 2",
        "UPDATE %1 SET N = 2147483648 WHERE Id = 2",
        "UPDATE %1 SET Dia = '2024-02-30' WHERE Id = 4",
        "UPDATE %1 SET Id = 2 WHERE Id = 1",
    };
    // Gives the number of rows affected, or "error" and the number when the statement fails, so
    // that success and failure compare as plain text. With bound true the values may be taken out;
    // with false the text goes as written.
    const auto outcome = [&](const QString &sql, bool bound) {
        QString result;
        const long number = vbErrorNumberOf([&] {
            result = QString::number(bound ? driver().execute(sql) : driver().executeBound(sql, {}));
        });
        // A number of 0 means that nothing was raised; only then has result been filled in.
        return number ? QStringLiteral("error %1").arg(number) : result;
    };
    for (const char *write : writes) {
        const QString sql = QString::fromUtf8(write);
        // Without this, a write whose values are not taken would go as text to both tables and the
        // comparison would prove nothing.
        ASSERT_TRUE(takeQueryValues(sql.arg(QLatin1String("T")))) << write;
        // Met once and undone, the shape runs prepared from then on.
        driver().begin();
        // The outcome is dropped on purpose, and an error raised by one of the refused writes ends
        // inside the lambda, so the rollback is still reached. Undoing the write matters: "N = N +
        // 1" applied twice to T and once to D would leave them different.
        outcome(sql.arg(QLatin1String("T")), true);
        driver().rollback();
        // T takes the bound route and D the written one; the counts of rows, or the error numbers,
        // must agree.
        EXPECT_EQ(outcome(sql.arg(QLatin1String("T")), true), outcome(sql.arg(QLatin1String("D")), false))
            << write;
        // The contents are compared after failures as well, since a write that is refused must
        // leave both tables alike.
        EXPECT_EQ(rowsOf(QStringLiteral("T")), rowsOf(QStringLiteral("D"))) << write;
    }
}

// Twelve statements of two shapes, in turns, so preparing one shape must not push out the other.
TEST_F(MySqlBoundQueries, OneShapeIsPreparedOnceWhateverItsValues) {
    // This reading's own preparation is already in its result and so falls outside the difference
    // taken at the end.
    const qlonglong before = prepares();
    QStringList names;
    for (int id = 1; id <= 6; ++id) {
        // Both the assigned number and the key change on each turn: 10 for Id 1, 20 for Id 2, up
        // to 60 for Id 6.
        driver().execute(QStringLiteral("UPDATE T SET N = %1 WHERE Id = %2").arg(id * 10).arg(id));
        const QueryResult r = driver().query(QStringLiteral("SELECT N FROM T WHERE Id = %1").arg(id));
        names << r.rows.at(0).at(0).toString();
    }
    // A value left over from the previous run would show here: a second lookup still bound to Id 1
    // would read 10 again instead of 20.
    EXPECT_EQ(names, (QStringList{"10", "20", "30", "40", "50", "60"}));
    // The update's shape once; the lookup's once, and its first text, which the server prepares
    // to run it; and the reading of the counter itself.
    EXPECT_EQ(prepares() - before, 4);
}

// A shape the server refuses to prepare goes as written and fails as its text does; once the
// table it names exists, it runs prepared.
TEST_F(MySqlBoundQueries, AShapeTheServerRefusesGoesAsWritten) {
    const QString sql = QStringLiteral("SELECT Id FROM Nueva WHERE Id = 1");
    // The error number of the text sent as written, while the table does not exist yet, is what
    // the runs below must reproduce.
    const long written = vbErrorNumberOf([&] { driver().queryBound(sql, {}); });
    // With no error here, the runs below would merely compare 0 with 0.
    ASSERT_NE(written, 0);
    // Three runs, because the shape is first tried on the second one; the third shows that the
    // error stays the same after the server has refused to prepare it.
    for (int run = 0; run < 3; ++run) EXPECT_EQ(vbErrorNumberOf([&] { driver().query(sql); }), written);
    driver().execute(QStringLiteral("CREATE TABLE Nueva (Id INT)"));
    driver().execute(QStringLiteral("INSERT INTO Nueva VALUES (1), (2)"));
    // Read after the failed runs and the creation of the table, so that whatever those prepared is
    // not counted.
    const qlonglong before = prepares();
    for (int run = 0; run < 3; ++run) {
        const QueryResult r = driver().query(sql);
        // An ASSERT, because the next line reads the first row without checking that there is one.
        // Of the two rows in the table, only the one with Id 1 may come back.
        ASSERT_EQ(r.rows.size(), 1u);
        EXPECT_EQ(r.rows[0][0].toInt(), 1);
    }
    // The first text as written, its shape once and the reading of the counter itself.
    EXPECT_EQ(prepares() - before, 3);
}

}  // namespace
