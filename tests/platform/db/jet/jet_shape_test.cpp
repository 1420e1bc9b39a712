// Statements recognised from their text as the shape of one before must be read exactly as cutting
// them into tokens reads them.
#include "platform/db/JetFile.h"
#include "platform/db/jet/JetDialect.h"
#include "platform/db/jet/JetPlanCache.h"
#include "platform/runtime/ErrorState.h"

#include <gtest/gtest.h>

using namespace platform::db;

namespace {

// Each text serves both as the statement seen first and as the one checked against it, so an entry
// added here is paired with every other and with itself. Many differ from the first one in a
// single detail, such as a number cut short (1e), another kind of literal, an extra value, letter
// case or spacing. They are only cut into tokens and compared, never run, so table T need not
// exist.
const char *const kStatements[] = {
    "INSERT INTO T (A, B, C) VALUES (1, 'x', 2.5)",
    "INSERT INTO T (A, B, C) VALUES (22, 'o''brien', .5)",
    "INSERT INTO T (A, B, C) VALUES (3, '', 1e5)",
    "INSERT INTO T (A, B, C) VALUES (3, 'y', 1e)",
    "INSERT INTO T (A, B, C) VALUES (3, 'y', 1Col)",
    "INSERT INTO T (A, B, C) VALUES (-4, 'z', 5.)",
    "INSERT INTO T (A, B, C) VALUES (4, 5, 'z')",
    "INSERT INTO T (A, B, C) VALUES (4, \"dq\", 6)",
    "INSERT INTO T (A, B, C) VALUES (4, #01/02/2024#, 6)",
    "INSERT INTO T (A, B, C) VALUES (5, #2024-03-04 10:20:30#, 7)",
    "INSERT INTO T (A, B, C) VALUES (5, #x#, 7)",
    "INSERT INTO T (A, B, C) VALUES (DateValue('01/02/2024'), 'w', 6)",
    "INSERT INTO T (A, B, C) VALUES (DateValue('nada'), 'w', 6)",
    "INSERT INTO T (A, B, C) VALUES (CCur('abc'), 'w', 6)",
    "INSERT INTO T (A, B, C) VALUES (4, 'unterminated', 6.5.5)",
    "INSERT INTO T (A, B, C) VALUES (4,'w', 6)",
    "INSERT INTO T (A, B, C)  VALUES (4, 'w', 6)",
    "insert into T (A, B, C) values (4, 'w', 6)",
    "INSERT INTO T (A, B, C) VALUES (4, 'w', 6);",
    "INSERT INTO T (A, B, C) VALUES (4, 'w')",
    "INSERT INTO T (A, B, C) VALUES (4, 'w', 6, 7)",
    "INSERT INTO T (A, B, C) VALUES (4, 'unterminated, 6)",
    "INSERT INTO [T] (A, B, C) VALUES (4, 'w', 6)",
    "INSERT INTO T (A, B, C) VALUES (CCur('1,5'), 'w', 6)",
    "INSERT INTO T (A, B, C) VALUES (CCur('2,75'), 'v', 7)",
    "INSERT INTO T (A, B, C) VALUES (4, 'w', 6) ",
    "INSERT INTO T (A, B, C) VALUES (4, 'w', 6.5.5)",
    "INSERT INTO T (A, B, C) VALUES (4, 'w', 6e+3)",
    "INSERT INTO T (A, B, C) VALUES (4, 'w', 6e+x)",
};

// The tokens of a statement; none for one that is a syntax error.
std::optional<jet::Tokens> tokensOf(const QString &statement) {
    try {
        return jet::tokenize(statement);
    } catch (const platform::VbError &) {
        // An empty optional keeps a syntax error apart from an empty list of tokens. Only VbError
        // is turned into it; another exception would go on and fail the test.
        return std::nullopt;
    }
}

// Every ordered pair is tried: the first text gives the shape and its open places, the second is
// offered to sameShape, and the verdict is checked against a plain comparison of the two token
// lists.
TEST(JetShape, RecognisedStatementsReadAsTheirTokens) {
    for (const char *first : kStatements) {
        const QString a = QString::fromUtf8(first);
        const auto written = tokensOf(a);
        // A text that is no statement has no shape to offer, but it still takes part as the second
        // of a pair, where it must be turned down.
        if (!written) continue;
        const jet::Tokens &shape = *written;
        // separateInsertValues changes the tokens it is given, so it works on a copy; shape keeps
        // the literals as written, and comparing the two lists tells where values stood.
        jet::Tokens separated = shape;
        // Two kinds of text are passed over as a first statement: those from which no value was
        // separated, and those that join does not spell back letter for letter.
        if (jet::separateInsertValues(separated).empty() || jet::join(shape) != a) continue;
        // The values are open; a folded call stays fixed text around its argument.
        std::vector<bool> open(shape.size());
        // A place is open when the copy has a ? where the statement had something else; a ? the
        // statement itself wrote stays fixed. Reading both lists by one index relies on
        // separateInsertValues putting each ? in place, without adding or dropping tokens.
        for (size_t i = 0; i < shape.size(); ++i)
            open[i] = separated[i].isSymbol("?") && !shape[i].isSymbol("?");
        for (const char *second : kStatements) {
            const QString b = QString::fromUtf8(second);
            const auto cut = tokensOf(b);
            jet::Tokens filled;
            if (!cut) {
                // Recognition skips the tokenizer, so it must not accept a text the tokenizer
                // refuses; otherwise a syntax error would pass as a statement of the known shape.
                EXPECT_FALSE(jet::sameShape(b, shape, open, filled)) << first << " / " << second;
                continue;
            }
            const jet::Tokens &tokens = *cut;
            // Equal length is settled first, because the loop reads both lists by the same index
            // and ends at the first difference. After an early end, expected is incomplete, which
            // does no harm: it is read only once same has been asserted.
            bool same = tokens.size() == shape.size();
            jet::Tokens expected;
            for (size_t i = 0; same && i < shape.size(); ++i) {
                // The kind must agree even at an open place, while the text may differ only there.
                // With VALUES (1, 'x', 2.5) as the shape, (22, 'o''brien', .5) can match, but (4,
                // 5, 'z') cannot, having a number where the string was.
                same = tokens[i].kind == shape[i].kind && (open[i] || tokens[i].text == shape[i].text);
                if (open[i]) expected.push_back(tokens[i]);
            }
            SCOPED_TRACE(std::string(first) + " / " + second);
            const bool recognised = jet::sameShape(b, shape, open, filled);
            // Never a false match; a miss only for a statement its tokens do not spell as written.
            if (!recognised) {
                EXPECT_FALSE(same && jet::join(tokens) == b);
                continue;
            }
            // A false match ends the whole test here, as the values compared below would belong to
            // different places of the two statements.
            ASSERT_TRUE(same);
            ASSERT_EQ(filled.size(), expected.size());
            for (size_t i = 0; i < filled.size(); ++i) {
                // Kind is compared as well as text, since a quoted 6 and a bare 6 are different
                // values even if their text is the same.
                EXPECT_EQ(filled[i].kind, expected[i].kind);
                EXPECT_EQ(filled[i].text, expected[i].text);
            }
        }
    }
}

// Rows written by statements of one shape and of shapes close to it keep the values they wrote.
TEST(JetShape, EveryRowKeepsItsOwnValues) {
    dbtest::JetFile f;
    // The order of the inserts matters, as each follows one of a like shape. Row 2 repeats the
    // shape of row 1 with other values, row 3 puts numbers where a string and a call stood, row 4
    // quotes with double quotes, and row 6 leaves out the spaces.
    f.run({"CREATE TABLE T (A LONG, B TEXT(20), C DOUBLE, M CURRENCY)",
           "INSERT INTO T (A, B, C, M) VALUES (1, 'uno', 1.5, CCur('1,25'))",
           "INSERT INTO T (A, B, C, M) VALUES (2, 'dos''', 2e3, CCur('2,5'))",
           "INSERT INTO T (A, B, C, M) VALUES (3, 3, 3, 3)",
           "INSERT INTO T (A, B, C, M) VALUES (4, \"cuatro\", .5, 4)",
           "INSERT INTO T (A, B, C, M) VALUES (5, 'cinco', -5, CCur('5,5'))",
           "INSERT INTO T (A,B,C,M) VALUES (6, 'seis', 6, 6)"});
    platform::db::Recordset rs;
    rs.open("SELECT A, B, C, M FROM T ORDER BY A", f.connection);
    // These are the values as stored: 'dos''' loses its doubled quote, 2e3 is 2000, CCur('1,25')
    // takes the comma as decimal sign, and the bare 3 written to the TEXT column comes back as
    // "3".
    const std::tuple<int, const char *, double, double> expected[] = {
        {1, "uno", 1.5, 1.25}, {2, "dos'", 2000, 2.5}, {3, "3", 3, 3},
        {4, "cuatro", 0.5, 4}, {5, "cinco", -5, 5.5},  {6, "seis", 6, 6},
    };
    for (const auto &[a, b, c, m] : expected) {
        ASSERT_FALSE(rs.EOF_());
        EXPECT_EQ(rs.field(0).value(), QVariant(a));
        EXPECT_EQ(rs.field(1).value(), QVariant(QString::fromUtf8(b))) << a;
        EXPECT_EQ(rs.field(2).value(), QVariant(c)) << a;
        EXPECT_EQ(rs.field(3).value(), QVariant(m)) << a;
        rs.moveNext();
    }
    EXPECT_TRUE(rs.EOF_());
}

}  // namespace

namespace {

// Dates and the CCur and DateValue of texts, recognised or cut into tokens, keep their values; one
// Jet refuses fails as it always did, also in the middle of a run of one shape.
TEST(JetShape, DatesAndConvertedTextsKeepTheirValues) {
    dbtest::JetFile f;
    f.run(
        {"CREATE TABLE D (A LONG, F DATETIME, V DATETIME, M CURRENCY)",
         "INSERT INTO D (A, F, V, M) VALUES (1, #01/02/2024#, DateValue('15/01/2024'), CCur('1.234,56789'))",
         "INSERT INTO D (A, F, V, M) VALUES (2, #2024-03-04 10:20:30#, DateValue('2024-02-29 10:00:00'), "
         "CCur('2,5'))",
         "INSERT INTO D (A, F, V, M) VALUES (3, #12/31/2024#, DateValue('1/3/24'), CCur('-3'))"});
    // Each has the form of the rows already accepted and one bad value: a month 13, a text that is
    // no date, a text that is no amount. All carry A = 4, so a row left behind by a refused insert
    // would turn up between 3 and 5 in the reading below.
    const char *refused[] = {
        "INSERT INTO D (A, F, V, M) VALUES (4, #13/45/2024#, DateValue('01/01/2024'), CCur('1'))",
        "INSERT INTO D (A, F, V, M) VALUES (4, #01/01/2024#, DateValue('nada'), CCur('1'))",
        "INSERT INTO D (A, F, V, M) VALUES (4, #01/01/2024#, DateValue('01/01/2024'), CCur('abc'))",
    };
    for (const char *sql : refused)
        EXPECT_THROW(f.connection.execute(QString::fromUtf8(sql)), platform::VbError) << sql;
    // A good row of the same form after the three refusals shows that a failed statement does not
    // spoil those that follow.
    f.run({"INSERT INTO D (A, F, V, M) VALUES (5, #02/03/2024#, DateValue('05/06/2024'), CCur('7'))"});
    using DT = QDateTime;
    // A #date# is read month first and DateValue day first, so #02/03/2024# is 3 February while
    // '05/06/2024' is 5 June. DateValue drops the time of day, and CCur takes the dot as thousands
    // sign and rounds to four decimals: '1.234,56789' gives 1234.5679.
    const std::tuple<int, DT, DT, double> expected[] = {
        {1, DT(QDate(2024, 1, 2), QTime(0, 0)), DT(QDate(2024, 1, 15), QTime(0, 0)), 1234.5679},
        {2, DT(QDate(2024, 3, 4), QTime(10, 20, 30)), DT(QDate(2024, 2, 29), QTime(0, 0)), 2.5},
        {3, DT(QDate(2024, 12, 31), QTime(0, 0)), DT(QDate(2024, 3, 1), QTime(0, 0)), -3},
        {5, DT(QDate(2024, 2, 3), QTime(0, 0)), DT(QDate(2024, 6, 5), QTime(0, 0)), 7},
    };
    platform::db::Recordset rs;
    rs.open("SELECT A, F, V, M FROM D ORDER BY A", f.connection);
    for (const auto &[a, fecha, valor, monto] : expected) {
        ASSERT_FALSE(rs.EOF_());
        EXPECT_EQ(rs.field(0).value(), QVariant(a));
        EXPECT_EQ(rs.field(1).value(), QVariant(fecha)) << a;
        EXPECT_EQ(rs.field(2).value(), QVariant(valor)) << a;
        EXPECT_EQ(rs.field(3).value(), QVariant(monto)) << a;
        rs.moveNext();
    }
    EXPECT_TRUE(rs.EOF_());
}

}  // namespace

namespace {

// A run writes a voucher, its lines and its notes in turn, many rows repeating a date: every row
// keeps the values it wrote, whatever shape came before it.
TEST(JetShape, RowsOfShapesWrittenInTurnKeepTheirValues) {
    dbtest::JetFile f;
    f.run({"CREATE TABLE Cab (Id LONG, Fecha DATETIME, Cliente TEXT(30), Total CURRENCY)",
           "CREATE TABLE Lin (Id LONG, Linea LONG, Detalle TEXT(40), Importe CURRENCY, Alta DATETIME)",
           "CREATE TABLE Nota0 (Id LONG, Texto TEXT(20))", "CREATE TABLE Nota1 (Id LONG, Texto TEXT(20))",
           "CREATE TABLE Nota2 (Id LONG, Texto TEXT(20))"});
    struct Row {
        int id;
        const char *fecha;    // as DateValue reads it, day first
        const char *literal;  // the same day as a #date#, month first
        QDate day;
        const char *written;  // the text as the statement quotes it
        const char *stored;
        const char *money;
        double amount;
    };
    // Neighbouring rows repeat a date or an amount while the rest changes, and accented, empty,
    // quoted and plain texts alternate, so a value carried over from an earlier row would show.
    // The ids must go up, because the checks read the tables in id order and walk this list beside
    // them.
    const Row rows[] = {
        {1, "15/01/2024", "01/15/2024", QDate(2024, 1, 15), "Pérez", "Pérez", "1.234,5", 1234.5},
        {2, "15/01/2024", "01/15/2024", QDate(2024, 1, 15), "O''Brien", "O'Brien", "2,25", 2.25},
        {3, "16/01/2024", "01/16/2024", QDate(2024, 1, 16), "Ñandú SA", "Ñandú SA", "3", 3},
        {4, "15/01/2024", "01/15/2024", QDate(2024, 1, 15), "", "", "-0,5", -0.5},
        {5, "29/02/2024", "02/29/2024", QDate(2024, 2, 29), "x''", "x'", "1,23456", 1.2346},
        {6, "29/02/2024", "02/29/2024", QDate(2024, 2, 29), "ascii", "ascii", "1,23456", 1.2346},
    };
    for (const Row &r : rows) {
        const QString text = QString::fromUtf8(r.written);
        f.connection.execute(
            QStringLiteral("INSERT INTO Cab (Id, Fecha, Cliente, Total) VALUES (%1, DateValue('%2'), '%3', "
                           "CCur('%4'))")
                .arg(r.id)
                .arg(QLatin1String(r.fecha), text, QLatin1String(r.money)));
        // The line number goes in twice, as a value and inside the quoted text, so row 2 writes
        // 'O''Brien 1' and then 'O''Brien 2'. The amount is written as a bare number with a
        // decimal point, not through CCur.
        for (int linea = 1; linea <= 2; ++linea)
            f.connection.execute(
                QStringLiteral("INSERT INTO Lin (Id, Linea, Detalle, Importe, Alta) VALUES (%1, %2, '%3 %2', "
                               "%4, #%5#)")
                    .arg(r.id)
                    .arg(linea)
                    .arg(text)
                    .arg(r.amount * linea, 0, 'g', 10)
                    .arg(QLatin1String(r.literal)));
        // The three tables have the same columns, so these statements differ in the table's name
        // besides their values. Ids 1 and 4 go to Nota1, 2 and 5 to Nota2, 3 and 6 to Nota0.
        f.connection.execute(QStringLiteral("INSERT INTO Nota%1 (Id, Texto) VALUES (%2, '%3')")
                                 .arg(r.id % 3)
                                 .arg(r.id)
                                 .arg(text));
    }
    // Walks a result beside the list of rows, perRow records for each, and hands k, counted from
    // 1, to the comparison. The query must sort in that same order. A failed ASSERT in here leaves
    // only this lambda, so the later checks still run.
    const auto check = [&](const QString &sql, int perRow, const auto &expect) {
        platform::db::Recordset rs;
        rs.open(sql, f.connection);
        for (const Row &r : rows) {
            for (int k = 1; k <= perRow; ++k) {
                ASSERT_FALSE(rs.EOF_()) << sql.toStdString() << " row " << r.id;
                SCOPED_TRACE(sql.toStdString() + " row " + std::to_string(r.id));
                expect(rs, r, k);
                rs.moveNext();
            }
        }
        EXPECT_TRUE(rs.EOF_());
    };
    check("SELECT Id, Fecha, Cliente, Total FROM Cab ORDER BY Id", 1,
          [](platform::db::Recordset &rs, const Row &r, int) {
              EXPECT_EQ(rs.field(0).value(), QVariant(r.id));
              EXPECT_EQ(rs.field(1).value(), QVariant(QDateTime(r.day, QTime(0, 0))));
              EXPECT_EQ(rs.field(2).value(), QVariant(QString::fromUtf8(r.stored)));
              EXPECT_EQ(rs.field(3).value(), QVariant(r.amount));
          });
    check("SELECT Linea, Detalle, Importe, Alta FROM Lin ORDER BY Id, Linea", 2,
          [](platform::db::Recordset &rs, const Row &r, int linea) {
              EXPECT_EQ(rs.field(0).value(), QVariant(linea));
              EXPECT_EQ(rs.field(1).value(),
                        QVariant(QString::fromUtf8(r.stored) + ' ' + QString::number(linea)));
              // The expected amount is a product of doubles, while the stored one went through
              // decimal text and a currency column, so they are compared within rounding.
              EXPECT_DOUBLE_EQ(rs.field(2).value().toDouble(), r.amount * linea);
              EXPECT_EQ(rs.field(3).value(), QVariant(QDateTime(r.day, QTime(0, 0))));
          });
    // Each note is looked up by id in the table it was meant for, so a row sent to the table of an
    // earlier statement would not be found.
    for (const Row &r : rows)
        EXPECT_EQ(f.scalar(QStringLiteral("SELECT Texto FROM Nota%1 WHERE Id = %2").arg(r.id % 3).arg(r.id)),
                  QVariant(QString::fromUtf8(r.stored)))
            << r.id;
}

}  // namespace

namespace {

// Some neighbours differ only in a number that is no plain value to compare with: the count after
// TOP, or the column position after ORDER BY. Others differ in the length of an IN list, in a LIKE
// pattern or in the kind of a literal, and some are errors, whose message must also stay the same.
const char *const kQueries[] = {
    "SELECT A FROM T WHERE A = 1 AND B = 'x'",
    "SELECT A FROM T WHERE A = 22 AND B = 'o''brien'",
    "SELECT A FROM T WHERE A = 1.5 AND B = ''",
    "SELECT A FROM T WHERE A = .5 AND B = 'x'",
    "SELECT A FROM T WHERE A = 1e5 AND B = 'y'",
    "SELECT A FROM T WHERE A = 1e+5 AND B = 'y'",
    "SELECT A FROM T WHERE A = 1Col AND B = 'y'",
    "SELECT A FROM T WHERE A = 99999999999999999999 AND B = 'y'",
    "SELECT A FROM T WHERE A = 'uno' AND B = 2",
    "SELECT A FROM T WHERE A = #01/02/2024# AND B = 'x'",
    "SELECT A FROM T WHERE A = #13/45/2024# AND B = 'x'",
    "SELECT A FROM T WHERE A = #x# AND B = 'x'",
    "SELECT A FROM T WHERE A = 1 AND B = \"dq\"",
    "SELECT A FROM T WHERE A = 1 AND B = 'ñandú €'",
    "SELECT A FROM T WHERE A = 1 AND B LIKE 'x*'",
    "SELECT A FROM T WHERE A = 1 AND B LIKE 'y*'",
    "SELECT A, 1 FROM T WHERE A = 1 AND B = 'x'",
    "SELECT A, 2 FROM T WHERE A = 1 AND B = 'x'",
    "SELECT A FROM T WHERE A = 1 AND B = 'x' ORDER BY 1",
    "SELECT A FROM T WHERE A = 1 AND B = 'x' ORDER BY 2",
    "SELECT TOP 3 A FROM T WHERE A = 1",
    "SELECT TOP 4 A FROM T WHERE A = 1",
    "SELECT A FROM T WHERE A IN (1, 2) AND B = 'x'",
    "SELECT A FROM T WHERE A IN (1, 2, 3) AND B = 'x'",
    "SELECT A FROM T WHERE A = 1 AND B = 'x';",
    "SELECT A FROM T WHERE A =1 AND B = 'x'",
    "select a from t where a = 1 and b = 'x'",
    "SELECT A FROM T WHERE A = 1 AND B = 'unterminated",
    "SELECT A FROM T WHERE A = 6.5.5 AND B = 'x'",
    "SELECT A FROM T WHERE A = 1 AND B = ?",
    "UPDATE T SET B = 'x' WHERE A = 1",
    "UPDATE T SET B = 'zz' WHERE A = -5",
    "UPDATE T SET B = CCur('1,5') WHERE A = 1",
    "UPDATE T SET B = 2 WHERE A = 'x'",
    "DELETE FROM T WHERE A = 1",
    "DELETE FROM T WHERE A = 1.",
    // Without values: found by their text from the third time on.
    "SELECT MAX(A) AS M FROM T",
    "SELECT MAX(A) FROM T",
    "SELECT A FROM T WHERE A = B",
    "INSERT INTO T (A) SELECT B FROM T",
    "SELECT A FROM",
};

// The plan of a statement, or the error it gives.
struct Planned {
    jet::Plan plan;
    QString error;
};

// The cache is changed by the call, so what one statement leaves in it is there for the next. On
// an error the plan stays empty, which lets two failures be compared like two plans.
Planned planned(jet::PlanCache &cache, const QString &statement) {
    try {
        return {cache.plan(statement), {}};
    } catch (const platform::VbError &e) {
        return {{}, e.description()};
    }
}

// A statement taken for the shape of the one before gets the plan and values it gets on its own.
TEST(JetShape, RecognisedQueriesGetTheirOwnPlanAndValues) {
    for (const char *first : kQueries)
        for (const char *second : kQueries) {
            SCOPED_TRACE(std::string(first) + " / " + second);
            // A new cache for each pair keeps earlier pairs out of the result, so a failure
            // depends only on the two statements named in the trace.
            jet::PlanCache cache;
            // Twice, so the first statement's plan is kept too.
            planned(cache, QString::fromUtf8(first));
            planned(cache, QString::fromUtf8(first));
            // This is the third request to the cache; where both statements are the same text, it
            // is also the third time that text is seen.
            const Planned got = planned(cache, QString::fromUtf8(second));
            // A cache that has seen nothing gives the reference: the plan or error of the second
            // statement alone.
            jet::PlanCache fresh;
            const Planned expected = planned(fresh, QString::fromUtf8(second));
            EXPECT_EQ(got.error.toStdString(), expected.error.toStdString());
            EXPECT_EQ(got.plan.sql.toStdString(), expected.plan.sql.toStdString());
            ASSERT_EQ(got.plan.params.size(), expected.plan.params.size());
            for (size_t i = 0; i < got.plan.params.size(); ++i) {
                // The type is checked apart from the value because QVariant takes an integer 1 and
                // a double 1.0 as equal, which would hide a parameter that kept the type of the
                // statement before.
                EXPECT_EQ(got.plan.params[i].userType(), expected.plan.params[i].userType()) << i;
                EXPECT_EQ(got.plan.params[i], expected.plan.params[i]) << i;
            }
        }
}

}  // namespace
