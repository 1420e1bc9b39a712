/*
 * Runs OdbcDriver against a live MySQL-type server and checks connection texts, column types,
 * value reading, writes by key, error numbers, transactions, session modes and the reuse of
 * prepared statements. The tests without a fixture need no test database; those on the fixture
 * skip when no test data source is set. The fixture owns an OdbcTestDatabase and lends its driver,
 * through which a test creates its tables before using them. Where it matters what another session
 * sees or locks, a test opens a second OdbcDriver on the same connection text and must send it USE
 * with the test database's name before it touches the tables.
 */
#include "platform/db/DriverFactory.h"
#include "platform/db/ErrorCodes.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/odbc/OdbcDriver.h"
#include "support/OdbcTestDatabase.h"
#include "support/VbErrorOf.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <cstdint>
#include <functional>
#include <map>

using namespace platform::db;
using testsupport::OdbcTestDatabase;
using testsupport::vbErrorNumberOf;

namespace {

// The reference points into the result's own column list, so the result must outlive it. Names
// match in any letter case and the first match wins; a missing name throws, which ends the test
// with a failure instead of reading a column that is not there.
const ColumnInfo &columnNamed(const QueryResult &result, const QString &name) {
    for (const ColumnInfo &c : result.columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0) return c;
    throw std::runtime_error("no such column");
}

}  // namespace

// The four cases cover a Provider part in either letter case, a space after the separator, a bare
// name with a trailing semicolon, and a semicolon inside braces. In PWD={a;b} that semicolon
// belongs to the value, so splitting blindly at semicolons would cut the password in two.
TEST(OdbcConnectionText, ProviderPartIsDroppedAndABareNameIsTheDataSource) {
    struct Case {
        const char *given, *expected;
    } cases[] = {
        {"Provider=MSDASQL;DSN=vorn;UID=u;PWD=p", "DSN=vorn;UID=u;PWD=p"},
        {"vorn;", "DSN=vorn"},
        {"provider=msdasql.1; DSN=vorn", "DSN=vorn"},
        {"DSN=vorn;PWD={a;b}", "DSN=vorn;PWD={a;b}"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(OdbcDriver::driverConnectionText(QString::fromUtf8(c.given)), QString::fromUtf8(c.expected))
            << c.given;
}

// The second argument is the connection text the passwords are taken from. Clave2 stands in the
// message without its keyword, so blanking out only PWD= and Password= pairs would leave it
// readable; the values themselves have to be looked for.
TEST(OdbcConnectionText, PasswordsAreBlankedOutOfMessages) {
    const QString text = QStringLiteral("DSN=vorn;UID=ana;PWD=Secreto1;Password=Clave2");
    const QString message = OdbcDriver::withoutPasswords(
        QStringLiteral("no conecta con DSN=vorn;UID=ana;PWD=Secreto1 ni Clave2"), text);
    EXPECT_FALSE(message.contains(QLatin1String("Secreto1")));
    EXPECT_FALSE(message.contains(QLatin1String("Clave2")));
    // The rest of the message must survive, since the user name helps to tell which connection
    // failed.
    EXPECT_TRUE(message.contains(QLatin1String("UID=ana")));
}

// Stands outside the fixture because it needs no server: the data source name does not exist, so
// the connection fails before one is reached. Both the number and the wording are checked, as a
// driver message may quote the text it was given.
TEST(OdbcConnection, UnknownDataSourceIsAProviderFailureThatDoesNotShowThePassword) {
    QString description;
    const long number = vbErrorNumberOf(
        [] { openOdbcDriver(QStringLiteral("DSN=odbct_no_such_source;UID=x;PWD=Secreto123")); },
        &description);
    EXPECT_EQ(number, ErrorCode::DataSourceNotFound);
    EXPECT_FALSE(description.isEmpty());
    EXPECT_FALSE(description.contains(QLatin1String("Secreto123")));
}

// GoogleTest builds a new fixture object for each test, so tests share neither the database object
// nor its session. A skip in SetUp keeps the test body from running, which is why the bodies can
// use db without testing it for null.
class OdbcDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!OdbcTestDatabase::available()) GTEST_SKIP() << "TRAMVALE_TEST_DSN is not set";
        db = std::make_unique<OdbcTestDatabase>();
    }
    // Dereferences db, so it may be called only once SetUp has gone past its skip.
    OdbcDriver &driver() { return db->driver(); }
    // The table has one column per type the driver tells apart. Tests lean on its details: ten
    // columns with Nombre second, a counter as primary key, and a unique key on Nombre. Nombre
    // accepts Null, and a unique key lets Nulls repeat, so rows may be added without a name.
    void createCustomers() {
        driver().execute(QStringLiteral(
            "CREATE TABLE odbct_clientes (IdCliente INT AUTO_INCREMENT PRIMARY KEY, Nombre VARCHAR(50),"
            " Obs TEXT, Saldo DECIMAL(19,4), Coef DOUBLE, Alta DATETIME, Nacido DATE, Activo TINYINT(1),"
            " Grande BIGINT, Marca BIT(1), UNIQUE KEY ux_nombre (Nombre))"));
    }
    std::unique_ptr<OdbcTestDatabase> db;
};

TEST_F(OdbcDriverTest, ColumnsCarryAdoTypesSizesAndBaseNames) {
    createCustomers();
    // The last column is computed, so it has no table or column behind it; that is what the check
    // on Dos at the end relies on.
    const QueryResult r = driver().query(QStringLiteral(
        "SELECT IdCliente, Nombre, Obs, Saldo, Coef, Alta, Nacido, Activo, Grande, Marca, 1 + 1 AS Dos"
        " FROM odbct_clientes"));
    // Several server types meet in one ADO type: DATETIME and DATE both read as Date, TINYINT(1)
    // and BIT(1) both as Boolean. DECIMAL(19,4) is told apart as Currency.
    struct Expected {
        const char *name;
        int type;
    } expected[] = {{"IdCliente", AdoType::Integer}, {"Nombre", AdoType::VarWChar},
                    {"Obs", AdoType::LongVarWChar},  {"Saldo", AdoType::Currency},
                    {"Coef", AdoType::Double},       {"Alta", AdoType::Date},
                    {"Nacido", AdoType::Date},       {"Activo", AdoType::Boolean},
                    {"Grande", AdoType::BigInt},     {"Marca", AdoType::Boolean}};
    for (const Expected &e : expected) {
        const ColumnInfo &c = columnNamed(r, QString::fromLatin1(e.name));
        EXPECT_EQ(c.adoType, e.type) << e.name;
        // Both sides are lowered because a server may be set up to store table names in lower
        // case, and then reports them that way.
        EXPECT_EQ(c.baseTable.toLower(), QStringLiteral("odbct_clientes")) << e.name;
        EXPECT_EQ(c.baseColumn.toLower(), QString::fromLatin1(e.name).toLower()) << e.name;
    }
    EXPECT_EQ(columnNamed(r, QStringLiteral("Nombre")).definedSize, 50);
    EXPECT_TRUE(columnNamed(r, QStringLiteral("IdCliente")).autoIncrement);
    EXPECT_FALSE(columnNamed(r, QStringLiteral("Nombre")).autoIncrement);
    EXPECT_TRUE(columnNamed(r, QStringLiteral("Dos")).baseTable.isEmpty());
}

TEST_F(OdbcDriverTest, ValuesComeBackAsTheirQtTypesAndNullAsNull) {
    createCustomers();
    // The result of execute is the number of rows written, here one.
    EXPECT_EQ(driver().execute(QStringLiteral(
                  "INSERT INTO odbct_clientes (Nombre, Obs, Saldo, Coef, Alta, Nacido, Activo, Grande, Marca)"
                  " VALUES ('Ana', 'nota', 1234.5678, 0.25, '2024-03-05 10:30:15', '1990-12-31', 1,"
                  " 9000000000, b'1')")),
              1);
    // Fills nothing but the name, so the columns that follow it must come back Null; the loop at
    // the end starts at 1 to step over the name.
    driver().execute(QStringLiteral("INSERT INTO odbct_clientes (Nombre) VALUES ('Vacío')"));
    const QueryResult r =
        driver().query(QStringLiteral("SELECT Nombre, Obs, Saldo, Coef, Alta, Nacido, Activo, Grande, Marca "
                                      "FROM odbct_clientes ORDER BY IdCliente"));
    ASSERT_EQ(r.rows.size(), 2u);
    const auto &full = r.rows[0];
    EXPECT_EQ(full[0].toString(), QStringLiteral("Ana"));
    EXPECT_EQ(full[1].toString(), QStringLiteral("nota"));
    EXPECT_DOUBLE_EQ(full[2].toDouble(), 1234.5678);
    EXPECT_DOUBLE_EQ(full[3].toDouble(), 0.25);
    EXPECT_EQ(full[4].toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(10, 30, 15)));
    // A DATE has no time of its own and reads as midnight of that day, so both kinds of date
    // column give a QDateTime.
    EXPECT_EQ(full[5].toDateTime(), QDateTime(QDate(1990, 12, 31), QTime(0, 0)));
    // The type is checked as well as the value, since an integer 1 would also pass toBool.
    EXPECT_EQ(full[6].typeId(), QMetaType::Bool);
    EXPECT_TRUE(full[6].toBool());
    // Nine thousand million does not fit in 32 bits, so a reading through a plain int would show
    // here.
    EXPECT_EQ(full[7].toLongLong(), 9000000000LL);
    EXPECT_TRUE(full[8].toBool());
    const auto &empty = r.rows[1];
    for (size_t i = 1; i < empty.size(); ++i) EXPECT_TRUE(empty[i].isNull()) << i;
}

TEST_F(OdbcDriverTest, QuotedTextWithApostropheAndAccentsRoundTrips) {
    createCustomers();
    // The apostrophe would end the SQL text unless it is quoted, and the accented letters take
    // more than one byte in UTF-8. The same quoting is used to write the row and to find it again,
    // so a fault in either direction leaves no row or another name.
    const QString name = QStringLiteral("O'Brien Ñandú");
    driver().execute(QStringLiteral("INSERT INTO odbct_clientes (Nombre) VALUES (") + SqlQuote::text(name) +
                     ')');
    const QueryResult r = driver().query(QStringLiteral("SELECT Nombre FROM odbct_clientes WHERE Nombre = ") +
                                         SqlQuote::text(name));
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0][0].toString(), name);
}

TEST_F(OdbcDriverTest, LongTextComesBackWhole) {
    createCustomers();
    // Each piece has 7 characters, so the whole has 21000, or 27000 bytes in UTF-8, where ñ and ú
    // take two bytes each. That is long enough to need more than a small read buffer and still
    // within the 65535 bytes of a TEXT.
    QString text;
    for (int i = 0; i < 3000; ++i) text += QStringLiteral("ñandú%1 ").arg(i % 10);
    driver().insertRow(QStringLiteral("odbct_clientes"), {QStringLiteral("Obs")}, {text});
    const QueryResult r = driver().query(QStringLiteral("SELECT Obs FROM odbct_clientes"));
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0][0].toString(), text);
}

// Decimals by scale: whole numbers as integers while they fit, money rounded to four places, and
// empty values apart from Null, for texts and bytes of any length.
TEST_F(OdbcDriverTest, DecimalsTextsAndBytesReadAsTheirValues) {
    // The columns differ in digits and scale so that each reading rule is met: scale 0 within and
    // beyond 64 bits, four places, two places, and more digits than a double can hold.
    driver().execute(QStringLiteral(
        "CREATE TABLE odbct_valores (Id INT PRIMARY KEY, Entero DECIMAL(19,0), Enorme DECIMAL(30,0),"
        " Dinero DECIMAL(19,4), Tasa DECIMAL(10,2), Fino DECIMAL(65,30), Texto VARCHAR(20), Bytes BLOB)"));
    // Row 1 has empty text and bytes, row 2 has a text but Null bytes, and row 3 is Null
    // throughout, so that empty and Null can be compared in the same column.
    driver().execute(QStringLiteral(
        "INSERT INTO odbct_valores VALUES (1, -9000000000000000000, 123456789012345678901234, -0.0001,"
        " -0.5, 0.1, '', ''), (2, 0, -5, 1234.5678, 99999999.99, "
        "-12345678901234567890.123456789012345678901234567890,"
        " 'ñ', NULL), (3, NULL, NULL, NULL, NULL, NULL, NULL, NULL)"));
    // The same 20000 bytes the server builds with REPEAT in the next statement, so the large value
    // does not have to travel inside the statement.
    const QByteArray largeBytes(20000, '\x7f');
    driver().execute(
        QStringLiteral("INSERT INTO odbct_valores (Id, Bytes) VALUES (4, REPEAT(CHAR(127), 20000))"));
    const QueryResult r = driver().query(QStringLiteral(
        "SELECT Entero, Enorme, Dinero, Tasa, Fino, Texto, Bytes FROM odbct_valores ORDER BY Id"));
    ASSERT_EQ(r.rows.size(), 4u);
    // Row and column are positions in the result, from 0. The type goes by the value and not by
    // the column: in Enorme, 123456789012345678901234 is beyond 64 bits and reads as a double,
    // while -5 in the next row reads as an integer.
    struct Expected {
        size_t row, column;
        QMetaType::Type type;
        QVariant value;
    } cases[] = {
        {0, 0, QMetaType::LongLong, QVariant(qlonglong(-9000000000000000000LL))},
        {0, 1, QMetaType::Double, QVariant(123456789012345678901234.0)},
        {0, 2, QMetaType::Double, QVariant(-0.0001)},
        {0, 3, QMetaType::Double, QVariant(-0.5)},
        {0, 4, QMetaType::Double, QVariant(0.1)},
        {1, 0, QMetaType::LongLong, QVariant(qlonglong(0))},
        {1, 1, QMetaType::LongLong, QVariant(qlonglong(-5))},
        {1, 2, QMetaType::Double, QVariant(1234.5678)},
        {1, 3, QMetaType::Double, QVariant(99999999.99)},
        {1, 4, QMetaType::Double, QVariant(-12345678901234567890.123456789012345678901234567890)},
        {1, 5, QMetaType::QString, QVariant(QStringLiteral("ñ"))},
    };
    for (const Expected &c : cases) {
        const QVariant &read = r.rows[c.row][c.column];
        // The type needs its own check because QVariant compares numbers by value, so an integer
        // and a double of the same amount can pass as equal.
        EXPECT_EQ(read.typeId(), int(c.type)) << c.row << "," << c.column;
        EXPECT_EQ(read, c.value) << c.row << "," << c.column;
    }
    // Three checks are needed for an empty text: the right type, no characters, and not Null. An
    // invalid variant would also give an empty string.
    EXPECT_EQ(r.rows[0][5].typeId(), QMetaType::QString);
    EXPECT_TRUE(r.rows[0][5].toString().isEmpty());
    EXPECT_FALSE(r.rows[0][5].isNull());
    EXPECT_EQ(r.rows[0][6].typeId(), QMetaType::QByteArray);
    EXPECT_TRUE(r.rows[0][6].toByteArray().isEmpty());
    EXPECT_TRUE(r.rows[1][6].isNull());
    for (size_t column = 0; column < r.rows[2].size(); ++column)
        EXPECT_TRUE(r.rows[2][column].isNull()) << column;
    EXPECT_EQ(r.rows[3][6].toByteArray(), largeBytes);
}

// Short decimals take a quicker reading than long ones: every digit count and scale reads as the
// nearest double to the server's own text, as a long one does.
TEST_F(OdbcDriverTest, ShortDecimalsReadAsTheNearestDoubleToTheirDigits) {
    driver().execute(
        QStringLiteral("CREATE TABLE odbct_decimales (Id INT PRIMARY KEY, Seis DECIMAL(15,6),"
                       " Dos DECIMAL(15,2), Cero DECIMAL(15,0))"));
    QStringList rows;
    // A constant seed gives the same 1800 values on every run, so a failure can be repeated.
    std::uint64_t seed = 12345;
    for (int id = 0; id < 600; ++id) {
        QStringList values{QString::number(id)};
        // The scales follow the order of the columns Seis, Dos and Cero in the table; the INSERT
        // names no columns and depends on it.
        for (const int scale : {6, 2, 0}) {
            seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
            // From one digit up to the fifteen a column holds, either sign.
            std::uint64_t limit = 10;
            // The exponent drawn is 0 to 14, so limit runs from 10 to 10^15 and a number has at
            // most 15 digits, which is what the columns hold.
            for (std::uint64_t d = (seed >> 33) % 15; d > 0; --d) limit *= 10;
            // Padding to scale + 1 digits leaves at least one digit before the point. With scale
            // 6, the number 42 becomes 0000042 and is then split into 0.000042; unpadded, there
            // would be too few digits to split.
            const QString digits = QString::number((seed >> 8) % limit).rightJustified(scale + 1, u'0');
            // Multiplier and increment are both odd, so the lowest bit of the seed flips at each
            // step and the signs alternate from one value to the next.
            QString value = (seed & 1) ? QStringLiteral("-") : QString();
            value += scale == 0 ? digits : digits.left(digits.size() - scale) + u'.' + digits.right(scale);
            values << value;
        }
        // Rows are gathered and sent in a single INSERT instead of 600 statements.
        rows << QLatin1Char('(') + values.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    driver().execute(QStringLiteral("INSERT INTO odbct_decimales VALUES ") + rows.join(QStringLiteral(", ")));
    // The casts make the server write out the same stored values as text. Column n is the driver's
    // reading and column n + 3 the server's digits for it, so the expected result does not depend
    // on how the test wrote the number.
    const QueryResult r = driver().query(
        QStringLiteral("SELECT Seis, Dos, Cero, CAST(Seis AS CHAR), CAST(Dos AS CHAR), CAST(Cero AS CHAR)"
                       " FROM odbct_decimales ORDER BY Id"));
    ASSERT_EQ(r.rows.size(), 600u);
    for (const auto &row : r.rows)
        for (size_t column = 0; column < 3; ++column) {
            const QString text = row[column + 3].toString();
            // Cero has scale 0 and at most 15 digits, so it fits in 64 bits and must come as an
            // integer, not as a double.
            if (column == 2) {
                EXPECT_EQ(row[column].typeId(), QMetaType::LongLong) << text.toStdString();
                EXPECT_EQ(row[column].toLongLong(), text.toLongLong()) << text.toStdString();
                continue;
            }
            EXPECT_EQ(row[column].typeId(), QMetaType::Double) << text.toStdString();
            // Exact equality on purpose: a comparison with tolerance would let through a double
            // that is a neighbour of the nearest one.
            EXPECT_EQ(row[column].toDouble(), text.toDouble()) << text.toStdString();
        }
}

// The names a read gives a recordset are those of the columns it has, also when it runs prepared
// and after the table changed under it.
TEST_F(OdbcDriverTest, RepeatedReadNamesTheColumnsItHasNow) {
    createCustomers();
    const QString sql = QStringLiteral("SELECT * FROM odbct_clientes");
    // Reads the same text three times so that the later rounds can go through a kept statement. An
    // ASSERT inside leaves this lambda but not the test, so the code after the call still runs.
    auto readThrice = [&](size_t columns, int nombreAt) {
        for (int i = 0; i < 3; ++i) {
            const StoredResult r = driver().queryStored(sql);
            ASSERT_EQ(r.columns.size(), columns) << i;
            // The names may come with the result or be left empty for the caller to build. When
            // they come, they must equal what the columns give, or lookups by name would read the
            // wrong column.
            const QHash<QString, int> names = r.names.isEmpty() ? columnNames(r.columns) : r.names;
            EXPECT_EQ(names, columnNames(r.columns)) << i;
            EXPECT_EQ(names.value(QStringLiteral("nombre"), -1), nombreAt) << i;
        }
    };
    // IdCliente is at 0, so Nombre is at 1. Reading before the change gives the driver something
    // to remember, without which the second call would prove nothing.
    readThrice(10, 1);
    // The column "Nombre" moves to the first place, the count of columns stays.
    driver().execute(
        QStringLiteral("ALTER TABLE odbct_clientes DROP COLUMN IdCliente, ADD COLUMN Extra INT"));
    readThrice(10, 0);
}

// The row with key 7 and name Ana sets up both collisions: the first case repeats the primary key
// under another name, the second repeats the name under a new key.
TEST_F(OdbcDriverTest, FailuresCarryTheNumbersTheSystemTests) {
    createCustomers();
    driver().execute(QStringLiteral("INSERT INTO odbct_clientes (IdCliente, Nombre) VALUES (7, 'Ana')"));
    // A missing column has a number of its own, while a missing table, a missing function and a
    // syntax error share CannotPrepare. Code that tells failures apart by number depends on this
    // split.
    struct Case {
        const char *sql;
        long number;
    } cases[] = {
        {"INSERT INTO odbct_clientes (IdCliente, Nombre) VALUES (7, 'Otra')", ErrorCode::DuplicateKey},
        {"INSERT INTO odbct_clientes (Nombre) VALUES ('Ana')", ErrorCode::DuplicateKey},
        {"SELEC * FROM odbct_clientes", ErrorCode::CannotPrepare},
        {"SELECT * FROM odbct_no_existe", ErrorCode::CannotPrepare},
        {"SELECT NoExiste FROM odbct_clientes", ErrorCode::NoSuchColumnOrTable},
        {"SELECT NO_SUCH_FUNCTION(1)", ErrorCode::CannotPrepare},
    };
    for (const Case &c : cases) {
        QString description;
        EXPECT_EQ(vbErrorNumberOf([&] { driver().query(QString::fromUtf8(c.sql)); }, &description), c.number)
            << c.sql;
        EXPECT_FALSE(description.isEmpty()) << c.sql;
        // ODBC messages arrive with source prefixes in square brackets; the description given to
        // the program must begin with the message itself.
        EXPECT_FALSE(description.startsWith('[')) << c.sql;
    }
}

TEST_F(OdbcDriverTest, ExecuteCountsChangedRows) {
    createCustomers();
    driver().execute(QStringLiteral("INSERT INTO odbct_clientes (Nombre) VALUES ('a'), ('b'), ('c')"));
    // Of the names a, b and c, two differ from b, and their Coef was Null, so both rows are found
    // and changed. A condition that matches nothing gives 0 and is not an error.
    EXPECT_EQ(driver().execute(QStringLiteral("UPDATE odbct_clientes SET Coef = 1 WHERE Nombre <> 'b'")), 2);
    EXPECT_EQ(driver().execute(QStringLiteral("UPDATE odbct_clientes SET Coef = 1 WHERE Nombre = 'zz'")), 0);
    EXPECT_EQ(driver().execute(QStringLiteral("DELETE FROM odbct_clientes")), 3);
}

TEST_F(OdbcDriverTest, RollbackUndoesAndCommitKeeps) {
    createCustomers();
    // Counts through the session under test, which sees its own uncommitted rows. That is why the
    // count is 1 before the rollback and 0 after it.
    auto count = [&] {
        return driver().query(QStringLiteral("SELECT COUNT(*) FROM odbct_clientes")).rows[0][0].toLongLong();
    };
    driver().begin();
    EXPECT_TRUE(driver().inTransaction());
    driver().execute(QStringLiteral("INSERT INTO odbct_clientes (Nombre) VALUES ('deshecho')"));
    EXPECT_EQ(count(), 1);
    driver().rollback();
    EXPECT_FALSE(driver().inTransaction());
    EXPECT_EQ(count(), 0);

    // Starting a second transaction on the same session also shows that the rollback left it ready
    // for another.
    driver().begin();
    driver().execute(QStringLiteral("INSERT INTO odbct_clientes (Nombre) VALUES ('guardado')"));
    driver().commit();
    // A second session sees only what was committed.
    OdbcDriver other(OdbcTestDatabase::connectionText());
    // A new session starts in the data source's own database, so the unqualified table name would
    // not be found without this.
    other.execute(QStringLiteral("USE ") + db->name());
    EXPECT_EQ(other.query(QStringLiteral("SELECT Nombre FROM odbct_clientes")).rows.size(), 1u);
    // Back to autocommit: a statement after the commit is visible at once to the other session.
    driver().execute(QStringLiteral("INSERT INTO odbct_clientes (Nombre) VALUES ('suelto')"));
    // The row was added with no transaction open, so the other session sees two rows only if the
    // commit really ended the transaction mode.
    EXPECT_EQ(other.query(QStringLiteral("SELECT Nombre FROM odbct_clientes")).rows.size(), 2u);
}

// Copies that take new keys read the highest key again inside their transactions: each read must
// see what the others committed meanwhile, and no gap lock may stand between their inserts.
TEST_F(OdbcDriverTest, TransactionsReadWhatOtherSessionsCommitted) {
    createCustomers();
    // Under REPEATABLE READ the first read in a transaction fixes a snapshot, and the second MAX
    // further down would still be Null.
    EXPECT_EQ(driver().query(QStringLiteral("SELECT @@SESSION.tx_isolation")).rows.at(0).at(0).toString(),
              QStringLiteral("READ-COMMITTED"));
    OdbcDriver other(OdbcTestDatabase::connectionText());
    other.execute(QStringLiteral("USE ") + db->name());
    const auto maximo = [&] {
        return driver().query(QStringLiteral("SELECT MAX(IdCliente) FROM odbct_clientes")).rows[0][0];
    };
    driver().begin();
    // This read comes before the other session's insert on purpose: under a snapshot level it
    // would freeze the view that the next read must not be bound to.
    EXPECT_TRUE(maximo().isNull());
    // No transaction is open in the second session, so the row is committed as soon as the
    // statement ends.
    other.execute(QStringLiteral("INSERT INTO odbct_clientes (IdCliente, Nombre) VALUES (5, 'otra copia')"));
    EXPECT_EQ(maximo().toInt(), 5);
    driver().rollback();
}

TEST_F(OdbcDriverTest, LockHeldByAnotherSessionIsALockConflict) {
    createCustomers();
    driver().execute(QStringLiteral("INSERT INTO odbct_clientes (IdCliente, Nombre) VALUES (1, 'Ana')"));
    OdbcDriver other(OdbcTestDatabase::connectionText());
    other.execute(QStringLiteral("USE ") + db->name());
    // The transaction stays open so that the UPDATE keeps its lock on row 1 until the rollback at
    // the end.
    other.begin();
    other.execute(QStringLiteral("UPDATE odbct_clientes SET Coef = 1 WHERE IdCliente = 1"));
    // Both sessions run in this one thread, so nobody can release the row while the driver waits.
    // The test goes on only when the wait runs out, hence the bound.
    driver().setLockWait(1000);
    QString description;
    const long number = vbErrorNumberOf(
        [&] { driver().execute(QStringLiteral("UPDATE odbct_clientes SET Coef = 2 WHERE IdCliente = 1")); },
        &description);
    EXPECT_TRUE(ErrorCode::isLockConflict(number, description)) << description.toStdString();
    // A lock conflict must not be taken for a duplicate key as well, since callers use these two
    // tests to choose how to react.
    EXPECT_FALSE(ErrorCode::isDuplicateKey(number, description));
    other.rollback();
}

TEST_F(OdbcDriverTest, WriteBackByKeyWithBoundValues) {
    createCustomers();
    EXPECT_EQ(driver().primaryKey(QStringLiteral("odbct_clientes")),
              QStringList{QStringLiteral("IdCliente")});
    // Columns and values are matched by position, so this list and the one passed to insertRow
    // must keep the same order and length.
    const QStringList columns{QStringLiteral("Nombre"), QStringLiteral("Saldo"), QStringLiteral("Alta"),
                              QStringLiteral("Activo")};
    // Returns the counter value the server gave the row, which the update below uses as the key.
    const QVariant first = driver().insertRow(
        QStringLiteral("odbct_clientes"), columns,
        {QStringLiteral("O'Brien Ñandú"), 10.5, QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)), true});
    const QVariant second = driver().insertRow(QStringLiteral("odbct_clientes"), {QStringLiteral("Nombre")},
                                               {QStringLiteral("Beto")});
    EXPECT_EQ(second.toLongLong(), first.toLongLong() + 1);
    // When the caller supplies the key, the id returned is that key, here 100, and not the last
    // counter value.
    const QVariant given = driver().insertRow(QStringLiteral("odbct_clientes"),
                                              {QStringLiteral("IdCliente"), QStringLiteral("Nombre")},
                                              {100, QStringLiteral("Carla")});
    EXPECT_EQ(given.toLongLong(), 100);

    // An invalid QVariant writes a Null. It also prepares the last update: with the first row's
    // Saldo now Null, Carla's not given and Beto deleted, two rows have a Null Saldo. In SQL a
    // plain = NULL matches no row, so a Null key value needs a comparison of its own.
    EXPECT_EQ(driver().updateRows(QStringLiteral("odbct_clientes"), {QStringLiteral("Saldo")}, {QVariant()},
                                  {QStringLiteral("IdCliente")}, {first}),
              1);
    EXPECT_EQ(driver().deleteRows(QStringLiteral("odbct_clientes"), {QStringLiteral("IdCliente")}, {second}),
              1);
    // A Null in the key still finds its row.
    EXPECT_EQ(driver().updateRows(QStringLiteral("odbct_clientes"), {QStringLiteral("Coef")}, {2.5},
                                  {QStringLiteral("Saldo")}, {QVariant()}),
              2);

    const QueryResult r = driver().query(QStringLiteral(
        "SELECT IdCliente, Nombre, Saldo, Alta, Activo FROM odbct_clientes ORDER BY IdCliente"));
    // Three rows were added and one deleted; those left are the first and the one with key 100.
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(r.rows[0][1].toString(), QStringLiteral("O'Brien Ñandú"));
    EXPECT_TRUE(r.rows[0][2].isNull());
    EXPECT_EQ(r.rows[0][3].toDateTime(), QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));
    EXPECT_TRUE(r.rows[0][4].toBool());
    EXPECT_EQ(r.rows[1][0].toLongLong(), 100);
}

// The id of a new row is its counter as the column reads back, whatever its size; a row the server
// refuses fails as the same INSERT written out does.
TEST_F(OdbcDriverTest, NewRowIdIsItsCounterAndARefusedRowFails) {
    // The counter starts at 3000000000, beyond a signed 32-bit integer, so an id cut to an int
    // would come back wrong. The second table has the ordinary size for contrast.
    driver().execute(QStringLiteral(
        "CREATE TABLE odbct_grande (Id BIGINT AUTO_INCREMENT PRIMARY KEY, N INT) AUTO_INCREMENT=3000000000"));
    driver().execute(QStringLiteral("CREATE TABLE odbct_chica (Id INT AUTO_INCREMENT PRIMARY KEY, N INT)"));
    // The two inserts take turns, so an id remembered from the other table would also show.
    for (int i = 0; i < 3; ++i) {
        const QVariant big = driver().insertRow(QStringLiteral("odbct_grande"), {QStringLiteral("N")}, {i});
        EXPECT_EQ(big, QVariant(qlonglong(3000000000LL + i)));
        const QVariant small = driver().insertRow(QStringLiteral("odbct_chica"), {QStringLiteral("N")}, {i});
        EXPECT_EQ(small, QVariant(i + 1));
    }
    // With no values to bind, the refused INSERT goes as written out. Its error number becomes the
    // yardstick for insertRow below, so the test does not name a number itself.
    const long written = vbErrorNumberOf(
        [&] { driver().executeBound(QStringLiteral("INSERT INTO odbct_chica (N) VALUES ('abc')"), {}); });
    EXPECT_NE(written, 0);
    // Twice, so that the refusal is met both by the first such insert and by a repeated one.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(vbErrorNumberOf([&] {
                      driver().insertRow(QStringLiteral("odbct_chica"), {QStringLiteral("N")},
                                         {QStringLiteral("abc")});
                  }),
                  written);
    // The statement is usable again after the refusal.
    EXPECT_EQ(driver().insertRow(QStringLiteral("odbct_chica"), {QStringLiteral("N")}, {7}), QVariant(4));
    // Three rows from the loop and one after the refusals; the three refused inserts left none
    // behind.
    EXPECT_EQ(driver().query(QStringLiteral("SELECT COUNT(*) FROM odbct_chica")).rows[0][0].toInt(), 4);
}

TEST_F(OdbcDriverTest, TableWithoutCounterInsertsWithoutId) {
    driver().execute(
        QStringLiteral("CREATE TABLE odbct_sin (Codigo VARCHAR(5), Valor INT, UNIQUE KEY u (Codigo))"));
    // With no counter column there is no id to give back, and the result is Null instead of 0,
    // which could be mistaken for a key.
    EXPECT_TRUE(driver()
                    .insertRow(QStringLiteral("odbct_sin"), {QStringLiteral("Codigo")}, {QStringLiteral("A")})
                    .isNull());
    // The table has no primary key, so its unique key is given in its place.
    EXPECT_EQ(driver().primaryKey(QStringLiteral("odbct_sin")), QStringList{QStringLiteral("Codigo")});
    // With no key columns the update would reach every row of the table. The call fails instead,
    // with the number used for duplicate keys.
    EXPECT_EQ(vbErrorNumberOf([&] {
                  driver().updateRows(QStringLiteral("odbct_sin"), {QStringLiteral("Valor")}, {1}, {}, {});
              }),
              ErrorCode::DuplicateKey);
}

// What the driver learnt of a table holds only until the table changes: made again without its
// counter, it takes rows as it is now, also through a statement the program wrote before.
TEST_F(OdbcDriverTest, ATableMadeAgainWithoutItsCounterTakesRows) {
    const QString tabla = QStringLiteral("odbct_rehecha");
    // The same text is sent before and after the table is made again, so a statement kept from the
    // first time would meet a table it was not prepared for.
    const QString insert = QStringLiteral("INSERT INTO odbct_rehecha (N) VALUES (1)");
    driver().execute(QStringLiteral("CREATE TABLE odbct_rehecha (Id INT AUTO_INCREMENT PRIMARY KEY, N INT)"));
    driver().execute(insert);
    // The earlier INSERT took id 1, so this row gets 2. The call also makes the driver learn that
    // the table has a counter, which stops being true at the DROP.
    EXPECT_EQ(driver().insertRow(tabla, {QStringLiteral("N")}, {2}), QVariant(2));
    driver().execute(QStringLiteral("DROP TABLE odbct_rehecha"));
    driver().execute(QStringLiteral("CREATE TABLE odbct_rehecha (N INT)"));
    driver().execute(insert);
    EXPECT_TRUE(driver().insertRow(tabla, {QStringLiteral("N")}, {2}).isNull());
    // The new table holds 1 from the written INSERT and 2 from insertRow. The sum 3 shows that
    // each went in exactly once, with no loss and no second try that doubled a row.
    EXPECT_EQ(driver().query(QStringLiteral("SELECT SUM(N) FROM odbct_rehecha")).rows[0][0].toInt(), 3);
}

TEST_F(OdbcDriverTest, ProcedureResultIsRead) {
    // A CALL answers with the rows of its SELECT and then a closing status. Until that is taken
    // too, the connection accepts no other statement, which the SELECT 3 at the end puts to the
    // test.
    driver().execute(QStringLiteral("CREATE PROCEDURE odbct_dos() BEGIN SELECT 2 AS VNum; END"));
    const QueryResult r = driver().query(QStringLiteral("CALL odbct_dos()"));
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0][0].toInt(), 2);
    // The connection is still usable after the procedure's extra results.
    EXPECT_EQ(driver().query(QStringLiteral("SELECT 3")).rows[0][0].toInt(), 3);
}

namespace {
// Stands for the runtime's money type: converts to double, and to text with the decimal comma.
struct Dinero {
    double value = 0;
};
}  // namespace
// Placed outside the namespaces because the macro specialises a template of Qt's own, which must
// be done at global scope.
Q_DECLARE_METATYPE(Dinero)

TEST_F(OdbcDriverTest, ValueOfAUserTypeIsBoundByItsNumberNotItsText) {
    createCustomers();
    // Converters are registered for the whole process, not just for this test. Both are given so
    // that the driver has a choice: the text for 1521.28 is 1521,28, whose comma the server does
    // not read as a decimal point.
    QMetaType::registerConverter<Dinero, double>([](const Dinero &d) { return d.value; });
    QMetaType::registerConverter<Dinero, QString>(
        [](const Dinero &d) { return QString::number(d.value, 'f', 2).replace('.', ','); });
    driver().insertRow(QStringLiteral("odbct_clientes"), {QStringLiteral("Saldo")},
                       {QVariant::fromValue(Dinero{1521.28})});
    const QueryResult r = driver().query(QStringLiteral("SELECT Saldo FROM odbct_clientes"));
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_DOUBLE_EQ(r.rows[0][0].toDouble(), 1521.28);
}

TEST_F(OdbcDriverTest, SessionModesThatWouldBreakTheStatementsAreTurnedOff) {
    // INITSTMT runs as the connection opens, so the session already has these modes when the
    // driver settles its own. The braces keep the whole statement as one value of the connection
    // text.
    OdbcDriver strict(OdbcTestDatabase::connectionText() +
                      QStringLiteral(";INITSTMT={SET SESSION sql_mode='ONLY_FULL_GROUP_BY,ANSI_QUOTES,"
                                     "NO_BACKSLASH_ESCAPES,STRICT_TRANS_TABLES'}"));
    const QString mode =
        strict.query(QStringLiteral("SELECT @@SESSION.sql_mode")).rows.at(0).at(0).toString();
    // ONLY_FULL_GROUP_BY and ANSI_QUOTES are gone and the other two remain; the whole list is
    // compared so that a mode dropped by mistake shows too.
    EXPECT_EQ(mode, QStringLiteral("NO_BACKSLASH_ESCAPES,STRICT_TRANS_TABLES"));
    // The server receives "a\b" in double quotes. Under ANSI_QUOTES that would be a column name,
    // and with backslash escapes \b would turn into a backspace character.
    const QueryResult r = strict.query(QStringLiteral("SELECT \"a\\b\" AS t"));
    EXPECT_EQ(r.rows.at(0).at(0).toString(), QStringLiteral("a\\b"));
}

// Whatever a statement sent through the connection made of the session's modes, a value written
// in a text (a statement of more values than are bound, a shape met for the first time) reaches the
// server only while a backslash in it is plain text: a quote after one still ends the value.
TEST_F(OdbcDriverTest, AValueWrittenInTheTextGoesOnlyWhileBackslashesArePlainText) {
    driver().execute(QStringLiteral("CREATE TABLE odbct_textos (Id INT PRIMARY KEY, Texto VARCHAR(40))"));
    driver().execute(QStringLiteral("INSERT INTO odbct_textos VALUES (1, 'uno'), (2, 'dos')"));
    // A backslash before a quote ends the value where the session escapes with backslashes.
    const QString valor = QStringLiteral("a\\'b\\");
    const QString citado = SqlQuote::text(valor);
    QString muchos;  // more values than a statement binds: the whole text goes as written
    // The ids run from 1000 to 1249 and none is in the table, so they lengthen the statement
    // without touching more rows. Each begins with a comma because they follow the 1 of the IN
    // list.
    for (int i = 0; i < 250; ++i) muchos += QStringLiteral(", %1").arg(1000 + i);
    // Different ways of writing the setting that all drop NO_BACKSLASH_ESCAPES: with and without
    // SESSION, as a variable in mixed case, by DEFAULT, and behind another assignment in the same
    // SET. Recognising just one spelling would leave the rest unnoticed.
    const struct {
        const char *como;
        const char *perder;  // what the connection is sent first
    } modos[] = {
        {"empty", "SET sql_mode = ''"},
        {"session", "SET SESSION sql_mode = 'STRICT_TRANS_TABLES'"},
        {"variable", "set @@session.SQL_MODE = 'TRADITIONAL'"},
        {"default", "SET sql_mode = DEFAULT"},
        {"with another", "SET @odbct_antes = 1, SESSION sql_mode = ''"},
    };
    // Raised before use, so the first turn adds the condition once and the fifth adds it five
    // times. It holds for both rows, so it changes the shape of the statement and not its result.
    int vuelta = 0;
    for (const auto &modo : modos) {
        SCOPED_TRACE(modo.como);
        // A shape of its own at each turn: a shape met before goes prepared, its values bound.
        const QString nueva = QStringLiteral(" AND Id > -1").repeated(++vuelta);
        // Each path ends with the value stored in row 1, so one check after the call serves for
        // the three. The lambdas hold references to this turn's variables and are run within the
        // same turn.
        const struct {
            const char *camino;
            std::function<void()> enviar;
        } caminos[] = {
            {"update of many values",
             [&] {
                 EXPECT_EQ(driver().execute(QStringLiteral("UPDATE odbct_textos SET Texto = ") + citado +
                                            QStringLiteral(" WHERE Id IN (1") + muchos + QStringLiteral(")")),
                           1);
             }},
            {"update of a new shape",
             [&] {
                 // The condition that Texto differs from the value holds because the row was set
                 // back to 'uno' just before; without that the count would be 0.
                 EXPECT_EQ(driver().execute(QStringLiteral("UPDATE odbct_textos SET Texto = ") + citado +
                                            QStringLiteral(" WHERE Id = 1 AND Texto <> ") + citado + nueva),
                           1);
             }},
            {"read of a new shape",
             [&] {
                 // The quoted value is both selected and compared. What comes back is then written
                 // with bound values, so a value misread on the way would end up in the table and
                 // fail the check below.
                 const QueryResult r =
                     driver().query(QStringLiteral("SELECT Id, ") + citado +
                                    QStringLiteral(" AS Texto FROM odbct_textos WHERE Id = 1 AND Texto <> ") +
                                    citado + nueva);
                 ASSERT_EQ(r.rows.size(), 1u);
                 driver().updateRows(QStringLiteral("odbct_textos"), {QStringLiteral("Texto")},
                                     {r.rows[0][1]}, {QStringLiteral("Id")}, {1});
             }},
        };
        for (const auto &camino : caminos) {
            SCOPED_TRACE(camino.camino);
            // The reset comes before the mode is lost, so that nothing stands between losing it
            // and sending the statement under test.
            driver().execute(QStringLiteral("UPDATE odbct_textos SET Texto = 'uno' WHERE Id = 1"));
            driver().execute(QString::fromUtf8(modo.perder));
            camino.enviar();
            // Reads back with a bound key and no quoted text, so the check does not itself depend
            // on how backslashes are taken.
            const QueryResult r =
                driver().queryBound(QStringLiteral("SELECT Texto FROM odbct_textos WHERE Id = ?"), {1});
            ASSERT_EQ(r.rows.size(), 1u);
            EXPECT_EQ(r.rows[0][0].toString(), valor);
            // The value alone could be right by luck of the path taken; this shows that the
            // session has the mode again.
            EXPECT_TRUE(driver()
                            .query(QStringLiteral("SELECT @@SESSION.sql_mode"))
                            .rows.at(0)
                            .at(0)
                            .toString()
                            .contains(QLatin1String("NO_BACKSLASH_ESCAPES")));
        }
    }
}

TEST_F(OdbcDriverTest, RowWrittenBackUnchangedCountsAsFound) {
    createCustomers();
    // OPTION=0: the data source reports changed rows, not found ones.
    OdbcDriver plain(OdbcTestDatabase::connectionText() + QStringLiteral(";OPTION=0"));
    // This is a separate session with its own options, and it starts outside the test database.
    plain.execute(QStringLiteral("USE ") + db->name());
    const QVariant id = plain.insertRow(QStringLiteral("odbct_clientes"), {QStringLiteral("Nombre")},
                                        {QStringLiteral("Ana")});
    EXPECT_EQ(id.typeId(), QMetaType::Int);
    // The name is already Ana, so nothing changes, and a plain execute reports 0 on this
    // connection. This proves the option took effect and gives the next check its meaning.
    EXPECT_EQ(plain.execute(QStringLiteral("UPDATE odbct_clientes SET Nombre = 'Ana'")), 0);
    // The same write by key answers 1, because updateRows tells whether the row exists, not
    // whether it changed. Otherwise a caller would take an unchanged row for one deleted by
    // somebody else.
    EXPECT_EQ(plain.updateRows(QStringLiteral("odbct_clientes"), {QStringLiteral("Nombre")},
                               {QStringLiteral("Ana")}, {QStringLiteral("IdCliente")}, {id}),
              1);
    // A key one higher has no row, so 0 still means not found.
    EXPECT_EQ(plain.updateRows(QStringLiteral("odbct_clientes"), {QStringLiteral("Nombre")},
                               {QStringLiteral("Ana")}, {QStringLiteral("IdCliente")}, {id.toInt() + 1}),
              0);
}

// With a data source the system sends "BEGIN", "COMMIT" and "ROLLBACK" as statements.
TEST_F(OdbcDriverTest, TransactionStatementsSentAsText) {
    createCustomers();
    auto count = [&] {
        return driver().query(QStringLiteral("SELECT COUNT(*) FROM odbct_clientes")).rows[0][0].toLongLong();
    };
    driver().execute(QStringLiteral("BEGIN"));
    driver().execute(QStringLiteral("INSERT INTO odbct_clientes (Nombre) VALUES ('deshecho')"));
    driver().execute(QStringLiteral("ROLLBACK"));
    // The count runs in the same session, which would still see the row if the ROLLBACK text had
    // not undone it.
    EXPECT_EQ(count(), 0);
    driver().execute(QStringLiteral("BEGIN"));
    driver().execute(QStringLiteral("INSERT INTO odbct_clientes (Nombre) VALUES ('guardado')"));
    driver().execute(QStringLiteral("COMMIT"));
    // Nothing is open after the COMMIT, so this ROLLBACK must neither fail nor take away the
    // committed row.
    driver().execute(QStringLiteral("ROLLBACK"));
    EXPECT_EQ(count(), 1);
}

// A read repeated word for word runs prepared, yet reads the rows as they are now, and the tables
// of the database the session uses now, not those of the database it used when first prepared.
TEST_F(OdbcDriverTest, RepeatedReadSeesNewRowsAndFollowsTheDatabaseInUse) {
    createCustomers();
    const QString sql = QStringLiteral("SELECT Nombre FROM odbct_clientes ORDER BY Nombre");
    // Sends exactly the same text on each call, which is what makes it a repeated read.
    const auto names = [&] {
        QStringList out;
        for (const auto &row : driver().query(sql).rows) out << row.at(0).toString();
        return out;
    };
    for (const char *name : {"Ana", "Beto", "Carla"}) {
        driver().execute(QStringLiteral("INSERT INTO odbct_clientes (Nombre) VALUES ('%1')").arg(name));
        // The result is dropped: the call is there to repeat the read between inserts, so that it
        // is already prepared when the last row arrives.
        names();
    }
    EXPECT_EQ(names(), (QStringList{"Ana", "Beto", "Carla"}));
    // MySQL allows 64 characters in a database name; 60 plus the two of the suffix stay within
    // that even when the test database's name is long.
    const QString other = db->name().left(60) + QStringLiteral("_b");
    driver().execute(QStringLiteral("DROP DATABASE IF EXISTS ") + other);
    driver().execute(QStringLiteral("CREATE DATABASE ") + other);
    // Same table name with a single column, so the text that worked in the first database is valid
    // here too and a statement bound to the old table would answer with the wrong names.
    driver().execute(QStringLiteral("CREATE TABLE %1.odbct_clientes (Nombre VARCHAR(50))").arg(other));
    driver().execute(QStringLiteral("INSERT INTO %1.odbct_clientes VALUES ('Otra base')").arg(other));
    driver().execute(QStringLiteral("USE ") + other);
    // Kept now and compared later, so that the second database is dropped before the checks are
    // made.
    const QStringList there = names();
    // Must come before the DROP, since dropping the database in use leaves the session with none.
    driver().execute(QStringLiteral("USE ") + db->name());
    driver().execute(QStringLiteral("DROP DATABASE ") + other);
    EXPECT_EQ(there, QStringList{"Otra base"});
    EXPECT_EQ(names(), (QStringList{"Ana", "Beto", "Carla"}));
}

// What the server is asked to prepare and to set: a read that comes back, rows added one by one
// and transactions cost no preparing and no setting each time.
TEST_F(OdbcDriverTest, RepeatedWorkIsNotPreparedAgain) {
    createCustomers();
    // Reads the server's own counts for this session, so work done by other connections does not
    // disturb them.
    const auto counters = [&] {
        std::map<QString, qlonglong> out;
        for (const auto &row :
             driver()
                 .query(QStringLiteral("SHOW SESSION STATUS WHERE Variable_name IN ('Com_stmt_prepare', "
                                       "'Com_set_option', 'Com_commit', 'Com_rollback')"))
                 .rows)
            out[row.at(0).toString()] = row.at(1).toLongLong();
        return out;
    };
    // Gives the growth of each counter while the work runs, counting on the same session that does
    // the work.
    const auto delta = [&](const std::function<void()> &work) {
        auto before = counters();
        work();
        auto after = counters();
        // Reading the counters prepares once itself.
        after[QStringLiteral("Com_stmt_prepare")] -= 1;
        std::map<QString, qlonglong> out;
        for (const auto &[name, value] : after) out[name] = value - before[name];
        return out;
    };
    // The number of prepares is an upper limit, while settings, commits and rollbacks must match
    // exactly. Zero settings means that transactions are not begun or ended with SET statements.
    const struct {
        const char *what;
        std::function<void()> work;
        qlonglong prepares, settings, commits, rollbacks;
    } cases[] = {
        {"the same read ten times",
         [&] {
             for (int i = 0; i < 10; ++i)
                 driver().query(QStringLiteral("SELECT COUNT(*) FROM odbct_clientes"));
         },
         2, 0, 0, 0},
        {"ten rows added by their columns",
         [&] {
             for (int i = 0; i < 10; ++i)
                 driver().insertRow(QStringLiteral("odbct_clientes"), {QStringLiteral("Nombre")},
                                    {QStringLiteral("Fila %1").arg(i)});
         },
         // The row, with its id sent back, and the table's counter column (looked up once).
         2, 0, 0, 0},
        {"five transactions",
         [&] {
             for (int i = 0; i < 5; ++i) {
                 driver().begin();
                 driver().execute(QStringLiteral("UPDATE odbct_clientes SET Coef = %1").arg(i));
                 // Rounds 0, 2 and 4 commit and rounds 1 and 3 roll back, which gives the 3
                 // commits and 2 rollbacks expected.
                 i % 2 ? driver().rollback() : driver().commit();
             }
         },
         // The update's shape, once.
         1, 0, 3, 2},
    };
    for (const auto &c : cases) {
        auto d = delta(c.work);
        // At most, not exactly: a statement that is already prepared when the case starts makes
        // the number smaller, which is no failure.
        EXPECT_LE(d[QStringLiteral("Com_stmt_prepare")], c.prepares) << c.what;
        EXPECT_EQ(d[QStringLiteral("Com_set_option")], c.settings) << c.what;
        EXPECT_EQ(d[QStringLiteral("Com_commit")], c.commits) << c.what;
        EXPECT_EQ(d[QStringLiteral("Com_rollback")], c.rollbacks) << c.what;
    }
    // The ten added rows are there; the transactions only updated rows, so neither their commits
    // nor their rollbacks alter the count.
    EXPECT_EQ(driver().query(QStringLiteral("SELECT COUNT(*) FROM odbct_clientes")).rows[0][0].toInt(), 10);
}
