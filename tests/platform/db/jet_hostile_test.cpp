// Statements and function arguments a user or a damaged value can produce: names stay names,
// malformed text is refused, and no argument overflows or runs for ever.
#include "JetFile.h"
#include "platform/db/ErrorCodes.h"
#include "platform/db/ValueRules.h"
#include "platform/runtime/ErrorState.h"
#include "support/QtPrinters.h"
#include "support/VbErrorOf.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::db;
using testsupport::vbErrorNumberOf;

namespace {

// Runs statements with odd names, broken text and extreme arguments through the Jet connection and
// checks the rows they leave or the error numbers they raise. The fixture gives each of its tests
// a new file holding two Clientes and two Pedidos, and the expected counts and texts depend on
// those four rows. Statements go in through execute, a Recordset or the driver's query, and scalar
// reads the result back. The JetLike test uses no file and calls ValueRules::like directly.
class JetHostileTest : public ::testing::Test {
protected:
    void SetUp() override {
        f.run({"CREATE TABLE Clientes (Id LONG, Nombre TEXT(50), Apellido TEXT(50))",
               "CREATE TABLE Pedidos (Id LONG, Cliente LONG, Nota TEXT(100))",
               "INSERT INTO Clientes VALUES (1, 'Ana', 'Paz')",
               "INSERT INTO Clientes VALUES (2, 'Bea', 'Sol')", "INSERT INTO Pedidos VALUES (10, 1, 'x')",
               "INSERT INTO Pedidos VALUES (20, 2, 'y')"});
    }
    dbtest::JetFile f;
};

TEST_F(JetHostileTest, BracketedAndBacktickNamesStayColumnsInConcatenationsAndJoinedUpdates) {
    struct Case {
        const char *statement;
        const char *check;
        const char *expected;
    };
    // The cases share one file and run in this order. The second leaves Bea's Apellido as "Bea-2",
    // and the fourth copies that text into Nota, so moving or removing the second breaks the
    // fourth and the check after the loop.
    const Case cases[] = {
        {"UPDATE Clientes SET Apellido = [Nombre] & ' SA' WHERE Id = 1",
         "SELECT Apellido FROM Clientes WHERE Id = 1", "Ana SA"},
        {"UPDATE Clientes SET Apellido = `Nombre` & '-' & [Id] WHERE Id = 2",
         "SELECT Apellido FROM Clientes WHERE Id = 2", "Bea-2"},
        {"UPDATE Pedidos INNER JOIN Clientes ON Pedidos.Cliente = Clientes.Id SET Pedidos.Nota = "
         "[Clientes].[Nombre] & ' ' & [Pedidos].[Id] WHERE [Clientes].[Id] = 1",
         "SELECT Nota FROM Pedidos WHERE Id = 10", "Ana 10"},
        {"UPDATE [Pedidos] INNER JOIN [Clientes] ON [Pedidos].[Cliente] = [Clientes].[Id] SET [Nota] = "
         "`Apellido` WHERE [Clientes].[Nombre] = 'Bea'",
         "SELECT Nota FROM Pedidos WHERE Id = 20", "Bea-2"},
        {"UPDATE Clientes SET Apellido = \"Nombre\" & '!' WHERE Id = 1",  // "..." is a text in Jet
         "SELECT Apellido FROM Clientes WHERE Id = 1", "Nombre!"},
    };
    for (const Case &c : cases) {
        f.connection.execute(QString::fromUtf8(c.statement));
        EXPECT_EQ(f.scalar(QString::fromUtf8(c.check)).toString(), QString::fromUtf8(c.expected))
            << c.statement;
    }
    // Row 2 still has Nombre "Bea" and Apellido "Bea-2", because the last case changed only row 1.
    // The joined text is therefore "BeaBea-2", with both quoting styles read as columns in a
    // select list too.
    EXPECT_EQ(f.scalar("SELECT [Nombre] & `Apellido` FROM Clientes WHERE Id = 2").toString(), "BeaBea-2");
}

TEST_F(JetHostileTest, AnUnknownBracketedNameIsAnErrorNotAText) {
    // Taken as a text, the name would do damage quietly: the UPDATE would write "NoExiste" into
    // both rows, and the last WHERE would compare the text with itself and accept every row.
    for (const char *sql : {"SELECT [NoExiste] FROM Clientes", "UPDATE Clientes SET Apellido = [NoExiste]",
                            "SELECT Nombre FROM Clientes WHERE [NoExiste] = 'NoExiste'"})
        EXPECT_EQ(vbErrorNumberOf([&] { f.scalar(QString::fromUtf8(sql)); }), ErrorCode::NoSuchColumnOrTable)
            << sql;
    // An error number alone would not show whether the refused UPDATE had already written
    // something, so the rows are counted as well.
    EXPECT_EQ(f.scalar("SELECT COUNT(*) FROM Clientes WHERE Apellido = 'NoExiste'"), QVariant(0));
}

// Cut short or read differently, these would run a statement the caller never wrote.
TEST_F(JetHostileTest, MalformedStatementsAreSyntaxErrorsAndChangeNothing) {
    // This valid insert must come first: the malformed inserts after it differ from it only in
    // their values, so a shortcut that trusts the previous statement's shape would be caught here.
    f.run({"INSERT INTO Clientes (Id, Nombre) VALUES (5, 'Eva')"});  // the shape the next ones repeat
    // Each text has a number with two dots, a quote, bracket or backtick that is not closed, or a
    // NUL in the middle. Cut at the NUL, the DELETE would lose its WHERE and empty the table, and
    // the UPDATE would rename every client. The NUL is joined on as a QChar because a plain C
    // string would end there.
    const QString statements[] = {
        "INSERT INTO Clientes (Id, Nombre) VALUES (1.2.3, 'Eva')",
        "INSERT INTO Clientes (Id, Nombre) VALUES (6, 'Eva)",
        "INSERT INTO Clientes (Id, Nombre) VALUES (6, \"Eva)",
        "UPDATE Clientes SET Nombre = 'x' WHERE Id = 1.2.3",
        "UPDATE [Clientes SET Nombre = 'x'",
        "UPDATE `Clientes SET Nombre = 'x'",
        QStringLiteral("DELETE FROM Clientes") + QChar(0) + QStringLiteral(" WHERE Id = 1"),
        QStringLiteral("UPDATE Clientes SET Nombre = 'x'") + QChar(0) + QStringLiteral(" WHERE Id = 2"),
        "SELECT 'abc",
    };
    for (const QString &sql : statements)
        EXPECT_EQ(vbErrorNumberOf([&] { f.connection.execute(sql); }), ErrorCode::CannotPrepare)
            << sql.toStdString();
    // Two rows from SetUp plus Eva make three: no malformed insert added a row and the DELETE
    // removed none.
    EXPECT_EQ(f.scalar("SELECT COUNT(*) FROM Clientes"), QVariant(3));
    EXPECT_EQ(f.scalar("SELECT COUNT(*) FROM Clientes WHERE Nombre = 'x'"), QVariant(0));
    // A NUL inside a value is data, bound as it is.
    f.connection.execute(QStringLiteral("INSERT INTO Clientes (Id, Nombre) VALUES (7, 'a") + QChar(0) +
                         QStringLiteral("b')"));
    // The length is 3 for "a", the NUL and "b". A value cut at the NUL would give 1.
    EXPECT_EQ(f.scalar("SELECT Len(Nombre) FROM Clientes WHERE Id = 7"), QVariant(3));
}

// An insert that arrives by a path meant for reading must still be carried out with its values.
// The three statements have the same shape but different values, so values left over from the
// previous one would show in the row read back.
TEST_F(JetHostileTest, InsertsRunThroughAQueryStoreTheirValues) {
    Recordset rs;
    rs.open("INSERT INTO Clientes (Id, Nombre, Apellido) VALUES (8, 'Flor', 'Luz')", f.connection);
    f.connection.driver().query("INSERT INTO Clientes (Id, Nombre, Apellido) VALUES (9, 'Gil', 'Mar')");
    f.connection.driver().query("INSERT INTO Clientes (Id, Nombre, Apellido) VALUES (11, 'Ivo', 'Rey')");
    EXPECT_EQ(f.scalar("SELECT Nombre & ' ' & Apellido FROM Clientes WHERE Id = 8").toString(), "Flor Luz");
    EXPECT_EQ(f.scalar("SELECT Nombre & ' ' & Apellido FROM Clientes WHERE Id = 9").toString(), "Gil Mar");
    EXPECT_EQ(f.scalar("SELECT Nombre & ' ' & Apellido FROM Clientes WHERE Id = 11").toString(), "Ivo Rey");
    // A row inserted without its values would have a Null Nombre, whatever its Id, so this also
    // finds rows that the three lookups by Id would miss.
    EXPECT_EQ(f.scalar("SELECT COUNT(*) FROM Clientes WHERE Nombre IS NULL"), QVariant(0));
}

TEST_F(JetHostileTest, HugeOrInvalidFunctionArgumentsGiveJetsErrors) {
    // In VB, 6 is overflow and 5 is an invalid call. Text functions and DateSerial give 6 when a
    // number does not fit the argument's integer type, such as 1e12, or month 40000 against a
    // 16-bit limit of 32767. They give 5 when it fits but makes no sense, such as Space(-1), or
    // month 13 of 9999, which falls in the year 10000. DateAdd gives 5 in all its cases here, even
    // for 1e300.
    const std::pair<const char *, long> cases[] = {
        {"SELECT Space(1e12)", 6},
        {"SELECT Space(-1)", 5},
        {"SELECT Mid('abc', 1e12)", 6},
        {"SELECT Mid('abc', 0)", 5},
        {"SELECT Mid('abc', 1, -1)", 5},
        {"SELECT Mid('abc', 1, 1e15)", 6},
        {"SELECT Left('abc', 1e15)", 6},
        {"SELECT Left('abc', -1)", 5},
        {"SELECT Right('abc', -1e300)", 6},
        {"SELECT InStr(1e12, 'abc', 'b')", 6},
        {"SELECT InStr(0, 'abc', 'b')", 5},
        {"SELECT DateSerial(1e9, 1, 1)", 6},
        {"SELECT DateSerial(2024, 40000, 1)", 6},
        {"SELECT DateSerial(9999, 13, 1)", 5},
        {"SELECT DateSerial(2024, 1, -1e300)", 6},
        {"SELECT DateAdd('s', 1e18, #01/01/2024#)", 5},
        {"SELECT DateAdd('yyyy', 1e9, #01/01/2024#)", 5},
        {"SELECT DateAdd('m', 1e7, #01/01/2024#)", 5},
        {"SELECT DateAdd('h', 1e11, #01/01/2024#)", 5},
        {"SELECT DateAdd('d', -1e6, #01/01/2024#)", 5},
        {"SELECT DateAdd('ww', 1e300, #01/01/2024#)", 5},
    };
    for (const auto &[sql, number] : cases)
        EXPECT_EQ(vbErrorNumberOf([&] { f.scalar(QString::fromUtf8(sql)); }), number) << sql;
    // These sit just inside the limits and must not raise an error. A length of 1e9 still fits 32
    // bits and simply stops at the end of the text, a start beyond the end finds nothing, 2024
    // plus 7975 is 9999, the last year allowed, and 30 February 2024 rolls over to 1 March.
    const std::pair<const char *, QVariant> inRange[] = {
        {"SELECT Left('abc', 5)", QString("abc")},
        {"SELECT Mid('abc', 10)", QString("")},
        {"SELECT Mid('abc', 2, 1e9)", QString("bc")},
        {"SELECT Len(Space(3))", 3},
        {"SELECT InStr(9, 'abc', 'b')", 0},
        {"SELECT DateAdd('yyyy', 7975, #01/01/2024#)", QDateTime(QDate(9999, 1, 1), QTime(0, 0))},
        {"SELECT DateSerial(2024, 2, 30)", QDateTime(QDate(2024, 3, 1), QTime(0, 0))},
    };
    for (const auto &[sql, expected] : inRange) EXPECT_EQ(f.scalar(QString::fromUtf8(sql)), expected) << sql;
}

// Each "%" followed by text used to try every split of the rest: six of them on 200 characters ran
// for hours. The matcher keeps one way back, so this finishes at once.
TEST(JetLike, TimeDoesNotGrowWithTheWaysAPatternCanSplitTheText) {
    // A text of one repeated letter is the worst case, since every "a" in the pattern can match at
    // almost any position. Without a final "b" the match must fail, and only after the possible
    // splits are ruled out; with the "b" added, the same pattern must succeed.
    const QString text = QString(20000, 'a');
    EXPECT_FALSE(ValueRules::like(text, u"%a%a%a%a%a%a%a%a%a%a%b"));
    EXPECT_TRUE(ValueRules::like(text + 'b', u"%a%a%a%a%a%a%a%a%a%a%b"));
    // The last sign asks for a digit and the text has none, so this fails in the same way with the
    // other family of wildcards.
    EXPECT_FALSE(ValueRules::like(text, u"*a*a*a*a*a*a*?*#"));
    struct Case {
        const char16_t *text;
        const char16_t *pattern;
        bool matches;
    };
    // Several cases need the star to move on after a partial match. For "*ab?" on "abcabd", the
    // first "ab" takes "c" and leaves "abd" over, so the star has to stretch to the second "ab",
    // where "d" ends the text. An unclosed "[" matches nothing, not even the same characters, and
    // "a*a*a*a" needs four letters where the text has three.
    const Case cases[] = {
        {u"Ñandú SA", u"ñan*", true},
        {u"abcabd", u"*ab?", true},
        {u"abcabd", u"*abc", false},
        {u"A12", u"A##", true},
        {u"A1x", u"A##", false},
        {u"bxc", u"b[!a]c", true},
        {u"bac", u"b[!a]c", false},
        {u"m", u"[a-z]", true},
        {u"abc", u"a%c", true},
        {u"ab", u"a_c", false},
        {u"", u"*", true},
        {u"", u"?", false},
        {u"a[", u"a[", false},
        {u"aaa", u"a*a*a*a", false},
        {u"xaxbxc", u"*a*b*c", true},
        {u"mississippi", u"m*iss*ppi", true},
        {u"mississippi", u"m*iss*pi*x", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ValueRules::like(QStringView(c.text), QStringView(c.pattern)), c.matches)
            << QString::fromUtf16(c.text).toStdString() << " LIKE "
            << QString::fromUtf16(c.pattern).toStdString();
}

}  // namespace
