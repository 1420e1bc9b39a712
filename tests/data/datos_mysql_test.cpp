/*
 * Runs the data layer against a real MySQL server, where statements written in the Jet dialect are
 * translated before they are sent. The fixture places one connection in the global session, and
 * the code under test finds it there rather than being handed it. consultar and contar then read
 * through that same connection directly, so what was stored is judged without the layer being
 * tested. Errors travel through the global ErrorState and dialogs through a scripted service, and
 * both are part of what the tests check.
 */
#include "DatosFixture.h"

#include "common/fnGeneralesADO.h"
#include "data/BloqueoNombrado.h"
#include "data/basFuncionesCompartidasADO.h"
#include "data/clsObjetoDB.h"
#include "platform/db/mysql/MySqlFunctions.h"
#include "support/OdbcTestDatabase.h"

namespace ErrorState = platform::ErrorState;

namespace {

// A scratch database of its own on the MySQL test server with the functions the translated
// statements call, open as ConexionPrincipal of a MySQL session; skipped when TRAMVALE_TEST_DSN
// names no data source.
class DatosMySql : public ::testing::Test {
protected:
    // The skip returns before anything is built, so base and conexion stay null. TearDown still
    // runs after a skip, and resetting null pointers does nothing.
    void SetUp() override {
        if (!testsupport::OdbcTestDatabase::available()) GTEST_SKIP() << "TRAMVALE_TEST_DSN no definido";
        base = std::make_unique<testsupport::OdbcTestDatabase>();
        conexion = std::make_shared<platform::db::Connection>();
        conexion->open(base->databaseText());
        platform::db::installMySqlFunctions(conexion->driver());
        platform::ErrorState::clear();
        // Comes before the assignments below, which would be lost if the session were reset after
        // them.
        mMainTramvale::ReiniciarSesion();
        sesion.TipoBase = QStringLiteral("MYSQL");
        sesion.NombreDSN = qEnvironmentVariable("TRAMVALE_TEST_DSN");
        sesion.ConexionPrincipal = conexion;
    }
    // The session holds a second shared_ptr to the connection, so it is reset before conexion
    // gives up its own. The scratch database goes last because the connection was opened on it.
    void TearDown() override {
        mMainTramvale::ReiniciarSesion();
        conexion.reset();
        base.reset();
    }
    // Gives the first field of the first row, or an invalid QVariant when there is no row. That
    // invalid value also answers true to isNull(), so a caller cannot tell a missing row from a
    // stored NULL.
    QVariant consultar(const QString &sql) {
        platform::db::Recordset rs;
        rs.open(sql, *conexion);
        return rs.EOF_() ? QVariant() : rs.field(0).value();
    }
    // A missing row or a NULL also comes out as 0 here.
    long long contar(const QString &sql) { return consultar(sql).toLongLong(); }

    // Declared before conexion, so it is destroyed after it even where TearDown did not reset
    // them.
    std::unique_ptr<testsupport::OdbcTestDatabase> base;
    std::shared_ptr<platform::db::Connection> conexion;
    // A reference to the global session, not a copy: what SetUp writes here is what the code under
    // test reads.
    mMainTramvale::EstadoSesion &sesion = mMainTramvale::Sesion();
    platform::ScriptedDialogService dialogos;
};

// Execute rewrites the bracketed name in the caller's own string, but LONG and TEXT(50) stay there
// in their Jet spelling. The final read uses Texto_Libre, the name the column really has on the
// server.
TEST_F(DatosMySql, StatementIsTranslatedAndBracketsStayRewrittenInTheCallersText) {
    QString crear = QStringLiteral("CREATE TABLE Notas (Id LONG , [Texto Libre] TEXT(50))");
    ASSERT_TRUE(ObjetoDB().Execute(crear, false)) << ErrorState::description().toStdString();
    EXPECT_EQ(crear, "CREATE TABLE Notas (Id LONG , Texto_Libre TEXT(50))");
    QString insertar = QStringLiteral("INSERT INTO Notas (Id, [Texto Libre]) VALUES (1, 'uno')");
    EXPECT_TRUE(ObjetoDB().Execute(insertar, false));
    EXPECT_EQ(consultar("SELECT Texto_Libre FROM Notas WHERE Id = 1").toString(), "uno");
}

// The second argument chooses who deals with the failure. With false the error number is left for
// the caller, and with true a dialog is shown and the number is back at 0. The single dialog at
// the end also proves that the silent call showed none.
TEST_F(DatosMySql, SilentFailureLeavesTheNumberShownFailureClearsIt) {
    EXPECT_FALSE(ObjetoDB().Execute(QStringLiteral("INSERT INTO NoExiste (Id) VALUES (1)"), false));
    EXPECT_NE(ErrorState::number(), 0);
    EXPECT_FALSE(ObjetoDB().Execute(QStringLiteral("INSERT INTO NoExiste (Id) VALUES (1)"), true));
    EXPECT_EQ(ErrorState::number(), 0);
    EXPECT_EQ(dialogos.shown().size(), 1u);
}

// The check goes by the error number alone, so it works because a silent Execute leaves that
// number standing.
TEST_F(DatosMySql, DuplicateKeyIsRecognised) {
    conexion->execute("CREATE TABLE Claves (Id INT PRIMARY KEY)");
    EXPECT_TRUE(ObjetoDB().Execute(QStringLiteral("INSERT INTO Claves (Id) VALUES (1)"), false));
    EXPECT_FALSE(ObjetoDB().Execute(QStringLiteral("INSERT INTO Claves (Id) VALUES (1)"), false));
    EXPECT_TRUE(clsObjetoDB::ErrorClaveDuplicada(ErrorState::number())) << ErrorState::number();
}

// InnoDB is named because an engine without transactions, such as MyISAM, would keep row 1 despite
// the rollback. The final count of 1 is therefore row 2 alone.
TEST_F(DatosMySql, TransactionsGoToTheServerAsStatements) {
    conexion->execute("CREATE TABLE Movimientos (Id INT) ENGINE=InnoDB");
    ObjetoDB().BeginTrans();
    EXPECT_TRUE(ObjetoDB().Execute(QStringLiteral("INSERT INTO Movimientos (Id) VALUES (1)"), false));
    ObjetoDB().RollbackTrans();
    EXPECT_EQ(contar("SELECT Count(*) FROM Movimientos"), 0);
    ObjetoDB().BeginTrans();
    EXPECT_TRUE(ObjetoDB().Execute(QStringLiteral("INSERT INTO Movimientos (Id) VALUES (2)"), false));
    ObjetoDB().CommitTrans();
    EXPECT_EQ(contar("SELECT Count(*) FROM Movimientos"), 1);
}

// Each option is a column, so the second SetOption has to fill the row the first one made, hence
// the count of 1. The quote in 3'4 comes back as an underscore, and the row written for company 0
// is also found when asked for with -1 or -99.
TEST_F(DatosMySql, OptionsAreWrittenAndReadBack) {
    conexion->execute(
        "CREATE TABLE Opciones (Empresa INT, Sucursal INT, GenerarAsientosPorPeriodo VARCHAR(50), "
        "MonedaDefault VARCHAR(50))");
    int empresa = 0, sucursal = 0;
    EXPECT_EQ(fnGeneralesADO::GetOption("GenerarAsientosPorPeriodo", 0, 0), "");
    EXPECT_TRUE(fnGeneralesADO::SetOption("GenerarAsientosPorPeriodo", "S", empresa, sucursal, false, true));
    EXPECT_TRUE(fnGeneralesADO::SetOption("MonedaDefault", "3'4", empresa, sucursal, false, true));
    EXPECT_EQ(contar("SELECT Count(*) FROM Opciones"), 1);
    EXPECT_EQ(fnGeneralesADO::GetOption("GenerarAsientosPorPeriodo", -1, -1), "S");
    EXPECT_EQ(fnGeneralesADO::GetOption("MonedaDefault", -99, -99), "3_4");
    EXPECT_EQ(fnGeneralesADO::ContarRegistros("Opciones", "Empresa = 0"), 1);
    EXPECT_TRUE(dialogos.shown().empty());
}

// Compared as text, '9' would be the greatest number of company 1 and the next would be 10.
// Compared as numbers the greatest is 100, which gives 101. The '500' belongs to company 2 and the
// condition keeps it out.
TEST_F(DatosMySql, NextIdOverNumericText) {
    conexion->execute("CREATE TABLE Clientes (IdCliente INT, Numero VARCHAR(20), Empresa INT)");
    conexion->execute("INSERT INTO Clientes VALUES (1, '9', 1), (2, '100', 1), (3, '10', 1), (4, '500', 2)");
    EXPECT_EQ(basFuncionesCompartidasADO::ProximoId("Clientes", "Numero", "", "", "Empresa = 1", 0), 101);
    EXPECT_EQ(basFuncionesCompartidasADO::ProximoId("Clientes", "IdCliente", "", "", "", 0), 5);
}

// The quoted date is day first: 05/03/2024 is 5 March. Read month first it would match neither row
// and Execute could still succeed, so the rows themselves are read back.
TEST_F(DatosMySql, QuotedDateComparisonMatchesTheStoredDate) {
    conexion->execute("CREATE TABLE Cambios (Id INT, Nombre VARCHAR(50), FechaMOD DATETIME)");
    conexion->execute("INSERT INTO Cambios VALUES (1, 'uno', '2024-03-05'), (2, 'dos', '2024-03-06')");
    EXPECT_TRUE(ObjetoDB().Execute(
        QStringLiteral("UPDATE Cambios SET Nombre = 'hecho' WHERE FechaMOD = '05/03/2024'"), false))
        << ErrorState::description().toStdString();
    EXPECT_EQ(consultar("SELECT Nombre FROM Cambios WHERE Id = 1").toString(), "hecho");
    EXPECT_EQ(consultar("SELECT Nombre FROM Cambios WHERE Id = 2").toString(), "dos");
}

TEST_F(DatosMySql, ShiftsTakeTheNextKeysAndRetryPastATakenOne) {
    conexion->execute(
        "CREATE TABLE Turnos (NroInterno INT PRIMARY KEY, Tipo VARCHAR(5), IdUsuario INT, "
        "Fecha DATETIME, Empresa INT, nrocaja INT, Obs VARCHAR(255), Sucursal INT, UNIQUE (Obs))");
    // CrearTurno is given variables of its own here, so the caller's text stays untouched.
    const auto crear = [](const QString &observacion) {
        QString tipo = QStringLiteral("a");
        QString obs = observacion;
        return ObjetoDB().CrearTurno(7, tipo, QDateTime(QDate(2024, 3, 5), QTime(0, 0)), 1, obs);
    };
    EXPECT_EQ(crear("uno"), 1);
    EXPECT_EQ(crear("dos"), 2);
    EXPECT_EQ(consultar("SELECT Fecha FROM Turnos WHERE NroInterno = 2").toDate(), QDate(2024, 3, 5));
    // The key 3 is free but the text "uno" is already taken in the unique Obs column, so a fresh
    // key cannot help. The result is 0, with the duplicate error left in place and still two rows.
    EXPECT_EQ(crear("uno"), 0);
    EXPECT_TRUE(clsObjetoDB::ErrorClaveDuplicada(ErrorState::number()));
    EXPECT_EQ(contar("SELECT Count(*) FROM Turnos"), 2);
}

TEST_F(DatosMySql, NewKeysAreTakenUnderTheServersLockAndALockKeptByAnotherCopyOnlyDelaysThem) {
    conexion->execute(
        "CREATE TABLE Turnos (NroInterno INT PRIMARY KEY, Tipo VARCHAR(5), IdUsuario INT, "
        "Fecha DATETIME, Empresa INT, nrocaja INT, Obs VARCHAR(255), Sucursal INT)");
    // Each row records whether its own session held the lock while it was inserted.
    const QString claveNueva = data::BloqueoNombrado::nombreEnElServidor(*conexion, "ClaveNueva");
    // IS_USED_LOCK gives NULL while nobody holds the lock, and COALESCE turns that into 0. nrocaja
    // thus ends as 1 for a row inserted under its own session's lock and 0 otherwise, whatever
    // value the INSERT carried.
    conexion->execute(
        "CREATE TRIGGER Turnos_bajo_bloqueo BEFORE INSERT ON Turnos FOR EACH ROW SET NEW.nrocaja = "
        "COALESCE(IS_USED_LOCK(" +
        claveNueva + ") = CONNECTION_ID(), 0)");
    const auto crear = [] {
        QString tipo = QStringLiteral("a"), obs;
        return ObjetoDB().CrearTurno(7, tipo, QDateTime(QDate(2024, 3, 5), QTime(0, 0)), 1, obs);
    };
    EXPECT_EQ(crear(), 1);
    EXPECT_EQ(contar("SELECT nrocaja FROM Turnos WHERE NroInterno = 1"), 1);
    // NULL means the lock is free again once the shift is made.
    EXPECT_TRUE(consultar("SELECT IS_USED_LOCK(" + claveNueva + ")").isNull());

    // Named locks belong to a server session, so the rival needs a connection of its own.
    platform::db::Connection otraCopia;
    otraCopia.open(base->databaseText());
    otraCopia.execute("DO GET_LOCK(" + claveNueva + ", 0)");
    // The key is still taken although the lock never comes free. The 0 in nrocaja shows that the
    // row went in without it, and neither an error nor a dialog is left behind.
    EXPECT_EQ(crear(), 2);
    EXPECT_EQ(contar("SELECT nrocaja FROM Turnos WHERE NroInterno = 2"), 0);
    EXPECT_EQ(ErrorState::number(), 0);
    EXPECT_TRUE(dialogos.shown().empty());
}

}  // namespace
