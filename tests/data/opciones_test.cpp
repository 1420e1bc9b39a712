/*
 * Tests the reading and writing of the Opciones table, which holds one row of settings per company
 * and branch. GetOption and SetOption take the column's name with the two numbers, where -1 stands
 * for the session's current company or branch; in reads, -99 leaves that number out of the search.
 * Reading answers with an empty text when there is nothing to return, and only a failing query
 * opens a dialog. Writing updates the matching row or inserts it when there is none, and reports
 * whether the statement worked.
 */
#include "DatosFixture.h"

#include "common/fnGeneralesADO.h"

namespace ErrorState = platform::ErrorState;

namespace {

class Opciones : public datostest::DatosTest {
protected:
    void SetUp() override {
        DatosTest::SetUp();
        // DecimalesCantidad is the one numeric setting here, needed for the writes that pass their
        // value as a number and not as quoted text.
        ejecutar(
            "CREATE TABLE Opciones (Empresa LONG, Sucursal LONG, MonedaDefault TEXT(50), "
            "GenerarAsientosPorPeriodo TEXT(50), DecimalesCantidad LONG)");
    }
    // Doubles the quotes in the value so that a text such as 3'4 is stored as given; the settings
    // not listed stay null.
    void fila(int empresa, int sucursal, const QString &moneda) {
        ejecutar(
            QStringLiteral("INSERT INTO Opciones (Empresa, Sucursal, MonedaDefault) VALUES (%1, %2, '%3')")
                .arg(empresa)
                .arg(sucursal)
                .arg(QString(moneda).replace("'", "''")));
    }
};

TEST_F(Opciones, ReadsTheRowOfTheCompanyAndBranch) {
    fila(1, 1, "3");
    fila(2, 5, "7");
    sesion.EmpresaActual = 2;
    sesion.SucursalActual = 5;
    EXPECT_EQ(fnGeneralesADO::GetOption("MonedaDefault", -1, -1), "7");
    EXPECT_EQ(fnGeneralesADO::GetOption("MonedaDefault", 1, 1), "3");
    EXPECT_EQ(fnGeneralesADO::GetOption("MonedaDefault", 1, -99), "3");
    // Without either filter both rows match, and the answer is the value of the first one
    // inserted.
    EXPECT_EQ(fnGeneralesADO::GetOption("MonedaDefault", -99, -99), "3");
    EXPECT_EQ(fnGeneralesADO::GetOption("MonedaDefault", 2, 1), "");
    EXPECT_TRUE(dialogos.shown().empty());
}

// A null value, a row that does not exist and a missing connection look the same to the caller: an
// empty text and no dialog.
TEST_F(Opciones, MissingRowNullAndNoConnectionReadEmpty) {
    ejecutar("INSERT INTO Opciones (Empresa, Sucursal) VALUES (0, 0)");
    EXPECT_EQ(fnGeneralesADO::GetOption("MonedaDefault", 0, 0), "");
    EXPECT_EQ(fnGeneralesADO::GetOption("MonedaDefault", 3, 0), "");
    sesion.ConexionPrincipal.reset();
    EXPECT_EQ(fnGeneralesADO::GetOption("MonedaDefault", 0, 0), "");
    EXPECT_TRUE(dialogos.shown().empty());
}

// The quote is stored as it is and replaced only on reading, so a value read and then saved again
// is no longer the same.
TEST_F(Opciones, QuoteInAValueReadsAsUnderscore) {
    fila(0, 0, "3'4");
    EXPECT_EQ(fnGeneralesADO::GetOption("MonedaDefault", 0, 0), "3_4");
}

TEST_F(Opciones, FailingQueryShowsTheStatementAndReadsEmpty) {
    fila(0, 0, "1");
    EXPECT_EQ(fnGeneralesADO::GetOption("NoExiste", 0, 0), "");
    ASSERT_EQ(dialogos.shown().size(), 1u);
    // The first condition holds for any row, so the two numbers after it do the choosing. The
    // dialog's text starts with the statement itself.
    EXPECT_TRUE(
        dialogos.shown()[0].text.startsWith("SELECT NoExiste FROM Opciones WHERE 'qarvilo' = 'qarvilo' AND "
                                            "Empresa = 0 AND Sucursal = 0 GetOptionError ["));
    EXPECT_EQ(dialogos.shown()[0].style, platform::MsgStyle::Exclamation);
}

TEST_F(Opciones, SetInsertsAMissingRowThenUpdatesIt) {
    int empresa = 0, sucursal = 0;
    EXPECT_TRUE(fnGeneralesADO::SetOption("GenerarAsientosPorPeriodo", "S", empresa, sucursal, false, true));
    EXPECT_EQ(contar("SELECT Count(*) FROM Opciones"), 1);
    EXPECT_EQ(fnGeneralesADO::GetOption("GenerarAsientosPorPeriodo", 0, 0), "S");
    EXPECT_TRUE(
        fnGeneralesADO::SetOption("GenerarAsientosPorPeriodo", "N'o", empresa, sucursal, false, true));
    EXPECT_EQ(contar("SELECT Count(*) FROM Opciones"), 1);
    // Read with a direct query because GetOption would return the quote as an underscore.
    EXPECT_EQ(consultar("SELECT GenerarAsientosPorPeriodo FROM Opciones").toString(), "N'o");
}

// The two numbers are passed by reference: SetOption overwrites each -1 with the session's value,
// 4 and 6 here, so the caller's variables no longer say "current" afterwards.
TEST_F(Opciones, SetReplacesCurrentInTheCallersVariables) {
    sesion.EmpresaActual = 4;
    sesion.SucursalActual = 6;
    int empresa = -1, sucursal = -1;
    EXPECT_TRUE(fnGeneralesADO::SetOption("DecimalesCantidad", "3", empresa, sucursal, false, false));
    EXPECT_EQ(empresa, 4);
    EXPECT_EQ(sucursal, 6);
    EXPECT_EQ(fnGeneralesADO::GetOption("DecimalesCantidad", 4, 6), "3");
    EXPECT_TRUE(fnGeneralesADO::SetOption("MonedaDefault", "2,5", empresa, sucursal, false, false));
    EXPECT_EQ(consultar("SELECT MonedaDefault FROM Opciones").toDouble(), 2.5);
}

// The fifth argument widens the update to the whole company: branch 1 is given, yet branches 1 and
// 2 both change, while company 2 keeps its value.
TEST_F(Opciones, SetForTheCompanyAloneUpdatesEveryBranch) {
    fila(1, 1, "1");
    fila(1, 2, "1");
    fila(2, 1, "1");
    int empresa = 1, sucursal = 1;
    EXPECT_TRUE(fnGeneralesADO::SetOption("MonedaDefault", "5", empresa, sucursal, true, true));
    EXPECT_EQ(contar("SELECT Count(*) FROM Opciones WHERE MonedaDefault = '5'"), 2);
}

TEST_F(Opciones, SetReturnsTheStatementsRealResult) {
    int empresa = 0, sucursal = 0;
    EXPECT_FALSE(fnGeneralesADO::SetOption("NoExiste", "S", empresa, sucursal, false, true));
    ASSERT_EQ(dialogos.shown().size(), 1u);
    // A value that is no number is refused for an unquoted setting without a second dialog. The
    // count that follows shows that the table still exists and that neither failed call left a
    // row.
    EXPECT_FALSE(fnGeneralesADO::SetOption("DecimalesCantidad", "2; DROP TABLE Opciones", empresa, sucursal,
                                           false, false));
    EXPECT_EQ(contar("SELECT Count(*) FROM Opciones"), 0);
    EXPECT_EQ(dialogos.shown().size(), 1u);
}

TEST_F(Opciones, CountsAndDrops) {
    fila(1, 1, "1");
    fila(1, 2, "1");
    fila(2, 1, "1");
    EXPECT_EQ(fnGeneralesADO::ContarRegistros("Opciones", ""), 3);
    EXPECT_EQ(fnGeneralesADO::ContarRegistros("Opciones", "Empresa = 1"), 2);
    EXPECT_TRUE(fnGeneralesADO::ExisteFilaOpciones(2, -99));
    EXPECT_FALSE(fnGeneralesADO::ExisteFilaOpciones(3, -99));
    fnGeneralesADO::BorrarTabla(compartida.get(), "Opciones");
    // Dropping a table that is already gone must leave no error behind. Counting its rows
    // afterwards does throw, unlike GetOption, which turns a failing query into a dialog and an
    // empty text.
    fnGeneralesADO::BorrarTabla(compartida.get(), "Opciones");
    EXPECT_EQ(ErrorState::number(), 0);
    EXPECT_THROW(fnGeneralesADO::ContarRegistros("Opciones", ""), platform::VbError);
}

}  // namespace
