/*
 * Pins the exact SQL text and display values that the BusquedaSql functions return for a search
 * grid. The functions are called directly with literals, and no database is opened, so a changed
 * space or bracket in a returned condition fails a test. The cases follow a search from cutting
 * the ORDER BY tail, through cleaning the typed text and building a column condition, to joining
 * it to the query. The tests share no state and can run in any order.
 */
#include "controls/BusquedaSql.h"
#include "platform/db/AdoTypes.h"

#include <gtest/gtest.h>

namespace {

namespace T = platform::db::AdoType;
using BusquedaSql::Columna;

TEST(BusquedaSql, OrderingTailIsCutOnlyInUpperCase) {
    // The cut starts at ORDER itself, so the space before it stays in the result.
    EXPECT_EQ(BusquedaSql::CortarOrderBy("SELECT * FROM T WHERE A=1 ORDER BY Nombre"),
              "SELECT * FROM T WHERE A=1 ");
    EXPECT_EQ(BusquedaSql::CortarOrderBy("SELECT * FROM T WHERE A=1 order by Nombre"),
              "SELECT * FROM T WHERE A=1 order by Nombre");
}

TEST(BusquedaSql, EmptyFirstQueryOnlyForCustomersAndSuppliers) {
    EXPECT_TRUE(BusquedaSql::ConsultaInicialVacia("S", "SELECT * FROM Clientes WHERE Empresa=1"));
    // Leading spaces and letter case don't stop the table name from being recognised.
    EXPECT_TRUE(BusquedaSql::ConsultaInicialVacia("S", "  select * from PROVEEDORES where 1=1"));
    EXPECT_FALSE(BusquedaSql::ConsultaInicialVacia("S", "SELECT * FROM Productos WHERE 1=1"));
    EXPECT_FALSE(BusquedaSql::ConsultaInicialVacia("N", "SELECT * FROM Clientes WHERE 1=1"));
    // An empty flag counts as "N", not as "S".
    EXPECT_FALSE(BusquedaSql::ConsultaInicialVacia("", "SELECT * FROM Clientes WHERE 1=1"));
}

TEST(BusquedaSql, AllColumnsConditionTakesNumericAndTextColumns) {
    const std::vector<Columna> columnas = {
        {"Numero", T::Integer}, {"Nombre", T::VarWChar}, {"IdActividad", T::Integer}, {"Alta", T::Date}};
    // Same columns with IdActividad moved to the front: it is left out wherever it stands, and no
    // stray OR may open the condition.
    const std::vector<Columna> actividadPrimero = {
        {"IdActividad", T::Integer}, {"Numero", T::Integer}, {"Nombre", T::VarWChar}, {"Alta", T::Date}};
    // Numeric columns compare by equality without quotes, text columns by LIKE; the date column
    // Alta adds no term.
    const QString esperado = " ( Numero = 12 OR Nombre LIKE '%12%')";
    EXPECT_EQ(BusquedaSql::CondicionTodasLasColumnas(columnas, "12"), esperado);
    EXPECT_EQ(BusquedaSql::CondicionTodasLasColumnas(actividadPrimero, "12"), esperado);
    EXPECT_EQ(BusquedaSql::CondicionTodasLasColumnas(columnas, "abc"), " ( Nombre LIKE '%abc%')");
    EXPECT_EQ(BusquedaSql::CondicionUnaColumna("Nombre", "abc"), " (Nombre LIKE '%abc%')");
}

TEST(BusquedaSql, TextAmongNumericColumnsOnlyMatchesNothing) {
    const std::vector<Columna> numeros = {{"Numero", T::Integer}, {"Alta", T::Date}};
    // With no column able to hold "abc", the condition must be false rather than empty, or the
    // search would return unfiltered rows.
    EXPECT_EQ(BusquedaSql::CondicionTodasLasColumnas(numeros, "abc"), " (1=2)");
}

TEST(BusquedaSql, TypedNumbersReachSqlInSqlForm) {
    const std::vector<Columna> columnas = {{"Precio", T::Currency}};
    // Comma is read as the decimal mark and dot as the thousands separator, so "12,5" becomes 12.5
    // and "1.234" becomes 1234.
    EXPECT_EQ(BusquedaSql::CondicionTodasLasColumnas(columnas, "12,5"), " ( Precio = 12.5)");
    EXPECT_EQ(BusquedaSql::CondicionTodasLasColumnas(columnas, "1.234"), " ( Precio = 1234)");
    EXPECT_EQ(BusquedaSql::NumeroSql("-7"), "-7");
    // Text that is not wholly a number gives an empty string, so nothing typed after the 7 reaches
    // the statement.
    EXPECT_EQ(BusquedaSql::NumeroSql("7 OR 1=1"), "");
}

TEST(BusquedaSql, ApostropheNeverBreaksTheStatement) {
    const QString buscado = BusquedaSql::SinCaracteresInvalidos(QString("O'Brien ").trimmed());
    // In LIKE an underscore matches any single character, so O_Brien still finds O'Brien.
    EXPECT_EQ(buscado, "O_Brien");
    EXPECT_EQ(BusquedaSql::CondicionUnaColumna("Nombre", buscado), " (Nombre LIKE '%O_Brien%')");
    // Even a text that did not pass through the replacement is quoted.
    EXPECT_EQ(BusquedaSql::CondicionUnaColumna("Nombre", "O'Brien"), " (Nombre LIKE '%O''Brien%')");
    EXPECT_EQ(BusquedaSql::SinCaracteresInvalidos("a'b<c>d|e"), "a_b_c_d_e");
}

TEST(BusquedaSql, ConditionJoinsByWhere) {
    using BusquedaSql::UnirCondicion;
    // The case argument governs the search for an existing WHERE: when one is found the condition
    // is added with AND, otherwise with WHERE.
    EXPECT_EQ(UnirCondicion("SELECT * FROM T WHERE A=1", "B=2", Qt::CaseSensitive),
              "SELECT * FROM T WHERE A=1 AND B=2");
    EXPECT_EQ(UnirCondicion("SELECT * FROM T where A=1", "B=2", Qt::CaseSensitive),
              "SELECT * FROM T where A=1 WHERE B=2");
    EXPECT_EQ(UnirCondicion("SELECT * FROM T where A=1", "B=2", Qt::CaseInsensitive),
              "SELECT * FROM T where A=1 AND B=2");
}

TEST(BusquedaSql, LocalColumnNamesOnlyAfterCharacter190) {
    // Padding to exactly 190 characters puts the column names of the SELECT list before the limit,
    // where they must stay unchanged, and the condition right after it.
    const QString cabeza = QString("SELECT RFC, Región, IFE FROM Clientes WHERE ").leftJustified(190, ' ');
    ASSERT_EQ(cabeza.size(), 190);
    EXPECT_EQ(
        BusquedaSql::CambiarNombresColumnas(cabeza + "RFC LIKE 'x' OR Región = 'y' OR IFE = 'z' OR RFC=1"),
        cabeza + "CUIT LIKE 'x' OR Localidad = 'y' OR NroDocumento = 'z' OR CUIT=1");
}

TEST(BusquedaSql, HeaderClicksToggleTheDirection) {
    using BusquedaSql::DireccionOrden;
    EXPECT_EQ(DireccionOrden("", "", "Nombre"), "ASC");
    EXPECT_EQ(DireccionOrden("ASC", "Nombre", "Nombre"), "DESC");
    EXPECT_EQ(DireccionOrden("DESC", "Nombre", "Nombre"), "ASC");
    // A different column starts again at ASC, whatever the last direction was.
    EXPECT_EQ(DireccionOrden("ASC", "Nombre", "Numero"), "ASC");
}

TEST(BusquedaSql, GridHeightAndFontSize) {
    // Up to 15 rows the height is rows times row height plus 175: 5 * 225 + 175 = 1300. From 16
    // rows on it is fixed at 3435.
    EXPECT_EQ(BusquedaSql::AltoGrilla(225, 5), 1300);
    EXPECT_EQ(BusquedaSql::AltoGrilla(225, 30), 3435);
    EXPECT_EQ(BusquedaSql::AltoGrilla(225, 15), 3550);
    EXPECT_EQ(BusquedaSql::AltoGrilla(225, 16), 3435);
    EXPECT_EQ(BusquedaSql::AltoGrilla(225, 0), 175);
    // Sizes under 8 are raised to 8, fractions are rounded, and text that is no number also gives
    // 8.
    EXPECT_EQ(BusquedaSql::TamanioFuente("6"), 8);
    EXPECT_EQ(BusquedaSql::TamanioFuente("12"), 12);
    EXPECT_EQ(BusquedaSql::TamanioFuente("8"), 8);
    EXPECT_EQ(BusquedaSql::TamanioFuente("12.6"), 13);
    EXPECT_EQ(BusquedaSql::TamanioFuente("abc"), 8);
}

TEST(BusquedaSql, FieldClassesByAdoType) {
    using BusquedaSql::ClaseCampo;
    // The type code is streamed into the message because a failure inside the loop would not
    // otherwise show which value broke.
    for (int t : {2, 3, 4, 5, 6, 14, 16, 17, 18, 19, 20, 21, 128, 131, 204, 205})
        EXPECT_EQ(BusquedaSql::Clase(t), ClaseCampo::Numerico) << t;
    for (int t : {129, 130, 200, 201, 202, 203}) EXPECT_EQ(BusquedaSql::Clase(t), ClaseCampo::Texto) << t;
    for (int t : {7, 11, 72, 133, 135}) EXPECT_EQ(BusquedaSql::Clase(t), ClaseCampo::Otro) << t;
}

}  // namespace
