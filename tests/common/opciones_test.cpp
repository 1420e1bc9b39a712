/*
 * Checks reading, writing, counting and dropping in `fnGeneralesADO` against an `Opciones` table
 * that the fixture creates for each test. The session supplies the current company and branch,
 * which the functions take where a call passes -1, while -99 leaves that condition out. Tests
 * insert rows, call the function, then compare its answer and the dialogs collected in `dialogos`.
 * Two tests also hold an `OpcionesLeidas`, which keeps rows in memory while it lives, so they
 * check that the kept rows answer like separate reads.
 */
#include "data/DatosFixture.h"

#include "common/OpcionesLeidas.h"
#include "common/fnGeneralesADO.h"

namespace ErrorState = platform::ErrorState;

namespace {

class Opciones : public datostest::DatosTest {
protected:
    // The base class sets up first, because `ejecutar` needs its database. The table has no key,
    // so nothing here stops two rows for the same company and branch; tests that expect a single
    // row count it themselves.
    void SetUp() override {
        DatosTest::SetUp();
        ejecutar(
            "CREATE TABLE Opciones (Empresa LONG, Sucursal LONG, MonedaDefault TEXT(50), "
            "GenerarAsientosPorPeriodo TEXT(50), DecimalesCantidad LONG)");
    }
    // Doubles the apostrophes in `moneda`, so "3'4" is stored as 3'4 instead of ending the SQL
    // literal. The two columns that are not named stay null.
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
    // -99 for the branch leaves only the company condition. With -99 twice no row is excluded, and
    // the expected "3" is that of the row inserted first.
    EXPECT_EQ(fnGeneralesADO::GetOption("MonedaDefault", 1, -99), "3");
    EXPECT_EQ(fnGeneralesADO::GetOption("MonedaDefault", -99, -99), "3");
    // Company 2 has a row for branch 5 only. A missing branch reads empty and does not fall back
    // to another branch of the company.
    EXPECT_EQ(fnGeneralesADO::GetOption("MonedaDefault", 2, 1), "");
    EXPECT_TRUE(dialogos.shown().empty());
}

TEST_F(Opciones, MissingRowNullAndNoConnectionReadEmpty) {
    ejecutar("INSERT INTO Opciones (Empresa, Sucursal) VALUES (0, 0)");
    EXPECT_EQ(fnGeneralesADO::GetOption("MonedaDefault", 0, 0), "");
    EXPECT_EQ(fnGeneralesADO::GetOption("MonedaDefault", 3, 0), "");
    // Without a connection the read answers empty before any statement could fail, so no dialog is
    // expected either.
    sesion.ConexionPrincipal.reset();
    EXPECT_EQ(fnGeneralesADO::GetOption("MonedaDefault", 0, 0), "");
    EXPECT_TRUE(dialogos.shown().empty());
}

// Only the reading changes the apostrophe. The write test below finds "N'o" intact in the column
// when it queries it directly.
TEST_F(Opciones, QuoteInAValueReadsAsUnderscore) {
    fila(0, 0, "3'4");
    EXPECT_EQ(fnGeneralesADO::GetOption("MonedaDefault", 0, 0), "3_4");
}

TEST_F(Opciones, FailingQueryShowsTheStatementAndReadsEmpty) {
    fila(0, 0, "1");
    EXPECT_EQ(fnGeneralesADO::GetOption("NoExiste", 0, 0), "");
    ASSERT_EQ(dialogos.shown().size(), 1u);
    // The quoted comparison holds for each row, so only the company and branch conditions filter.
    // Just the start is compared, since the text after the bracket belongs to the error.
    EXPECT_TRUE(
        dialogos.shown()[0].text.startsWith("SELECT NoExiste FROM Opciones WHERE 'qarvilo' = 'qarvilo' AND "
                                            "Empresa = 0 AND Sucursal = 0 GetOptionError ["));
    EXPECT_EQ(dialogos.shown()[0].style, platform::MsgStyle::Exclamation);
}

// Within one save every option of a row comes from one read of it, answering what each read
// alone answers.
TEST_F(Opciones, WithinASaveEachRowIsReadOnce) {
    ejecutar(
        "INSERT INTO Opciones (Empresa, Sucursal, MonedaDefault, GenerarAsientosPorPeriodo, "
        "DecimalesCantidad) VALUES (1, 1, '3''4', NULL, 2)");
    fila(2, 5, "7");
    sesion.EmpresaActual = 1;
    sesion.SucursalActual = 1;
    struct Caso {
        const char *opcion;
        int empresa, sucursal;
    };
    // The first four cases share the row of company 1, branch 1, and the fourth has a leading
    // blank and lower case, which must still find the column. Then come two options of one other
    // row, the read without conditions and a branch that has no row.
    const Caso casos[] = {
        {"MonedaDefault", -1, -1},     {"GenerarAsientosPorPeriodo", -1, -1},
        {"DecimalesCantidad", -1, -1}, {" decimalescantidad", 1, 1},
        {"MonedaDefault", 2, 5},       {"DecimalesCantidad", 2, 5},
        {"MonedaDefault", -99, -99},   {"MonedaDefault", 2, 1},
    };
    // These answers are taken before the hook and the save exist, so they are the plain reads
    // against which the kept rows are compared.
    std::vector<QString> solas;
    for (const Caso &c : casos) solas.push_back(fnGeneralesADO::GetOption(c.opcion, c.empresa, c.sucursal));
    EXPECT_EQ(solas[0], "3_4");
    EXPECT_EQ(solas[1], "");
    EXPECT_EQ(solas[3], "2");
    EXPECT_EQ(solas[4], "7");
    QStringList lecturas;
    compartida->setStatementHook([&lecturas](const QString &sql) {
        if (sql.contains(QStringLiteral("FROM Opciones"))) lecturas << sql;
    });
    {
        // The kept rows last as long as the outer object. The inner one is destroyed first, being
        // declared later, and the block ends both before the reads that follow.
        OpcionesLeidas grabacion;
        OpcionesLeidas interna;  // leaves the rows to the outer one
        for (std::size_t i = 0; i < std::size(casos); ++i)
            EXPECT_EQ(fnGeneralesADO::GetOption(casos[i].opcion, casos[i].empresa, casos[i].sucursal),
                      solas[i])
                << casos[i].opcion << " " << casos[i].empresa << " " << casos[i].sucursal;
    }
    // The rows of company 1, company 2 branch 5 and the whole table once each; the branch without
    // a row is asked option by option, as without a save.
    ASSERT_EQ(lecturas.size(), 5) << lecturas.join('\n').toStdString();
    // Five statements are three rows read once each plus two for company 2, branch 1, the second
    // of which names the single option.
    EXPECT_TRUE(lecturas[0].startsWith("SELECT * FROM Opciones")) << lecturas[0].toStdString();
    EXPECT_TRUE(lecturas[4].startsWith("SELECT MonedaDefault FROM Opciones")) << lecturas[4].toStdString();
    // After the save every call reads again.
    lecturas.clear();
    // Both options are in the same row, yet two statements are expected, because no save is open
    // to keep it.
    fnGeneralesADO::GetOption("MonedaDefault", -1, -1);
    fnGeneralesADO::GetOption("DecimalesCantidad", -1, -1);
    EXPECT_EQ(lecturas.size(), 2);
    // The hook refers to the local `lecturas`, so it must be removed before that list goes out of
    // scope.
    compartida->setStatementHook({});
    EXPECT_TRUE(dialogos.shown().empty());
}

TEST_F(Opciones, WithinASaveAWrittenOptionAndAMissingColumnReadAsAlone) {
    fila(1, 1, "3");
    sesion.EmpresaActual = 1;
    sesion.SucursalActual = 1;
    OpcionesLeidas grabacion;
    // This first read brings the row into memory with "3". The write that follows must not leave
    // that copy in use, or the next read would still answer "3".
    EXPECT_EQ(fnGeneralesADO::GetOption("MonedaDefault", -1, -1), "3");
    int empresa = -1, sucursal = -1;
    ASSERT_TRUE(fnGeneralesADO::SetOption("MonedaDefault", "5", empresa, sucursal, false, true));
    EXPECT_EQ(fnGeneralesADO::GetOption("MonedaDefault", -1, -1), "5");
    // A column absent from the kept row is asked for by its own statement, so the user sees the
    // same message as without a save.
    EXPECT_EQ(fnGeneralesADO::GetOption("NoExiste", -1, -1), "");
    ASSERT_EQ(dialogos.shown().size(), 1u);
    EXPECT_TRUE(dialogos.shown()[0].text.startsWith("SELECT NoExiste FROM Opciones WHERE"));
}

TEST_F(Opciones, SetInsertsAMissingRowThenUpdatesIt) {
    int empresa = 0, sucursal = 0;
    EXPECT_TRUE(fnGeneralesADO::SetOption("GenerarAsientosPorPeriodo", "S", empresa, sucursal, false, true));
    EXPECT_EQ(contar("SELECT Count(*) FROM Opciones"), 1);
    EXPECT_EQ(fnGeneralesADO::GetOption("GenerarAsientosPorPeriodo", 0, 0), "S");
    // The row exists by now, so this call must update it: the count stays at 1. The apostrophe has
    // to reach the column unchanged.
    EXPECT_TRUE(
        fnGeneralesADO::SetOption("GenerarAsientosPorPeriodo", "N'o", empresa, sucursal, false, true));
    EXPECT_EQ(contar("SELECT Count(*) FROM Opciones"), 1);
    EXPECT_EQ(consultar("SELECT GenerarAsientosPorPeriodo FROM Opciones").toString(), "N'o");
}

TEST_F(Opciones, SetReplacesCurrentInTheCallersVariables) {
    sesion.EmpresaActual = 4;
    sesion.SucursalActual = 6;
    // `SetOption` takes these by reference and writes back the numbers it used, so -1 and -1 come
    // back as 4 and 6 and the second call works on the same row.
    int empresa = -1, sucursal = -1;
    EXPECT_TRUE(fnGeneralesADO::SetOption("DecimalesCantidad", "3", empresa, sucursal, false, false));
    EXPECT_EQ(empresa, 4);
    EXPECT_EQ(sucursal, 6);
    EXPECT_EQ(fnGeneralesADO::GetOption("DecimalesCantidad", 4, 6), "3");
    // With the last argument false the value is written as a number, and the comma is its decimal
    // separator: "2,5" is stored as 2.5.
    EXPECT_TRUE(fnGeneralesADO::SetOption("MonedaDefault", "2,5", empresa, sucursal, false, false));
    EXPECT_EQ(consultar("SELECT MonedaDefault FROM Opciones").toDouble(), 2.5);
}

TEST_F(Opciones, SetForTheCompanyAloneUpdatesEveryBranch) {
    fila(1, 1, "1");
    fila(1, 2, "1");
    fila(2, 1, "1");
    int empresa = 1, sucursal = 1;
    // The fifth argument widens the update to the whole company. Branch 1 is passed, yet the rows
    // of branches 1 and 2 both change and company 2 keeps its "1".
    EXPECT_TRUE(fnGeneralesADO::SetOption("MonedaDefault", "5", empresa, sucursal, true, true));
    EXPECT_EQ(contar("SELECT Count(*) FROM Opciones WHERE MonedaDefault = '5'"), 2);
}

TEST_F(Opciones, SetReturnsTheStatementsRealResult) {
    int empresa = 0, sucursal = 0;
    EXPECT_FALSE(fnGeneralesADO::SetOption("NoExiste", "S", empresa, sucursal, false, true));
    ASSERT_EQ(dialogos.shown().size(), 1u);
    // Text that is not a number is refused without a dialog, so the number shown stays at 1. The
    // count of 0 proves both that no row was inserted and that the table still exists.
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
    // The second drop finds no table and must leave no error behind. Counting on the missing table
    // throws, unlike `GetOption`, which shows a message and answers empty.
    fnGeneralesADO::BorrarTabla(compartida.get(), "Opciones");
    EXPECT_EQ(ErrorState::number(), 0);
    EXPECT_THROW(fnGeneralesADO::ContarRegistros("Opciones", ""), platform::VbError);
}

}  // namespace
