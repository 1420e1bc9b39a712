/*
 * Runs the shared recordset helpers against real tables and checks both their answers and the
 * state they leave behind. Next-key proposals are driven by a table of cases, each of which builds
 * its own Claves table. The fixtures for the other tests seed small tables in SetUp, and the tests
 * then look at cursor position, pointer ownership and the error number. Several helpers answer
 * false, empty or a default value for bad input, so the expected ErrorState number after them is
 * 0.
 */
#include "DatosFixture.h"

#include "data/NuevoRecordset.h"
#include "data/basFuncionesCompartidasADO.h"

#include <QStringList>

namespace ErrorState = platform::ErrorState;
using platform::db::Recordset;
namespace ADO = basFuncionesCompartidasADO;

namespace {

struct CasoProximoId {
    const char *nombre;
    const char *tipoClave;  // Jet type of the key column
    QStringList claves;     // "NULL" for a Null key; "<key>@<company>" puts the row in a company
    const char *condicion;
    int ancho;
    double esperado;
};

// A case is printed by its name: printed as bytes, its padding would be read unset.
void PrintTo(const CasoProximoId &caso, std::ostream *salida) {
    *salida << caso.nombre;
}

class ProximoId : public datostest::DatosTest, public ::testing::WithParamInterface<CasoProximoId> {};

TEST_P(ProximoId, ProposesTheNextKey) {
    const CasoProximoId &caso = GetParam();
    ejecutar(QStringLiteral("CREATE TABLE Claves (Id %1, Empresa LONG)").arg(caso.tipoClave));
    // Each key is written as a quoted literal whatever the column type, so "7@1" is inserted as
    // ('7', 1) and the database converts it for a LONG column. A key without "@" goes to company
    // 0.
    for (const QString &clave : caso.claves) {
        const QStringList partes = clave.split('@');
        const QString valor = partes[0] == "NULL" ? "NULL" : "'" + partes[0] + "'";
        ejecutar("INSERT INTO Claves (Id, Empresa) VALUES (" + valor + ", " +
                 (partes.size() > 1 ? partes[1] : "0") + ")");
    }
    EXPECT_EQ(ADO::ProximoId("Claves", "Id", "", "", caso.condicion, caso.ancho), caso.esperado);
}

// Gives 998 keys whose single gap is 500. The highest, 999, already fills three digits, so a
// proposal of that width has to come from the gap.
QStringList unoA999Sin500() {
    QStringList claves;
    for (int i = 1; i <= 999; ++i)
        if (i != 500) claves << QString::number(i);
    return claves;
}

// Keys compare as numbers even in a text column: 9, 100 and 10 propose 101, where text order would
// put "9" last. The condition narrows the rows first, so company 1 with 7 and 8 gives 9 despite
// the 30 of company 2. With a width of 1 and keys 1 to 9 all taken, the answer is 0.
INSTANTIATE_TEST_SUITE_P(
    Casos, ProximoId,
    ::testing::Values(CasoProximoId{"vacia", "LONG", {}, "", 0, 1},
                      CasoProximoId{"todoNulo", "LONG", {"NULL", "NULL"}, "", 0, 1},
                      CasoProximoId{"numerica", "LONG", {"3", "1", "2"}, "", 0, 4},
                      CasoProximoId{"textoNumerico", "TEXT(10)", {"9", "100", "10"}, "", 0, 101},
                      CasoProximoId{"textoNoNumerico", "TEXT(10)", {"abc"}, "", 0, 1},
                      CasoProximoId{"porEmpresa", "LONG", {"7@1", "30@2", "8@1"}, "Empresa = 1", 0, 9},
                      CasoProximoId{"condicionSinFilas", "LONG", {"7@1"}, "Empresa = 5", 0, 1},
                      CasoProximoId{"anchoBuscaHueco", "TEXT(10)", unoA999Sin500(), "", 3, 500},
                      CasoProximoId{
                          "anchoSinHueco", "LONG", {"1", "2", "3", "4", "5", "6", "7", "8", "9"}, "", 1, 0}),
    [](const auto &info) { return std::string(info.param.nombre); });

class Rutinas : public datostest::DatosTest {
protected:
    void SetUp() override {
        DatosTest::SetUp();
        ejecutar("CREATE TABLE Filas (Id LONG, Numero TEXT(10))");
        // The rows are (1, '10'), (2, '20') and (3, '30'), so a search on the text column can be
        // checked through Id.
        for (int i = 1; i <= 3; ++i)
            ejecutar(QStringLiteral("INSERT INTO Filas (Id, Numero) VALUES (%1, '%2')").arg(i).arg(i * 10));
        ejecutar("CREATE TABLE Vacia (Id LONG)");
    }
    std::unique_ptr<Recordset> abrir(const QString &sql) {
        auto rs = std::make_unique<Recordset>();
        rs->open(sql, *compartida);
        return rs;
    }
};

TEST_F(Rutinas, ProximoIdOfAMissingTableReachesTheCaller) {
    EXPECT_THROW(ADO::ProximoId("NoExiste", "Id", "", "", "", 0), platform::VbError);
}

TEST_F(Rutinas, EmptinessAnswersTrueForNoRowsAndForWhatIsNotOpen) {
    Recordset nuncaAbierto;
    EXPECT_TRUE(ADO::RecordsetVacio(nullptr));
    EXPECT_TRUE(ADO::RecordsetVacio(&nuncaAbierto));
    // The temporary recordset lives until the end of the full statement, so the raw pointer stays
    // valid during the call.
    EXPECT_TRUE(ADO::RecordsetVacio(abrir("SELECT * FROM Vacia").get()));
    EXPECT_FALSE(ADO::RecordsetVacio(abrir("SELECT * FROM Filas").get()));
    EXPECT_EQ(ErrorState::number(), 0);
}

TEST_F(Rutinas, CountLeavesTheCursorOnTheFirstRow) {
    auto rs = abrir("SELECT * FROM Filas ORDER BY Id");
    // Moves to row 2 first, so that reading Id 1 afterwards proves the count repositioned the
    // cursor.
    rs->moveNext();
    EXPECT_EQ(ADO::CantidadRegistros(*rs), 3);
    EXPECT_EQ(rs->field("Id").value().toInt(), 1);
    EXPECT_EQ(ADO::CantidadRegistros(*abrir("SELECT * FROM Vacia")), 0);
}

TEST_F(Rutinas, SearchFindsFromTheFirstRow) {
    auto rs = abrir("SELECT * FROM Filas ORDER BY Id");
    // Starting on row 3 means a forward search from the current row would miss '20' in row 2. A
    // search that finds nothing ends at EOF.
    ADO::MoverUltimo(rs.get());
    EXPECT_TRUE(ADO::BuscarRegistro(rs.get(), "Numero = '20'"));
    EXPECT_EQ(rs->field("Id").value().toInt(), 2);
    EXPECT_FALSE(ADO::BuscarRegistro(rs.get(), "Numero = '99'"));
    EXPECT_TRUE(rs->EOF_());
}

TEST_F(Rutinas, SearchWithEmptyOrBadCriterionIsFalseWithoutMoving) {
    auto rs = abrir("SELECT * FROM Filas ORDER BY Id");
    ADO::MoverUltimo(rs.get());
    EXPECT_FALSE(ADO::BuscarRegistro(rs.get(), ""));
    EXPECT_EQ(rs->field("Id").value().toInt(), 3);
    // An unknown column answers false and leaves the recordset usable, which the later move to the
    // first row confirms.
    EXPECT_FALSE(ADO::BuscarRegistro(rs.get(), "NoHay = '1'"));
    EXPECT_FALSE(ADO::BuscarRegistro(abrir("SELECT * FROM Vacia").get(), "Id = 1"));
    EXPECT_EQ(ErrorState::number(), 0);
    ADO::MoverPrimero(rs.get());
    EXPECT_EQ(rs->field("Id").value().toInt(), 1);
}

TEST_F(Rutinas, ClosingReleasesTheVariable) {
    auto rs = abrir("SELECT * FROM Filas");
    ADO::CerrarRecordset(rs);
    EXPECT_EQ(rs, nullptr);
    // The first call has already reset the pointer, so this one checks that closing a null
    // variable is accepted.
    ADO::CerrarRecordset(rs);
    EXPECT_EQ(rs, nullptr);

    // A second connection to the same file is used here, which leaves the fixture's shared one
    // open.
    auto otra = std::make_shared<platform::db::Connection>();
    otra->open(platform::db::jetConnectionText(ruta));
    ADO::CerrarConexion(otra);
    EXPECT_EQ(otra, nullptr);
}

TEST_F(Rutinas, NewRecordsetReplacesAnOpenOne) {
    auto rs = abrir("SELECT * FROM Filas");
    mMainTramvale::NuevoRecordset(rs);
    ASSERT_NE(rs, nullptr);
    EXPECT_FALSE(rs->isOpen());
}

TEST_F(Rutinas, DroppingATableAnswersWhetherItRan) {
    // The second drop fails because the first removed the table, and that failure comes back as
    // false with no error number left set. The final count shows that the call with a null
    // connection did not touch Filas.
    EXPECT_TRUE(ADO::EliminarTabla(compartida.get(), "Vacia"));
    EXPECT_FALSE(ADO::EliminarTabla(compartida.get(), "Vacia"));
    EXPECT_FALSE(ADO::EliminarTabla(nullptr, "Filas"));
    EXPECT_EQ(ErrorState::number(), 0);
    EXPECT_EQ(contar("SELECT Count(*) FROM Filas"), 3);
}

class DatosVecinos : public datostest::DatosFamiliaTest {
protected:
    void SetUp() override {
        DatosFamiliaTest::SetUp();
        ejecutar(
            "INSERT INTO Comodines (IdComodin, Tabla, Nombre, PermiteModificar) VALUES (4, 'CLIENTES', "
            "'CURP', 'S')");
        // The doubled apostrophe is SQL escaping, so the stored value is a'b<c. On reading, the
        // apostrophe and the "<" each come back as an underscore.
        ejecutar(
            "INSERT INTO ComodinesValores (IdComodin, Tabla, IdCampo, IdCampo2, Valor) "
            "VALUES (4, 'CLIENTES', 30, 0, 'a''b<c')");
        ejecutar(
            "INSERT INTO Facturas (NroInterno, Boca, Letra, Numero, Moneda) VALUES (1, 3, 'A', 1234, 2)");
        ejecutar(
            "INSERT INTO Facturas (NroInterno, Boca, Letra, Numero, Moneda) VALUES (2, 3, 'B', 5, NULL)");
    }
};

TEST_F(DatosVecinos, AdditionalFieldValue) {
    EXPECT_EQ(ADO::ValorComodin("4", 30, "CLIENTES"), "a_b_c");
    EXPECT_EQ(ADO::ValorComodin("4", 30, "PROVEEDORES"), "");
    EXPECT_EQ(ADO::ValorComodin("4", 31, "CLIENTES"), "");
}

TEST_F(DatosVecinos, VoucherCurrencyDefaultsToOne) {
    // Voucher 1 has currency 2, voucher 2 holds Null and voucher 99 does not exist; the last two
    // both fall back to 1.
    EXPECT_EQ(ADO::MonedaComprobante("Facturas", 1), 2);
    EXPECT_EQ(ADO::MonedaComprobante("Facturas", 2), 1);
    EXPECT_EQ(ADO::MonedaComprobante("Facturas", 99), 1);
}

TEST_F(DatosVecinos, VoucherNumberText) {
    // Formatting pads the branch to four digits and the number to eight, so 3 and 1234 become
    // "0003- 00001234". The space before the number stays even when letter and branch are left
    // out, and a voucher that does not exist gives empty text.
    const struct {
        int nroInterno;
        bool letra, boca, formateado;
        const char *esperado;
    } casos[] = {{1, true, true, true, "A 0003- 00001234"},
                 {1, false, true, true, "0003- 00001234"},
                 {1, false, false, false, " 1234"},
                 {1, true, true, false, "A 3- 1234"},
                 {99, true, true, true, ""}};
    for (const auto &c : casos)
        EXPECT_EQ(ADO::TextoNumeroComprobante(c.nroInterno, c.letra, c.boca, c.formateado), c.esperado)
            << c.nroInterno << c.letra << c.boca << c.formateado;
}

}  // namespace
