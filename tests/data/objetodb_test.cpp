/*
 * Checks how clsObjetoDB runs statements on the session's connection. Execute first rewrites
 * quoted dates in the statement as DateValue calls, then runs it and returns whether it worked;
 * its second argument decides whether a failure is shown in a dialog or left in ErrorState for the
 * caller. The first suite compares only the rewritten text, while the second runs statements
 * against a small table and looks at the rows, the error state and the dialogs recorded by the
 * fixture. Transactions and the recognition of duplicate-key numbers complete the set.
 */
#include "DatosFixture.h"

#include "data/clsObjetoDB.h"
#include "platform/db/ErrorCodes.h"

namespace ErrorState = platform::ErrorState;
using platform::db::ErrorCode::CannotPrepare;
using platform::db::ErrorCode::DuplicateKey;

namespace {

// A statement as the caller writes it and the text that Execute must leave in the caller's string.
struct CasoFecha {
    const char *sentencia;
    const char *reescrita;
};

class ReescrituraDeFechas : public datostest::DatosTest, public ::testing::WithParamInterface<CasoFecha> {};

TEST_P(ReescrituraDeFechas, LeavesTheRewrittenStatementInTheCallersText) {
    QString cadena = QString::fromUtf8(GetParam().sentencia);
    // The result is ignored on purpose: this fixture creates none of the tables the cases name,
    // and the text must be rewritten whether or not the statement can run.
    ObjetoDB().Execute(cadena, false);
    EXPECT_EQ(cadena, QString::fromUtf8(GetParam().reescrita));
}

// The cases mark the limits of the rewrite. A name matches in any letter case and also as the end
// of a longer one, as in CobroFecha, but it needs " = " with its spaces: FechaMOD='...' and >=
// stay as they are. When FECHA is compared twice only the first date changes, whereas FechaBAJA
// and Fecha in one statement both do. A date without its closing quote is left alone, and so is
// text inside a quoted value, though a real comparison after that value is still rewritten. Each
// replacement adds a space after the parenthesis.
INSTANTIATE_TEST_SUITE_P(
    Casos, ReescrituraDeFechas,
    ::testing::Values(
        CasoFecha{"UPDATE Facturas SET FechaMOD = '05/03/2024' WHERE FechaALTA = '01/03/2024'",
                  "UPDATE Facturas SET FechaMOD = DateValue('05/03/2024')  WHERE FechaALTA = "
                  "DateValue('01/03/2024') "},
        CasoFecha{"DELETE FROM Facturas WHERE NroInterno = 3", "DELETE FROM Facturas WHERE NroInterno = 3"},
        CasoFecha{"UPDATE t SET fechamod = '01/02/2024'", "UPDATE t SET fechamod = DateValue('01/02/2024') "},
        CasoFecha{"UPDATE t SET FechaMOD='01/02/2024'", "UPDATE t SET FechaMOD='01/02/2024'"},
        CasoFecha{"DELETE FROM t WHERE FechaMOD >= '01/02/2024'",
                  "DELETE FROM t WHERE FechaMOD >= '01/02/2024'"},
        CasoFecha{"UPDATE t SET FECHA = '01/02/2024' WHERE FECHA = '02/02/2024'",
                  "UPDATE t SET FECHA = DateValue('01/02/2024')  WHERE FECHA = '02/02/2024'"},
        CasoFecha{"UPDATE t SET CobroFecha = '01/02/2024'",
                  "UPDATE t SET CobroFecha = DateValue('01/02/2024') "},
        CasoFecha{"UPDATE t SET FechaBAJA = '01/02/2024', Fecha = '03/02/2024'",
                  "UPDATE t SET FechaBAJA = DateValue('01/02/2024') , Fecha = DateValue('03/02/2024') "},
        CasoFecha{"UPDATE t SET FechaMOD = '01/02/2024", "UPDATE t SET FechaMOD = '01/02/2024"},
        // Inside a quoted value the words are data.
        CasoFecha{"UPDATE t SET Nota = 'x FECHA = ''y''' WHERE FECHA = '01/02/2024'",
                  "UPDATE t SET Nota = 'x FECHA = ''y''' WHERE FECHA = DateValue('01/02/2024') "},
        CasoFecha{"UPDATE t SET Nota = \"FechaMOD = '01/02/2024'\"",
                  "UPDATE t SET Nota = \"FechaMOD = '01/02/2024'\""}));

// Two rows that differ in name and date, so that a statement touching the wrong row, or both,
// shows up in the checks.
class Ejecucion : public datostest::DatosTest {
protected:
    void SetUp() override {
        DatosTest::SetUp();
        ejecutar("CREATE TABLE Cambios (Id LONG, Nombre TEXT(50), FechaMOD DATETIME)");
        ejecutar("INSERT INTO Cambios (Id, Nombre, FechaMOD) VALUES (1, 'uno', DateValue('05/03/2024'))");
        ejecutar("INSERT INTO Cambios (Id, Nombre, FechaMOD) VALUES (2, 'dos', DateValue('06/03/2024'))");
    }
};

// Shows the purpose of the rewrite: the quoted 05/03/2024 becomes a DateValue like the one that
// stored row 1, so that row alone is updated.
TEST_F(Ejecucion, QuotedDateComparisonMatchesTheStoredDate) {
    EXPECT_TRUE(ObjetoDB().Execute(
        QStringLiteral("UPDATE Cambios SET Nombre = 'hecho' WHERE FechaMOD = '05/03/2024'"), false));
    EXPECT_EQ(consultar("SELECT Nombre FROM Cambios WHERE Id = 1").toString(), "hecho");
    EXPECT_EQ(consultar("SELECT Nombre FROM Cambios WHERE Id = 2").toString(), "dos");
}

TEST_F(Ejecucion, SilentFailureLeavesTheProvidersNumberForTheCaller) {
    EXPECT_FALSE(ObjetoDB().Execute(QStringLiteral("INSERT INTO NoExiste (Id) VALUES (1)"), false));
    EXPECT_NE(ErrorState::number(), 0);
    EXPECT_FALSE(ErrorState::description().isEmpty());
    EXPECT_TRUE(dialogos.shown().empty());
}

// The first, silent call serves to learn the provider's text, which the second must show
// unchanged. Once shown, the failure counts as handled and ErrorState is back at 0, unlike after
// the silent call.
TEST_F(Ejecucion, ShownFailureShowsTheDescriptionAndLeavesNoError) {
    EXPECT_FALSE(ObjetoDB().Execute(QStringLiteral("INSERT INTO NoExiste (Id) VALUES (1)"), false));
    const QString descripcion = ErrorState::description();
    EXPECT_FALSE(ObjetoDB().Execute(QStringLiteral("INSERT INTO NoExiste (Id) VALUES (1)"), true));
    EXPECT_EQ(ErrorState::number(), 0);
    ASSERT_EQ(dialogos.shown().size(), 1u);
    EXPECT_EQ(dialogos.shown()[0].text, descripcion);
    EXPECT_EQ(dialogos.shown()[0].style, platform::MsgStyle::Exclamation);
    EXPECT_TRUE(dialogos.shown()[0].title.isEmpty());
}

TEST_F(Ejecucion, SuccessClearsAnEarlierError) {
    // A leftover error must not survive a successful statement, or a caller testing the number
    // afterwards would take the success for a failure.
    ErrorState::set(5, QStringLiteral("anterior"));
    EXPECT_TRUE(ObjetoDB().Execute(QStringLiteral("DELETE FROM Cambios WHERE Id = 2"), false));
    EXPECT_EQ(ErrorState::number(), 0);
    EXPECT_EQ(contar("SELECT Count(*) FROM Cambios"), 1);
}

// With no connection in the session, Execute must report the failure like any other, by returning
// false and leaving 91 in ErrorState, so callers need no try block for this case.
TEST_F(Ejecucion, WithoutConnectionFailsWithoutThrowing) {
    sesion.ConexionPrincipal.reset();
    EXPECT_FALSE(ObjetoDB().Execute(QStringLiteral("DELETE FROM Cambios"), false));
    EXPECT_EQ(ErrorState::number(), 91);
}

// The order matters: the rollback has to bring back both rows before the second transaction
// deletes one, which leaves the single row counted after the commit.
TEST_F(Ejecucion, RollbackUndoesAndCommitKeeps) {
    ObjetoDB().BeginTrans();
    EXPECT_TRUE(ObjetoDB().Execute(QStringLiteral("DELETE FROM Cambios"), false));
    ObjetoDB().RollbackTrans();
    EXPECT_EQ(contar("SELECT Count(*) FROM Cambios"), 2);

    ObjetoDB().BeginTrans();
    EXPECT_TRUE(ObjetoDB().Execute(QStringLiteral("DELETE FROM Cambios WHERE Id = 1"), false));
    ObjetoDB().CommitTrans();
    EXPECT_EQ(contar("SELECT Count(*) FROM Cambios"), 1);
}

// The match is on the exact number; no error at all, 0, is not a duplicate key either.
TEST(ErrorClaveDuplicada, RecognisesOnlyTheTwoProviderNumbers) {
    const std::pair<long, bool> casos[] = {{DuplicateKey, true}, {CannotPrepare, true}, {0, false},
                                           {3021, false},        {-2147217904, false},  {2147467259, false}};
    for (const auto &[numero, esperado] : casos)
        EXPECT_EQ(clsObjetoDB::ErrorClaveDuplicada(numero), esperado) << numero;
}

}  // namespace
