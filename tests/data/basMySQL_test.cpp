/*
 * Pins the exact text that the Jet to MySQL translation returns, without a server. Most tests walk
 * a table of pairs, converting the Jet text and comparing the result with the expected MySQL text
 * to the last space. The first tests also look at the caller's string, which the translator
 * receives by reference and partly changes. The rest cover words, column types, masks and date
 * literals, and what must stay as it is because it is quoted or part of a longer word.
 */
#include "data/basMySQL.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

struct Translation {
    const char *jet;
    const char *mysql;
};

// Some cases contain letters such as Ñ, so the literals are decoded as UTF-8.
QString u(const char *text) {
    return QString::fromUtf8(text);
}

QString convertForMySql(const char *jet) {
    // The reference parameter needs a variable of its own; changes made to it are dropped here and
    // the returned text alone is compared.
    QString text = u(jet);
    return basMySQL::ConvertirSQL(text, basMySQL::TipoBaseMySQL);
}

}  // namespace

TEST(ConvertirSQL, AccessLeavesTextAndCallerUntouched) {
    // The text has a bracketed name, a FORMAT call and a bare NOW, each of which the MySQL path
    // would rewrite.
    QString text = u("SELECT [Nombre Cliente], FORMAT(Fecha, 'dd/mm/yyyy'), NOW FROM Clientes");
    const QString original = text;
    EXPECT_EQ(basMySQL::ConvertirSQL(text, QStringLiteral("ACCESS")), original);
    EXPECT_EQ(text, original);
}

TEST(ConvertirSQL, BracketedNamesChangeInTheCallersTextToo) {
    QString text = u("SELECT [Nombre Cliente] FROM Clientes");
    EXPECT_EQ(basMySQL::ConvertirSQL(text, basMySQL::TipoBaseMySQL),
              u("SELECT Nombre_Cliente FROM Clientes"));
    // Code that goes on using its own string after the call sees the name with the underscore, not
    // the brackets.
    EXPECT_EQ(text, u("SELECT Nombre_Cliente FROM Clientes"));
    // Only the brackets reach the caller; the function rewrite is in the result alone.
    QString withNow = u("SELECT [Alta Fecha] FROM t WHERE x < NOW");
    EXPECT_EQ(basMySQL::ConvertirSQL(withNow, basMySQL::TipoBaseMySQL),
              u("SELECT Alta_Fecha FROM t WHERE x < NOW()"));
    EXPECT_EQ(withNow, u("SELECT Alta_Fecha FROM t WHERE x < NOW"));
}

TEST(ConvertirSQL, BracketsInsideQuotedValuesAreData) {
    QString text = u("SELECT [Id Lista] FROM Listas_Precios WHERE Nombre = '[ Lista de Precios Principal ]'");
    const QString expected =
        u("SELECT Id_Lista FROM Listas_Precios WHERE Nombre = '[ Lista de Precios Principal ]'");
    EXPECT_EQ(basMySQL::ConvertirSQL(text, basMySQL::TipoBaseMySQL), expected);
    EXPECT_EQ(text, expected);
    // The quoted "]" comes before any "[" and must neither be removed nor be taken as the end of
    // the later name.
    EXPECT_EQ(convertForMySql("SELECT 'a ] b' AS [Mi Texto]"), u("SELECT 'a ] b' AS Mi_Texto"));
}

TEST(ConvertirSQL, BracketRuleKeepsItsOddCases) {
    // Removing a stray "]" leaves the spaces on both sides, hence the double space. A "[" that is
    // never closed is dropped without joining the words after it, and each space inside a closed
    // pair becomes its own underscore, so two give "c__d".
    const Translation cases[] = {
        {"a ] b [c d] e", "a  b c_d] e"},  // the earlier "]" goes, the one after "[" stays
        {"SELECT [abc FROM t", "SELECT abc FROM t"},
        {"SELECT [a b], [c  d] FROM t", "SELECT a_b, c__d FROM t"},
    };
    // The Jet text is printed on failure, since it is what tells one case of the table from
    // another.
    for (const Translation &c : cases) EXPECT_EQ(convertForMySql(c.jet), u(c.mysql)) << c.jet;
}

TEST(ConvertirSQL, JetStatementsBecomeMySql) {
    // Date masks come out with dots whatever separator they had, and a two-digit year becomes %Y.
    // A numeric mask like '0000' passes unchanged, with only the function renamed. MM means
    // minutes (%i) in a time mask and month (%m) in a date mask. NOW gains parentheses if it has
    // none and keeps its letter case; DateValue is already the target name, so it stays.
    const Translation cases[] = {
        {"SELECT FORMAT(Fecha, 'dd/mm/yyyy') FROM t", "SELECT FORMAT2(Fecha, '%d.%m.%Y') FROM t"},
        {"SELECT format(a,'0000'), Format(b,'DD-MM-YY') FROM t",
         "SELECT FORMAT2(a,'0000'), FORMAT2(b,'%d.%m.%Y') FROM t"},
        {"SELECT * FROM t ORDER BY clng(Codigo)", "SELECT * FROM t ORDER BY VAL(Codigo)"},
        {"SELECT NOW() AS a, NOW AS b, now() AS c, Now AS d",
         "SELECT NOW() AS a, NOW() AS b, now() AS c, Now() AS d"},
        {"UPDATE Caja SET FechaALTA = NOW, UserALTA = 3", "UPDATE Caja SET FechaALTA = NOW(), UserALTA = 3"},
        {"SELECT CDATE('01/02/2024'), cdate(x), Cdate(y), CDate(z)",
         "SELECT DATEVALUE('01/02/2024'), DATEVALUE(x), DATEVALUE(y), DATEVALUE(z)"},
        {"SELECT FORMAT(h, 'HH:MM:SS'), FORMAT(h, 'hh:mm:ss')",
         "SELECT FORMAT2(h, '%H:%i:%S'), FORMAT2(h, '%H:%i:%S')"},
        {"SELECT FORMAT(f, 'yyyy/dd/mm'), FORMAT(f, 'DD.MM.YYYY')",
         "SELECT FORMAT2(f, '%Y.%d.%m'), FORMAT2(f, '%d.%m.%Y')"},
        {"INSERT INTO Rutas (Ruta) VALUES ('C:\\Datos\\Vorn')",
         "INSERT INTO Rutas (Ruta) VALUES ('C:\\Datos\\Vorn')"},
        {"CREATE TABLE x (a INTEGER , b LONG , c TEXT(50), d CURRENCY , e DOUBLE)",
         "CREATE TABLE x (a INT(12) , b INT(16) , c VARCHAR(50), d DECIMAL(16,4) , e DOUBLE(20,8))"},
        {"SELECT DateValue(Format(cp.Fecha, 'dd/mm/yyyy')) FROM CobrosPagos cp",
         "SELECT DateValue(FORMAT2(cp.Fecha, '%d.%m.%Y')) FROM CobrosPagos cp"},
    };
    for (const Translation &c : cases) EXPECT_EQ(convertForMySql(c.jet), u(c.mysql)) << c.jet;
}

// Faults of a blind text substitution that the rewrite does not repeat.
TEST(ConvertirSQL, OnlyWholeWordsOutsideQuotedValuesAreRenamed) {
    // The doubled apostrophe in 'O''Brien NOW' does not end the value, so the NOW inside stays and
    // the one after the comma becomes NOW(). Double quotes protect text here in the same way.
    // DOUBLE(20,8) already has its size and must not get a second one. An unclosed quote makes
    // everything up to the end of the text a value.
    const Translation cases[] = {
        {"SELECT * FROM Clientes WHERE Nombre = 'KNOWN'", "SELECT * FROM Clientes WHERE Nombre = 'KNOWN'"},
        {"UPDATE Clientes SET Apellido = 'Nowak', Obs = \"NOW o nunca\" WHERE Nowak = 1",
         "UPDATE Clientes SET Apellido = 'Nowak', Obs = \"NOW o nunca\" WHERE Nowak = 1"},
        {"INSERT INTO Notas (Texto) VALUES ('Use FORMAT( y CDATE, INTEGER LONG DOUBLE')",
         "INSERT INTO Notas (Texto) VALUES ('Use FORMAT( y CDATE, INTEGER LONG DOUBLE')"},
        {"INSERT INTO Notas (Texto, Alta) VALUES ('O''Brien NOW', NOW)",
         "INSERT INTO Notas (Texto, Alta) VALUES ('O''Brien NOW', NOW())"},
        {"SELECT DATE_FORMAT(a, '%Y'), MIFORMAT(b), KNOWN, CDATES FROM t",
         "SELECT DATE_FORMAT(a, '%Y'), MIFORMAT(b), KNOWN, CDATES FROM t"},
        {"CREATE TABLE x (a DOUBLE(20,8), b LONGTEXT, c INTEGERS)",
         "CREATE TABLE x (a DOUBLE(20,8), b LONGTEXT, c INTEGERS)"},
        {"SELECT 'sin cerrar NOW", "SELECT 'sin cerrar NOW"},
    };
    for (const Translation &c : cases) EXPECT_EQ(convertForMySql(c.jet), u(c.mysql)) << c.jet;
}

// A word is renamed only where it stands whole: the letters, digits and "_" around it decide, in
// any alphabet; "$" and "." do not join it to a name.
TEST(ConvertirSQL, WordsAreRenamedWhereTheyStandAlone) {
    // A function name must touch its parenthesis to be renamed: "FORMAT (" with a space stays,
    // "Format(" becomes FORMAT2. Likewise "clng (" and the upper-case CLNG stay, though "clng(" is
    // rewritten elsewhere. The last word of the update shows that LONG is translated outside table
    // definitions too.
    const Translation cases[] = {
        {"SELECT $NOW, a.NOW, NOW_x, 1NOW, ÑNOW, NOWÑ, (NOW) FROM t",
         "SELECT $NOW(), a.NOW(), NOW_x, 1NOW, ÑNOW, NOWÑ, (NOW()) FROM t"},
        {"SELECT FORMAT (a, 'x'), Formato(b), MiFormat(c), FORMAT2(d), Format(e, 'dd/mm/yy') FROM t",
         "SELECT FORMAT (a, 'x'), Formato(b), MiFormat(c), FORMAT2(d), FORMAT2(e, '%d.%m.%Y') FROM t"},
        {"CREATE TABLE x (a LONGITUD, b TEXTO(5), c DOUBLEX, d CURRENCY_X, e TEXT  (5), f CLNG(1), g clng "
         "(2))",
         "CREATE TABLE x (a LONGITUD, b TEXTO(5), c DOUBLEX, d CURRENCY_X, e TEXT  (5), f CLNG(1), g clng "
         "(2))"},
        {"UPDATE t SET F = NOW, D = #1/2/2024#, M = Format(x, 'dd/mm/yyyy') WHERE Nota = 'NOW #1/2/2024#' "
         "AND Largo = LONG",
         "UPDATE t SET F = NOW(), D = TIMESTAMP'2024-01-02 00:00:00', M = FORMAT2(x, '%d.%m.%Y') WHERE Nota "
         "= "
         "'NOW #1/2/2024#' AND Largo = INT(16)"},
        {"SELECT Nombre, Codigo FROM Clientes WHERE Nombre = 'Addison' AND Clave = \"HH:MM:SS\"",
         "SELECT Nombre, Codigo FROM Clientes WHERE Nombre = 'Addison' AND Clave = \"%H:%i:%S\""},
    };
    for (const Translation &c : cases) EXPECT_EQ(convertForMySql(c.jet), u(c.mysql)) << c.jet;
}

// Jet column types followed by a comma, a parenthesis or the end of the text are types all the
// same; left alone, MySQL would read LONG as a text column.
TEST(ConvertirSQL, ColumnTypesAtAnyWordBoundary) {
    // TEXT may have one space before its size, and that space is dropped: "TEXT (255)" gives
    // VARCHAR(255), whereas two spaces leave it alone. BIT needs no translation, as both dialects
    // know it.
    const Translation cases[] = {
        {"CREATE TABLE UpdateDatabase( IdUpdate LONG, Nombre TEXT(150), Estado BIT)",
         "CREATE TABLE UpdateDatabase( IdUpdate INT(16), Nombre VARCHAR(150), Estado BIT)"},
        {"ALTER TABLE Tramelo ADD COLUMN IdRubro LONG", "ALTER TABLE Tramelo ADD COLUMN IdRubro INT(16)"},
        {"ALTER TABLE Tramelo ADD COLUMN Importe CURRENCY",
         "ALTER TABLE Tramelo ADD COLUMN Importe DECIMAL(16,4)"},
        {"CREATE TABLE t (Tipo INTEGER,Descripcion TEXT (255))",
         "CREATE TABLE t (Tipo INT(12),Descripcion VARCHAR(255))"},
    };
    for (const Translation &c : cases) EXPECT_EQ(convertForMySql(c.jet), u(c.mysql)) << c.jet;
}

// MariaDB reads "#" as the start of a comment: the rest of the statement would silently go.
TEST(ConvertirSQL, JetDateLiteralsBecomeDateLiterals) {
    // The slashed form is month first, so #02/01/2024# is 1 February; the form with dashes is year
    // first. A literal without a time gets midnight. Text between "#" that is not a date, and a
    // "#" ending a name, are left as they are, as is a date inside a quoted value.
    const Translation cases[] = {
        {"SELECT * FROM t WHERE Fecha >= #02/01/2024# AND x = 1",
         "SELECT * FROM t WHERE Fecha >= TIMESTAMP'2024-02-01 00:00:00' AND x = 1"},
        {"UPDATE t SET F = #2024-03-05 10:20:30# WHERE Nota = '#02/01/2024#'",
         "UPDATE t SET F = TIMESTAMP'2024-03-05 10:20:30' WHERE Nota = '#02/01/2024#'"},
        {"SELECT Fecha FROM t WHERE Fecha BETWEEN #1/31/2024# AND #12/1/2024#",
         "SELECT Fecha FROM t WHERE Fecha BETWEEN TIMESTAMP'2024-01-31 00:00:00' AND TIMESTAMP'2024-12-01 "
         "00:00:00'"},
        {"SELECT Nro# FROM t WHERE x = #nada#", "SELECT Nro# FROM t WHERE x = #nada#"},
    };
    for (const Translation &c : cases) EXPECT_EQ(convertForMySql(c.jet), u(c.mysql)) << c.jet;
}
