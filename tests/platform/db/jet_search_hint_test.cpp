// The quick look in front of a search's LIKEs on the Jet file, and inside LIKE itself: it must let
// through every value the LIKE takes, whatever the text, and stop most of the others.
#include "JetFile.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/ValueRules.h"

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
    // The ids of the text values `value LIKE pattern` takes by the Jet file's own rule, compared
    // here rather than by the database, whose LIKE looks first itself.
    QString segunLaRegla(const QString &pattern) {
        platform::db::Recordset rs;
        rs.open(QStringLiteral("SELECT Id, V FROM T WHERE V IS NOT NULL ORDER BY Id"), file.connection);
        QStringList ids;
        for (long f = 0; f < rs.recordCount(); ++f)
            if (platform::db::ValueRules::like(rs.valueAt(f, 1).toString(), pattern))
                ids << rs.valueAt(f, 0).toString();
        return ids.join(',');
    }
    QString ids(const QString &condicion) {
        platform::db::Recordset rs;
        rs.open("SELECT Id FROM T WHERE " + condicion + " ORDER BY Id", file.connection);
        QStringList ids;
        for (long f = 0; f < rs.recordCount(); ++f) ids << rs.valueAt(f, 0).toString();
        return ids.join(',');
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
        const QString tomadas = segunLaRegla('%' + texto + '%');
        const QString like = tomadas.isEmpty() ? QStringLiteral("1=0") : "Id IN (" + tomadas + ")";
        EXPECT_EQ(contar(like + " AND NOT jet_may_contain(" + q + ", V)"), 0);
        // Among several values, any one is enough.
        EXPECT_EQ(contar(like + " AND NOT jet_may_contain(" + q + ", NULL, N, V)"), 0);
        EXPECT_EQ(contar(like + " AND NOT jet_may_contain(" + q + ", 'zzz', V)"), 0);
        // InStr folds where LIKE lowers (the long s is an s to it alone).
        EXPECT_EQ(contar("InStr(V, " + q + ") > 0 AND NOT jet_may_contain(" + q + ", V)"), 0);
    }
}

// LIKE looks at a value's bytes before it compares: it still takes exactly what the Jet file's rule
// takes, whatever the pattern (signs, sets, no star, letters beyond ASCII).
TEST_F(Busqueda, LikeTakesWhatTheJetRuleTakes) {
    const QStringList patrones = {"%gar%",     "gar*",   "*hnos", "%GARCIA%", "o?brien", "%[h]%",
                                  "[!g]*",     "[a-c]*", "#1*",   "*?x",      "%a_b%",   "%ñ%",
                                  "%kil%",     "s%",     "ſ*",    "%",        "",        "%san_l%",
                                  "%córdoba%", "50[%]*", "x]y",   "[",        "*ía, j*", "%straße%"};
    for (const QString &patron : patrones) {
        SCOPED_TRACE(patron.toStdString());
        EXPECT_EQ(ids("V LIKE " + platform::db::SqlQuote::text(patron)), segunLaRegla(patron));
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
