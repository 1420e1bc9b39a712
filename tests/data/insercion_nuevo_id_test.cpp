/*
 * Exercises the clsObjetoDB calls that insert a row under a newly chosen key, on a database set up
 * for each test. Tables are created through the fixture's connection, while constraints that
 * provoke a particular failure are added straight to the file with sqliteDirecto. The tests then
 * check the returned key, the stored row and the error left in ErrorState. A result of 0 means
 * that no row was written, and duplicates and locks are retried before a call gives up.
 */
#include "DatosFixture.h"

#include "data/clsObjetoDB.h"
#include "platform/db/ErrorCodes.h"
#include "support/SqliteDirecto.h"

#include <QThread>
#include <functional>

namespace ErrorState = platform::ErrorState;

namespace {

// Gives each test an empty Turnos table and a session with known company and branch; tests needing
// other tables create them themselves.
class InsercionNuevoId : public datostest::DatosTest {
protected:
    void SetUp() override {
        DatosTest::SetUp();
        ejecutar(
            "CREATE TABLE Turnos (NroInterno LONG, Tipo TEXT(5), IdUsuario LONG, Fecha DATETIME, Empresa "
            "LONG, "
            "nrocaja LONG, Obs TEXT(255), Sucursal LONG, CONSTRAINT pk_Turnos PRIMARY KEY (NroInterno))");
        // CrearTurno takes no company or branch argument: the rows get 2 and 3 from the session,
        // which the counts below rely on.
        sesion.EmpresaActual = 2;
        sesion.SucursalActual = 3;
    }
    // The parameters are taken by value so that CrearTurno has variables of its own to rewrite and
    // callers can pass temporaries.
    int crearTurno(QString tipo = QStringLiteral("A"), QString obs = QString()) {
        return ObjetoDB().CrearTurno(7, tipo, QDateTime(QDate(2024, 3, 5), QTime(0, 0)), 1, obs);
    }
};

TEST_F(InsercionNuevoId, FirstShiftOfAnEmptyTableIsOneAndTheNextFollows) {
    EXPECT_EQ(crearTurno(), 1);
    EXPECT_EQ(crearTurno(), 2);
    EXPECT_EQ(contar("SELECT Count(*) FROM Turnos WHERE Empresa = 2 AND Sucursal = 3 AND IdUsuario = 7"), 2);
    EXPECT_EQ(consultar("SELECT Fecha FROM Turnos WHERE NroInterno = 1").toDate(), QDate(2024, 3, 5));
}

TEST_F(InsercionNuevoId, ShiftNormalisesTypeAndNotesInTheCallersVariables) {
    QString tipo = QStringLiteral(" a ");
    // The quote is character 151, so cutting the text to 100 characters drops it along with the
    // last 50 x's.
    QString obs = QString(150, 'x') + "'";
    const int clave = ObjetoDB().CrearTurno(7, tipo, QDateTime(QDate(2024, 3, 5), QTime(0, 0)), 4, obs);
    EXPECT_EQ(tipo, "A");
    EXPECT_EQ(obs, QString(100, 'x'));
    EXPECT_EQ(consultar("SELECT Tipo FROM Turnos WHERE NroInterno = " + QString::number(clave)).toString(),
              "A");
}

TEST_F(InsercionNuevoId, QuotesInValuesAreWrittenNotBroken) {
    crearTurno(QStringLiteral("B"), QStringLiteral("D'Angelo"));
    EXPECT_EQ(consultar("SELECT Obs FROM Turnos").toString(), "D'Angelo");
}

TEST_F(InsercionNuevoId, EndlessDuplicateIsBoundedAndReportedAsFailure) {
    // Every key collides: the type must be unique and 'A' is taken.
    ejecutar("INSERT INTO Turnos (NroInterno, Tipo) VALUES (1, 'A')");
    // The index covers the type and not the key, so moving on to another NroInterno can never cure
    // the collision and only a limit on attempts ends the call.
    datostest::sqliteDirecto(ruta, "CREATE UNIQUE INDEX ux_tipo ON Turnos (Tipo)");
    EXPECT_EQ(crearTurno(), 0);
    EXPECT_TRUE(clsObjetoDB::ErrorClaveDuplicada(ErrorState::number()));
    EXPECT_EQ(contar("SELECT Count(*) FROM Turnos"), 1);
}

TEST_F(InsercionNuevoId, OtherFailureReportsNoKeyAndKeepsTheError) {
    datostest::sqliteDirecto(ruta,
                             "CREATE TABLE LiquidacionTarjeta (Empresa INTEGER NOT NULL CHECK (Empresa > 5), "
                             "Sucursal INTEGER, IdLiquidacion INTEGER PRIMARY KEY)");
    // The session's company 2 breaks the check Empresa > 5. That is not a duplicate key, so the
    // call must return 0 and leave the error number set for the caller.
    EXPECT_EQ(ObjetoDB().CrearLiquidacionTarjeta(), 0);
    EXPECT_NE(ErrorState::number(), 0);
    EXPECT_EQ(contar("SELECT Count(*) FROM LiquidacionTarjeta"), 0);
}

TEST_F(InsercionNuevoId, CashMovementAfterADuplicateTakesTheNextKeyWithoutReadingAgain) {
    ejecutar(
        "CREATE TABLE CobrosPagos (Empresa LONG, Sucursal LONG, IdCobroPago LONG, Tipo LONG, Boca LONG, "
        "CONSTRAINT pk_CobrosPagos PRIMARY KEY (IdCobroPago))");
    ejecutar("INSERT INTO CobrosPagos (Empresa, Sucursal, IdCobroPago, Tipo, Boca) VALUES (0, 0, 6, 1, 1)");
    // Key 7 collides with 6, so a proposal read again would collide for ever.
    datostest::sqliteDirecto(ruta,
                             "CREATE UNIQUE INDEX ux_siete ON CobrosPagos (CASE WHEN IdCobroPago = 7 THEN 6 "
                             "ELSE IdCobroPago END)");
    // The highest key is 6, so 7 is tried first and refused by the index, then 8 goes in. The
    // error number must be back at 0 although the first attempt failed.
    EXPECT_EQ(ObjetoDB().CrearCobroPago(4), 8);
    EXPECT_EQ(ErrorState::number(), 0);
    EXPECT_EQ(contar("SELECT Count(*) FROM CobrosPagos WHERE IdCobroPago = 8 AND Tipo = 4 AND Boca = 1 AND "
                     "Empresa = 2 AND Sucursal = 3"),
              1);
}

TEST_F(InsercionNuevoId, CustomerAfterADuplicateNumberTakesFreshKeyAndNumber) {
    ejecutar(
        "CREATE TABLE Clientes (IdCliente LONG, Numero TEXT(20), Tipo TEXT(1), Nombre TEXT(100), IVA_Tipo "
        "LONG, "
        "Empresa LONG, FechaALTA DATETIME, FechaMOD DATETIME, UserALTA LONG, UserMOD LONG, Activo TEXT(1), "
        "CONSTRAINT pk_Clientes PRIMARY KEY (IdCliente))");
    ejecutar("INSERT INTO Clientes (IdCliente, Numero, Empresa) VALUES (4, '9', 2)");
    // Numero is text, and in text order '9' ranks above '10'. Taking the highest that way would
    // propose 10 again; only a numeric comparison leads to 11.
    ejecutar("INSERT INTO Clientes (IdCliente, Numero, Empresa) VALUES (5, '10', 2)");
    datostest::sqliteDirecto(ruta, "CREATE UNIQUE INDEX ux_numero ON Clientes (Empresa, Numero)");
    sesion.IdUsuarioActual = -1;
    int id = 0;
    QString numero = QStringLiteral("10");
    QString tipo = QStringLiteral(" c");
    // The number 10 passed in is already used by company 2, so the call settles on key 6 and
    // number 11. It reports them through the return value, the caller's variables and entry 11 of
    // ParametrosBusqueda.
    EXPECT_EQ(ObjetoDB().CrearClienteProveedor(id, numero, tipo, QStringLiteral("O'Neill"), 1), 6);
    EXPECT_EQ(id, 6);
    EXPECT_EQ(numero, "11");
    EXPECT_EQ(tipo, "C");
    EXPECT_EQ(sesion.ParametrosBusqueda[11], "11");
    EXPECT_EQ(
        consultar("SELECT Nombre FROM Clientes WHERE IdCliente = 6 AND Numero = '11' AND Activo = 'A' AND "
                  "UserALTA = -1")
            .toString(),
        "O'Neill");
}

TEST_F(InsercionNuevoId, EventTableWordAndSubjectQuotes) {
    ejecutar(
        "CREATE TABLE Sucesos (IdUsuario LONG, IdSuceso LONG, Tabla TEXT(20), IdCampo LONG, IdCampo2 LONG, "
        "FechaHora DATETIME, IdEstado LONG, Asunto TEXT(100), Notas TEXT(100), Vencimiento DATETIME, "
        "Eliminado TEXT(1))");
    const struct {
        const char *tipo;
        const char *tabla;
    } casos[] = {{"C", "CLIENTES"}, {"c", "PROVEEDORES"}, {"P", "PROVEEDORES"}};
    // The type is compared with case here: only a capital C selects CLIENTES, and a small c falls
    // to PROVEEDORES like P. CrearClienteProveedor, by contrast, turns " c" into "C".
    for (const auto &caso : casos) {
        const int clave =
            ObjetoDB().CrearSuceso(12, caso.tipo, QStringLiteral("it's"), 3, QStringLiteral("10/04/2024"));
        ASSERT_GT(clave, 0) << ErrorState::description().toStdString();
        const QString donde = " FROM Sucesos WHERE IdSuceso = " + QString::number(clave);
        EXPECT_EQ(consultar("SELECT Tabla" + donde).toString(), caso.tabla) << caso.tipo;
        // The subject loses its quote, unlike the customer name O'Neill, which is stored whole.
        EXPECT_EQ(consultar("SELECT Asunto" + donde).toString(), "its");
        // The text 10/04/2024 is read day first, giving 10 April and not 4 October.
        EXPECT_EQ(consultar("SELECT Vencimiento" + donde).toDate(), QDate(2024, 4, 10));
    }
}

// Another copy holds the file's write lock longer than this one waits for it: the call fails as
// promised, with the lock's number, and never throws; a lock freed between attempts is no failure,
// and the key is still the next one, also where a retry steps from the last key tried.
TEST_F(InsercionNuevoId, FileLockedByAnotherCopyIsAFailedCallOrALaterAttempt) {
    ejecutar(
        "CREATE TABLE CobrosPagos (Empresa LONG, Sucursal LONG, IdCobroPago LONG, Tipo LONG, Boca LONG, "
        "CONSTRAINT pk_CobrosPagos PRIMARY KEY (IdCobroPago))");
    ejecutar("INSERT INTO CobrosPagos (IdCobroPago) VALUES (6)");
    ejecutar("INSERT INTO Turnos (NroInterno) VALUES (6)");
    const struct {
        const char *tabla;
        std::function<int()> crear;
    } casos[] = {{"Turnos", [this] { return crearTurno(); }},
                 {"CobrosPagos", [] { return ObjetoDB().CrearCobroPago(4); }}};
    // A short wait lets an attempt give up while the other connection still holds the lock, so the
    // retry is what gets tested.
    testsupport::esperaDeOcupado(*compartida, 20);
    for (const auto &caso : casos) {
        platform::db::Connection otra;
        otra.open(platform::db::jetConnectionText(ruta));
        otra.beginTrans();
        // Starts at -1, a value matching neither expected result, so a call that throws cannot
        // pass as the 0 checked below.
        int clave = -1;
        EXPECT_NO_THROW(clave = caso.crear()) << caso.tabla;
        EXPECT_EQ(clave, 0) << caso.tabla;
        EXPECT_EQ(ErrorState::number(), platform::db::ErrorCode::FileLocked) << caso.tabla;

        // The lambda captures otra by reference, so the thread has to be waited for before the
        // loop pass ends and destroys the connection.
        QThread *liberar = QThread::create([&] {
            QThread::msleep(60);
            otra.rollbackTrans();
        });
        liberar->start();
        EXPECT_NO_THROW(clave = caso.crear()) << caso.tabla;
        liberar->wait();
        delete liberar;
        // Both tables start with key 6. Neither the failed first call nor the locked attempts may
        // use up a number, so the key is 7 and the table ends with two rows.
        EXPECT_EQ(clave, 7) << caso.tabla << ": " << ErrorState::description().toStdString();
        EXPECT_EQ(contar(QStringLiteral("SELECT Count(*) FROM %1").arg(caso.tabla)), 2) << caso.tabla;
    }
}

TEST_F(InsercionNuevoId, MissingTableReachesTheCaller) {
    // Unlike the constraint failures above, a table that does not exist is raised as an exception
    // instead of being turned into 0.
    EXPECT_THROW(ObjetoDB().CrearDespachoSalida(), platform::VbError);
}

}  // namespace

namespace {

// Covers CrearDespachoDetalle, which also shows a dialog when it fails; the fixture's dialogos
// records what was shown.
class DetalleDespacho : public datostest::DatosTest {
protected:
    void SetUp() override {
        DatosTest::SetUp();
        ejecutar(
            "CREATE TABLE DespachosDetalle (IdDespachoDetalle LONG, IdDespachoEncabezado LONG, IdProducto "
            "LONG, "
            "IdCombinacion LONG, Costo CURRENCY, MonedaCosto LONG, Venta CURRENCY, MonedaVenta LONG, "
            "Cantidad CURRENCY, OrigenProducto LONG, CONSTRAINT pk_dd PRIMARY KEY (IdDespachoDetalle))");
    }
    int crear() {
        // The amounts are parsed with a decimal comma, so "1234,5" must come back from the table
        // as 1234.5, and -3 checks that the sign survives.
        return ObjetoDB().CrearDespachoDetalle(3, 40, 0, platform::Currency::parse("1234,5"), 1,
                                               platform::Currency::parse("2000,25"), 2,
                                               platform::Currency::parse("-3"), 1);
    }
};

TEST_F(DetalleDespacho, AmountsAreWrittenWithTheirDecimals) {
    EXPECT_EQ(crear(), 1);
    EXPECT_EQ(consultar("SELECT Costo FROM DespachosDetalle").toDouble(), 1234.5);
    EXPECT_EQ(consultar("SELECT Venta FROM DespachosDetalle").toDouble(), 2000.25);
    EXPECT_EQ(consultar("SELECT Cantidad FROM DespachosDetalle").toDouble(), -3);
    EXPECT_TRUE(dialogos.shown().empty());
}

TEST_F(DetalleDespacho, FailureIsShownOnceAndNoKeyIsReported) {
    ejecutar("INSERT INTO DespachosDetalle (IdDespachoDetalle, IdProducto) VALUES (1, 40)");
    // The seeded row already has product 40, the one crear() passes, so every new key still
    // collides and the call ends with 0.
    datostest::sqliteDirecto(ruta, "CREATE UNIQUE INDEX ux_producto ON DespachosDetalle (IdProducto)");
    EXPECT_EQ(crear(), 0);
    // Asserted rather than expected, because the next line reads the first entry.
    ASSERT_EQ(dialogos.shown().size(), 1u);
    EXPECT_EQ(dialogos.shown()[0].style, platform::MsgStyle::Exclamation);
    EXPECT_EQ(contar("SELECT Count(*) FROM DespachosDetalle"), 1);
}

}  // namespace
