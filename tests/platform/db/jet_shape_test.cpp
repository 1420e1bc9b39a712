// INSERTs recognised from their text as the shape of the previous one must be read exactly as
// cutting them into tokens reads them.
#include "JetFile.h"
#include "platform/db/JetDialect.h"

#include <gtest/gtest.h>

using namespace platform::db;

namespace {

// Checks that jet::sameShape, which reads an INSERT straight from its text, agrees with
// jet::tokenize. Every statement here is paired with every other and with itself, one giving the
// shape and the other being read against it. A shape is a token list plus flags for the open
// positions, where a value may change, and sameShape hands back the value tokens it found there.
// The list mixes true repeats with near misses in spacing, case, value kind and number syntax. The
// last test writes such rows to a real file and reads them back.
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

TEST(JetShape, RecognisedStatementsReadAsTheirTokens) {
    for (const char *first : kStatements) {
        const QString a = QString::fromUtf8(first);
        const jet::Tokens shape = jet::tokenize(a);
        // separateInsertValues changes the list it is given, so it works on a copy and the
        // original tokens stay available for comparison.
        jet::Tokens separated = shape;
        // A statement with no values to separate, or whose tokens do not join back into its exact
        // text, cannot serve as a shape to compare raw text with, so it is skipped as the first of
        // a pair.
        if (jet::separateInsertValues(separated).empty() || jet::join(shape) != a) continue;
        std::vector<bool> open(shape.size());
        // A position is open where separating the values changed the token's kind. Both lists are
        // read with the same index, so separating must keep the tokens lined up.
        for (size_t i = 0; i < shape.size(); ++i) open[i] = shape[i].kind != separated[i].kind;
        for (const char *second : kStatements) {
            const QString b = QString::fromUtf8(second);
            const jet::Tokens tokens = jet::tokenize(b);
            bool same = tokens.size() == shape.size();
            jet::Tokens expected;
            // This is the slow reading the shortcut has to equal. Fixed positions must agree in
            // kind and text, open ones in kind only, so a value of another kind makes a different
            // shape. The expected list is complete only if the loop ends with same still true.
            for (size_t i = 0; same && i < shape.size(); ++i) {
                same = tokens[i].kind == shape[i].kind && (open[i] || tokens[i].text == shape[i].text);
                if (open[i]) expected.push_back(tokens[i]);
            }
            jet::Tokens filled;
            SCOPED_TRACE(std::string(first) + " / " + second);
            const bool recognised = jet::sameShape(b, shape, open, filled);
            // Never a false match; a miss only for a statement its tokens do not spell as written.
            if (!recognised) {
                EXPECT_FALSE(same && jet::join(tokens) == b);
                continue;
            }
            // Both checks must stop the test rather than just record a failure: the expected list
            // means nothing for a different shape, and the loop below indexes it by the size of
            // filled.
            ASSERT_TRUE(same);
            ASSERT_EQ(filled.size(), expected.size());
            for (size_t i = 0; i < filled.size(); ++i) {
                EXPECT_EQ(filled[i].kind, expected[i].kind);
                EXPECT_EQ(filled[i].text, expected[i].text);
            }
        }
    }
}

// Rows written by statements of one shape and of shapes close to it keep the values they wrote.
TEST(JetShape, EveryRowKeepsItsOwnValues) {
    dbtest::JetFile f;
    // The first two rows share a shape. Each later one departs from it: a number where a text
    // stood, a double-quoted text, a negative number, and a column list without spaces.
    f.run({"CREATE TABLE T (A LONG, B TEXT(20), C DOUBLE, M CURRENCY)",
           "INSERT INTO T (A, B, C, M) VALUES (1, 'uno', 1.5, CCur('1,25'))",
           "INSERT INTO T (A, B, C, M) VALUES (2, 'dos''', 2e3, CCur('2,5'))",
           "INSERT INTO T (A, B, C, M) VALUES (3, 3, 3, 3)",
           "INSERT INTO T (A, B, C, M) VALUES (4, \"cuatro\", .5, 4)",
           "INSERT INTO T (A, B, C, M) VALUES (5, 'cinco', -5, CCur('5,5'))",
           "INSERT INTO T (A,B,C,M) VALUES (6, 'seis', 6, 6)"});
    platform::db::Recordset rs;
    rs.open("SELECT A, B, C, M FROM T ORDER BY A", f.connection);
    // The values are what the columns hold, not what was typed: 'dos''' is "dos" with one quote,
    // 2e3 is 2000, CCur reads the comma in '2,5' as the decimal sign, and the number 3 put in a
    // text column comes back as "3".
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
    // Reaching the end after six rows shows that no statement was run twice.
    EXPECT_TRUE(rs.EOF_());
}

}  // namespace
