/*
 * Checks the rules behind the input field as plain functions, with no widget involved. They cover
 * filtering a typed character, judging a finished text, normalising a decimal, building the
 * validation statement and converting dates. The filter keeps no text itself: the caller passes
 * text and caret with each key and applies the answer, which Teclear does here. The statement is
 * compared as text and also run on SQLite, plus MariaDB when a server is available.
 */
#include "controls/InputBoxReglas.h"
#include "platform/db/Connection.h"
#include "platform/db/DriverFactory.h"
#include "platform/db/Recordset.h"
#include "support/OdbcTestDatabase.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Types the keys one by one at the end of the text (or where the rules put the caret).
QString Teclear(int tipo, int decimales, QString texto, const QString &teclas, int cursor = -1) {
    if (cursor < 0) cursor = texto.size();
    for (QChar c : teclas) {
        // The answer takes one of three forms: a whole replacement text, a character to insert,
        // possibly different from the one typed, or a null character, which drops the key.
        const auto r = InputBoxReglas::FiltrarCaracter(tipo, c, texto, cursor, decimales);
        if (r.textoNuevo) {
            texto = *r.textoNuevo;
            // After a replacement the caret goes to the start. Typing "-" on "25" gives "-25" with
            // the caret before the sign, the position where the filter refuses digits.
            cursor = 0;
        } else if (!r.caracter.isNull()) {
            texto.insert(cursor++, r.caracter);
        }
    }
    return texto;
}

struct CasoTecleo {
    int tipo;
    int decimales;
    QString inicial;
    QString teclas;
    QString esperado;
};

// In a decimal the dot turns into a comma and a second comma is dropped, so "1,2,3" ends as
// "1,23". With zero decimals no separator gets in and "12.5" becomes "125". Letters admit the
// space and Ñ, but neither "á" nor the hyphen.
TEST(InputBoxReglas, TypingFollowsTheTypeFilter) {
    const CasoTecleo casos[] = {
        {TipoTexto, 0, "", "a'1 <", "a'1 <"},
        {TipoDigitos, 0, "", "a1b2-3.", "123"},
        {TipoDecimal, 2, "", "12.5", "12,5"},
        {TipoDecimal, 2, "", "1,2,3", "1,23"},
        {TipoDecimal, 0, "", "12.5", "125"},
        {TipoDecimal, 2, "25", "-", "-25"},
        {TipoDecimal, 2, "25", "--", "-25"},
        {TipoDecimal, 2, "", "x%", ""},
        {TipoLetras, 0, "", QString::fromUtf8("ab c1Ññá-"), QString::fromUtf8("ab cÑñ")},
        {TipoPorcentajes, 0, "", "10+5.5x", "10+5,5"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(Teclear(c.tipo, c.decimales, c.inicial, c.teclas), c.esperado)
            << "tipo " << c.tipo << " teclas " << c.teclas.toStdString();
}

// At caret 0 the digit would give "3-25", so both parts of the answer stay empty. One position
// further on it is accepted.
TEST(InputBoxReglas, NoDigitGoesInFrontOfTheSign) {
    const auto r = InputBoxReglas::FiltrarCaracter(TipoDecimal, '3', "-25", 0, 2);
    EXPECT_TRUE(r.caracter.isNull());
    EXPECT_FALSE(r.textoNuevo);
    EXPECT_EQ(InputBoxReglas::FiltrarCaracter(TipoDecimal, '3', "-25", 1, 2).caracter, QChar('3'));
}

// These are control keys and not content, so even the filters that admit only digits or letters
// must let them through.
TEST(InputBoxReglas, EnterAndBackspaceAlwaysPass) {
    for (int tipo : {TipoDigitos, TipoDecimal, TipoLetras, TipoPorcentajes}) {
        EXPECT_EQ(InputBoxReglas::FiltrarCaracter(tipo, '\r', "", 0, 0).caracter, QChar('\r'));
        EXPECT_EQ(InputBoxReglas::FiltrarCaracter(tipo, '\b', "", 0, 0).caracter, QChar('\b'));
    }
}

// Stricter than the typing filter in places: a space in letters and a comma in percentages can be
// typed, yet the finished text fails. An empty text is invalid, and a decimal may carry thousands
// dots.
TEST(InputBoxReglas, ValidatedChecksEveryCharacter) {
    const struct {
        int tipo;
        QString texto;
        bool valido;
    } casos[] = {
        {TipoTexto, "", false},
        {TipoTexto, "x y", true},
        {TipoDigitos, "123", true},
        {TipoDigitos, "12a", false},
        {TipoDecimal, "-1.234,5", true},
        {TipoDecimal, "1e5", false},
        {TipoLetras, "abc", true},
        {TipoLetras, "a c", false},
        {TipoLetras, QString::fromUtf8("Ñu"), true},
        {TipoPorcentajes, "10+5", true},
        {TipoPorcentajes, "10+5,5", false},
    };
    for (const auto &c : casos)
        EXPECT_EQ(InputBoxReglas::TextoValido(c.tipo, c.texto), c.valido) << c.texto.toStdString();
}

// The result has at least two integer digits and a comma before the decimals. Halves round away
// from zero: "1,005" gives "01,01" and "-1,005" gives "-01,01". A value that rounds to zero loses
// its sign, and text that is no number counts as zero. Six decimals are honoured, but nine fall
// back to two.
TEST(InputBoxReglas, DecimalTextIsNormalisedOnLeaving) {
    const struct {
        QString texto;
        int decimales;
        QString esperado;
    } casos[] = {
        {"", 2, "00,00"},        {"12,5", 0, "12"},    {"12.5", 0, "12,5"},        {"5", 2, "05,00"},
        {"-3,5", 1, "-03,5"},    {"abc", 2, "00,00"},  {"1,005", 2, "01,01"},      {"99,995", 2, "100,00"},
        {"-1,005", 2, "-01,01"}, {"12,5", 9, "12,50"}, {"1.234,5", 3, "1234,500"}, {"-0,001", 2, "00,00"},
        {"7", 6, "07,000000"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(InputBoxReglas::NormalizarDecimal(c.texto, c.decimales), c.esperado)
            << c.texto.toStdString() << " / " << c.decimales;
}

// The condition is joined with AND when the query already has a WHERE, in either case, and with
// WHERE otherwise. Text codes are quoted with inner apostrophes doubled; numeric ones go in bare,
// which is why anything but a number is replaced by a condition that matches no row.
TEST(InputBoxReglas, ValidationStatementQuotesTheTypedCode) {
    using InputBoxReglas::SentenciaValidacion;
    EXPECT_EQ(SentenciaValidacion("SELECT Codigo, Descripcion FROM CategoriasFacturas WHERE IdReferencia > 0",
                                  "Codigo", "12", false),
              "SELECT Codigo, Descripcion FROM CategoriasFacturas WHERE IdReferencia > 0 AND Codigo = '12'");
    EXPECT_EQ(SentenciaValidacion("SELECT Codigo FROM T", "Codigo", "7", true),
              "SELECT Codigo FROM T WHERE Codigo = 7");
    EXPECT_EQ(SentenciaValidacion("select Codigo from T where x=1", "Codigo", "7", true),
              "select Codigo from T where x=1 AND Codigo = 7");
    EXPECT_EQ(SentenciaValidacion("SELECT Codigo FROM T", "Nombre", "O'Brien", false),
              "SELECT Codigo FROM T WHERE Nombre = 'O''Brien'");
    // A numeric column never takes a typed text raw, nor a text the server would read as a number.
    for (const char *texto : {"1 OR 1=1", "12,5", "abc", ""})
        EXPECT_EQ(SentenciaValidacion("SELECT Codigo FROM T", "Codigo", texto, true),
                  "SELECT Codigo FROM T WHERE 1 = 0")
            << texto;
}

// Run as the host runs it: only the code typed validates, on either server.
TEST(InputBoxReglas, ANumericCodeFieldValidatesOnlyTheCodeTyped) {
    testsupport::TempDir dir;
    std::unique_ptr<testsupport::OdbcTestDatabase> mysql;
    std::vector<std::pair<const char *, QString>> bases{
        {"SQLite", platform::db::jetConnectionText(dir.file("SS.mdb"))}};
    // The file has to exist before the loop opens a connection to it.
    platform::db::createJetDatabase(dir.file("SS.mdb"));
    if (testsupport::OdbcTestDatabase::available()) {
        // Held outside the loop so that the database named in the connection text lasts until the
        // queries have run.
        mysql = std::make_unique<testsupport::OdbcTestDatabase>();
        bases.push_back(
            {"MariaDB", testsupport::OdbcTestDatabase::connectionText() + ";DATABASE=" + mysql->name()});
    }
    for (const auto &[nombre, texto] : bases) {
        platform::db::Connection c;
        c.open(texto);
        c.execute("CREATE TABLE Categorias (Codigo INTEGER, Descripcion VARCHAR(50))");
        // Code 0 is there on purpose: MariaDB compares a text such as 'abc' with an integer column
        // as 0, and '12abc' as 12. If such input reached the server, it would find a row instead
        // of none.
        c.execute("INSERT INTO Categorias (Codigo, Descripcion) VALUES (0, 'Sin categoría')");
        c.execute("INSERT INTO Categorias (Codigo, Descripcion) VALUES (12, 'Mayorista')");
        for (const auto &[tecleado, filas] : std::initializer_list<std::pair<const char *, int>>{
                 {"12", 1}, {"12,5", 0}, {"abc", 0}, {"12abc", 0}, {"0", 1}}) {
            platform::db::Recordset rs;
            rs.open(InputBoxReglas::SentenciaValidacion("SELECT Codigo, Descripcion FROM Categorias",
                                                        "Codigo", tecleado, true),
                    c);
            EXPECT_EQ(rs.recordCount(), filas) << nombre << " " << tecleado;
        }
    }
}

// Two-digit years are split between centuries: 26 is read as 2026, but 30 as 1930. A mask that is
// only partly filled, such as "12/05/__", reads as empty. Writing shortens the year only for a
// real date, so 31/02/2026 comes back whole.
TEST(InputBoxReglas, DateBoxReadsAndWritesFourDigitYears) {
    using namespace InputBoxReglas;
    EXPECT_EQ(LeerFecha("31/12/26"), "31/12/2026");
    EXPECT_EQ(LeerFecha("01/01/30"), "01/01/1930");
    EXPECT_EQ(LeerFecha("15/06/99"), "15/06/1999");
    EXPECT_EQ(LeerFecha("15/06/00"), "15/06/2000");
    for (const char *vacia : {"", "__/__/__", "  /  /  ", "12/05/__"})
        EXPECT_EQ(LeerFecha(vacia), "") << vacia;
    EXPECT_EQ(EscribirFecha("31/12/2026"), "31/12/26");
    EXPECT_EQ(EscribirFecha("31/02/2026"), "31/02/2026");
    EXPECT_EQ(EscribirFecha("hoy"), "hoy");
    EXPECT_TRUE(EsFechaValida("29/02/2024"));
    EXPECT_FALSE(EsFechaValida("29/02/2023"));
}

}  // namespace
