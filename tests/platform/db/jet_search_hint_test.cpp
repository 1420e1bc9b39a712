// The quick look in front of a search's LIKEs on the Jet file: it must let through every value the
// LIKE takes, whatever the text, and stop most of the others.
#include "JetFile.h"
#include "platform/db/SqlQuote.h"

#include <gtest/gtest.h>

namespace {

struct Busqueda : ::testing::Test {
    void SetUp() override {
        file.run({"CREATE TABLE T (Id LONG, V TEXT(50), N LONG)"});
        const QStringList valores = {"'García, José'",
                                     "'GARCIA Hnos'",
                                     "'O''Brien'",
                                     u"'\u0130nci'"_qs,
                                     u"'\u212Ailo'"_qs,
                                     u"'\u017Fan Luis'"_qs,
                                     "'50% Descuento'",
                                     "'San_Luis'",
                                     "'Núñez [h]'",
                                     "'a*b'",
                                     "'x]y'",
                                     "'ax1'",
                                     "''",
                                     "NULL",
                                     u"'\U0001F600 gar'"_qs,
                                     "'Straße'",
                                     "'Córdoba'",
                                     "'#1 ?x'"};
        for (int id = 1; id <= valores.size(); ++id)
            file.run({QStringLiteral("INSERT INTO T (Id, V, N) VALUES (%1, %2, %3)")
                          .arg(id)
                          .arg(valores[id - 1])
                          .arg(id * 11)});
    }
    long contar(const QString &condicion) {
        return file.scalar("SELECT COUNT(*) FROM T WHERE " + condicion).toLongLong();
    }
    dbtest::JetFile file;
};

TEST_F(Busqueda, LetsThroughEveryValueLikeOrInStrTakes) {
    const QStringList textos = {"gar",   "GAR", "garcia", "córdoba", "o_brien", "inci", "kil", "50%", "[h]",
                                "san_l", "ñ",   "#1",     "a*b",     "?x",      "k",    "ss",  "!",   "[",
                                "a[b",   "x]",  "ſan",    "straße",  "ax1",     "e, j", "san"};
    for (const QString &texto : textos) {
        SCOPED_TRACE(texto.toStdString());
        const QString q = platform::db::SqlQuote::text(texto);
        const QString like = "V LIKE " + platform::db::SqlQuote::text('%' + texto + '%');
        EXPECT_EQ(contar(like + " AND NOT jet_may_contain(" + q + ", V)"), 0);
        // Among several values, any one is enough.
        EXPECT_EQ(contar(like + " AND NOT jet_may_contain(" + q + ", NULL, N, V)"), 0);
        EXPECT_EQ(contar(like + " AND NOT jet_may_contain(" + q + ", 'zzz', V)"), 0);
        // InStr folds where LIKE lowers (the long s is an s to it alone).
        EXPECT_EQ(contar("InStr(V, " + q + ") > 0 AND NOT jet_may_contain(" + q + ", V)"), 0);
    }
}

TEST_F(Busqueda, StopsValuesThatCannotHoldTheText) {
    // Only the two spellings of García hold "gar" (the smiley's row too).
    EXPECT_EQ(contar("jet_may_contain('gar', V)"), 3);
    EXPECT_EQ(contar("jet_may_contain('zzz', V)"), 0);
    // Runs in order: "a" then "b" with anything between.
    EXPECT_EQ(contar("jet_may_contain('a_b', V)"), 1);
    // A Null never matches; a number is compared as LIKE writes it, by LIKE itself.
    EXPECT_EQ(contar("jet_may_contain('gar', NULL)"), 0);
    EXPECT_EQ(contar("jet_may_contain('zzz', N)"), contar("N IS NOT NULL"));
    // No ASCII letter to look for: everything but Null goes on to LIKE.
    EXPECT_EQ(contar("jet_may_contain('ñ', V)"), contar("V IS NOT NULL"));
}

}  // namespace
