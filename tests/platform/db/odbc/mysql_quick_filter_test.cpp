// The quick condition put before find as you type's exact comparison on MySQL: it must let through
// every value that holds a text as the grid compares it (letter by letter case folded), for columns
// of several collations and character sets of the test server.
#include "platform/db/Connection.h"
#include "platform/db/mysql/MySqlQuickFilter.h"
#include "support/OdbcTestDatabase.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

using platform::db::MySqlQuickFilter;

TEST(MySqlQuickFilter, FoldedAlikeAreTheLettersTheGridTakesForOne) {
    const auto alike = [](char32_t c) { return MySqlQuickFilter::foldedAlike(c); };
    EXPECT_EQ(alike(U'k'), (QList<char32_t>{U'K', U'\u212A'}));
    EXPECT_EQ(alike(U'\u212A'), (QList<char32_t>{U'k', U'K'}));
    EXPECT_EQ(alike(U'ß'), QList<char32_t>{U'\u1E9E'});
    EXPECT_TRUE(alike(U'ι').contains(U'\u0345'));
    EXPECT_TRUE(alike(U'1').isEmpty());
    EXPECT_TRUE(alike(U'\\').isEmpty());
    // Beyond the 16-bit letters too.
    EXPECT_EQ(alike(U'\U00010400'), QList<char32_t>{U'\U00010428'});
}

class FiltroRapido : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testsupport::OdbcTestDatabase::available()) GTEST_SKIP() << "TRAMVALE_TEST_DSN is not set";
        base = std::make_unique<testsupport::OdbcTestDatabase>();
        conexion.open(base->databaseText());
        conexion.execute(
            "CREATE TABLE Letras (Id INT NOT NULL PRIMARY KEY, "
            "Unicode VARCHAR(20) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci, "
            "Unicode520 VARCHAR(20) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_520_ci, "
            "Tres VARCHAR(20) CHARACTER SET utf8mb3 COLLATE utf8mb3_general_ci, "
            "Latino VARCHAR(20) CHARACTER SET latin1 COLLATE latin1_swedish_ci, Numero INT)");
    }
    std::unique_ptr<testsupport::OdbcTestDatabase> base;
    platform::db::Connection conexion;
};

TEST_F(FiltroRapido, TheServerSaysWhetherItsLikeTakesEveryLetterFoldedAsATypedOne) {
    const struct {
        const char *columna, *texto;
        bool cubre;
    } casos[] = {
        {"Unicode", "garcía", true},
        {"unicode", "KELVIN", true},   // the Kelvin sign weighs as a K
        {"Unicode", "c:\\%_'", true},  // LIKE's signs, the backslash and a quote as themselves
        {"Unicode", "straße", false},  // the capital sharp s is newer than the collation's tables
        {"Unicode520", "straße", true},
        {"Unicode", "ι", false},     // the iota subscript folds to iota but weighs apart
        {"Latino", "kelvin", true},  // the Kelvin sign is never held there
        {"Latino", "ſ", false},      // a typed letter the column cannot hold
        {"Latino", "ñandú", true},
        {"Numero", "1", false},  // no text
        {"NoHay", "a", false},   // no such column
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(std::string(caso.columna) + " / " + caso.texto);
        MySqlQuickFilter primera(conexion);
        EXPECT_EQ(primera.likeCoversCaseAside("Letras", caso.columna, QString::fromUtf8(caso.texto)),
                  caso.cubre);
        // Kept answers give the same.
        MySqlQuickFilter otra(conexion);
        EXPECT_EQ(otra.likeCoversCaseAside("LETRAS", caso.columna, QString::fromUtf8(caso.texto)),
                  caso.cubre);
    }
    MySqlQuickFilter ninguna(conexion);
    EXPECT_FALSE(ninguna.likeCoversCaseAside("NoTabla", "Unicode", "a"));
    EXPECT_FALSE(ninguna.likeCoversCaseAside({}, {}, "a"));
}

// The condition's promise, on rows: every value that holds the text as the grid compares it passes,
// whatever the column's collation and character set, and the statement runs.
TEST_F(FiltroRapido, EveryValueTheGridFindsPassesTheCondition) {
    struct Valor {
        QString texto;
        bool latino, tres;  // whether latin1 and three-byte UTF-8 hold it
    };
    const Valor valores[] = {
        {u"García"_qs, true, true},          {u"GARCÍA"_qs, true, true},        {u"garcia"_qs, true, true},
        {u"\u212Aelvin"_qs, false, true},    {u"KELVIN"_qs, true, true},        {u"c:\\%_'x"_qs, true, true},
        {u"c:%_'x"_qs, true, true},          {u"Stra\u1E9Ee"_qs, false, true},  {u"ñandú"_qs, true, true},
        {u"ÑANDÚ"_qs, true, true},           {u"\u03B1\u0345"_qs, false, true}, {u"Meſſe"_qs, false, true},
        {u"\U00010400abc"_qs, false, false}, {u"12345"_qs, true, true},
    };
    const auto citado = [](const QString &t) {
        return "'" + QString(t).replace('\'', QStringLiteral("''")) + "'";
    };
    for (int i = 0; i < int(std::size(valores)); ++i) {
        const Valor &v = valores[i];
        conexion.execute(
            QStringLiteral(
                "INSERT INTO Letras (Id, Unicode, Unicode520, Tres, Latino) VALUES (%1, %2, %2, %3, %4)")
                .arg(i + 1)
                .arg(citado(v.texto), v.tres ? citado(v.texto) : QStringLiteral("NULL"),
                     v.latino ? citado(v.texto) : QStringLiteral("NULL")));
    }
    const char *textos[] = {"garcía", "kelvin", "c:\\%_'",     "straße", "ñandú",
                            "ι",      "messe",  "\U00010428A", "234"};
    MySqlQuickFilter filtro(conexion);
    int conCondicion = 0;
    for (const char *columna : {"Unicode", "Unicode520", "Tres", "Latino"})
        for (const char *texto : textos) {
            SCOPED_TRACE(std::string(columna) + " / " + texto);
            const QString buscado = QString::fromUtf8(texto);
            const QString condicion =
                filtro.condition("Letras", columna, "`" + QString::fromUtf8(columna) + "`", buscado);
            if (condicion.isEmpty()) continue;
            ++conCondicion;
            const auto halladas =
                conexion.driver().queryStored(QStringLiteral("SELECT Id FROM Letras WHERE ") + condicion);
            QSet<int> ids;
            for (size_t r = 0; r < halladas.rows.size(); ++r) ids << halladas.rows.value(r, 0).toInt();
            for (int i = 0; i < int(std::size(valores)); ++i) {
                const QString columnaQ = QString::fromUtf8(columna);
                const bool tiene = columnaQ == "Latino" ? valores[i].latino
                                   : columnaQ == "Tres" ? valores[i].tres
                                                        : true;
                if (tiene && valores[i].texto.contains(buscado, Qt::CaseInsensitive)) {
                    EXPECT_TRUE(ids.contains(i + 1)) << "row " << i + 1 << ": " << condicion.toStdString();
                }
            }
            // Quick, not loose: a column of figures turns a word away.
            EXPECT_EQ(ids.contains(14), QString("12345").contains(buscado)) << condicion.toStdString();
        }
    EXPECT_GT(conCondicion, 20);
}

// The answers kept for a collation stay within their bound when one text alone brings more letters
// than it; the text is answered all the same, again too.
TEST_F(FiltroRapido, OneLongTextKeepsNoMoreAnswersThanTheBound) {
    QString largo;
    for (char32_t c = U'\u4E00'; c < U'\u4E00' + MySqlQuickFilter::kMostLettersKept + 500; ++c)
        largo += QString::fromUcs4(&c, 1);
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        MySqlQuickFilter filtro(conexion);
        EXPECT_TRUE(filtro.likeCoversCaseAside("Letras", "Unicode", largo));
        const qsizetype guardadas = MySqlQuickFilter::lettersKept("utf8mb4", "utf8mb4_unicode_ci");
        EXPECT_GT(guardadas, 0);
        EXPECT_LE(guardadas, MySqlQuickFilter::kMostLettersKept);
    }
}

// The condition is the column's LIKE where the server says it takes every letter folded as a typed
// one, and nothing where it might lose a row.
TEST_F(FiltroRapido, TheColumnsLikeOnlyWhereItCannotLoseARow) {
    MySqlQuickFilter filtro(conexion);
    const auto condicion = [&](const char *columna, const char *texto) {
        return filtro.condition("Letras", columna, "c", QString::fromUtf8(texto));
    };
    EXPECT_EQ(condicion("Unicode", "gA"), "c LIKE '%gA%'");
    EXPECT_EQ(condicion("Unicode", "c:\\%_'"), "c LIKE '%c:\\\\\\%\\_''%'");
    EXPECT_EQ(condicion("Unicode", "ß"), "");
    EXPECT_EQ(condicion("Unicode520", "ß"), "c LIKE '%ß%'");
    EXPECT_EQ(condicion("Latino", "ñ"), "c LIKE '%ñ%'");
    EXPECT_EQ(condicion("Latino", "ſ"), "");
    EXPECT_EQ(condicion("Tres", "\U00010428"), "") << "three bytes hold no such letter";
    EXPECT_EQ(condicion("Numero", "1"), "");
    EXPECT_EQ(condicion("Unicode", ""), "");
}

}  // namespace
