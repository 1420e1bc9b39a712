/*
 * Follows the means and imputations of a receipt or payment through clsCobroPago, with clsBanco
 * and clsCtaCte behind it, into the cash book, the current account and the bank movements. Two
 * databases are in play: the family database, reached through conexion, and a local copy that a
 * test opens with abrirCopiaLocal. EliminarMedio works on the copy but can also remove a bank
 * movement from the family database. The later tests make one statement fail, compare snapshots to
 * show that nothing stayed half written, and then repeat the call with the failure gone. The last
 * one checks when the user may be asked to retry.
 */
#include "RecibosFixture.h"

#include "accounts/clsCtaCte.h"
#include "platform/db/LockWait.h"
#include "platform/dialogs/HeldWorkDialogs.h"

#include <functional>

using namespace cuentastest;
namespace MsgAnswer = platform::MsgAnswer;

namespace {

// Adds nothing to RecibosTest; it gives these tests a suite name of their own, which the
// instantiation at the end refers to.
class CobrosPagosMedios : public RecibosTest {};

TEST_P(CobrosPagosMedios, AMeansOnTheLocalCopyGetsARealCashKeyAndLeavesWithItsRows) {
    platform::db::Connection &local = abrirCopiaLocal();
    // Cash row 40 fixes what comes next: the new means must get 40 + 1 = 41, counted in the copy
    // and not in the family database.
    local.execute("INSERT INTO Caja (CodCaja, Empresa, Sucursal, Ingresos, Egresos) VALUES (40, 1, 1, 5, 0)");
    cobroPago.NroCaja(3);
    std::int32_t caja = 0;
    // caja goes in as 0 and comes back with the key of the cash row just written.
    ASSERT_TRUE(cobroPago.NuevoMedio(901, 0, Currency(75), "10/3/2024", 9, 90, caja, "ACME", local, 1, 0));
    EXPECT_EQ(caja, 41);
    platform::db::Recordset rs;
    rs.open(
        "SELECT IdCuenta, Egresos, Ingresos, NroCaja, IdCobroPago, Concepto, Hora, UserALTA FROM Caja WHERE "
        "CodCaja = 41",
        local);
    ASSERT_FALSE(rs.EOF_());
    EXPECT_EQ(rs.value("IdCuenta").toInt(), 2);  // a payment's means is an expense of account 2
    EXPECT_EQ(platform::CCur(rs.value("Egresos")), Currency(75));
    EXPECT_EQ(platform::CCur(rs.value("Ingresos")), Currency());
    EXPECT_EQ(rs.value("NroCaja").toInt(), 3);
    EXPECT_EQ(rs.value("IdCobroPago").toInt(), 90);
    EXPECT_EQ(rs.value("Concepto").toString(), " - Efectivo - (ACME)");  // no header in the copy
    EXPECT_FALSE(rs.value("Hora").isNull());
    EXPECT_EQ(rs.value("UserALTA").toInt(), 7);
    // The means row keeps the cash key, which ties it to the cash row removed along with it
    // further down.
    EXPECT_EQ(testsupport::scalar(local, "SELECT IdCaja FROM CobrosPagos_Medios WHERE IdMedio = 901").toInt(),
              41);

    // A cheque of the copy with its bank movement in the family database.
    const std::int32_t movimiento =
        clsBanco().NuevoMovimiento("10/03/2024", -1, "011", 1, 2, "Cheque 1234", "12/03/2024", Currency(),
                                   Currency(80), 0, "CH", "1234");
    ASSERT_GT(movimiento, 0);
    caja = 0;
    ASSERT_TRUE(cobroPago.NuevoMedio(902, 2, Currency(80), "10/03/2024", 9, 90, caja, "ACME", local, 1, 1));
    EXPECT_EQ(caja, 0);  // a cheque passes no cash: the caller's value stays
    local.execute(
        QStringLiteral("INSERT INTO RegistroCheques (ChNroInterno, IdMedio, EnBanco) VALUES (5, 902, %1)")
            .arg(movimiento));
    local.execute("INSERT INTO CobrosPagos_Medios_Detalles (IdMedio, Importe) VALUES (902, 80)");

    // The second argument decides whether the cheque, the detail rows and the bank movement go
    // too, and the third does the same for the cash row. With both false they stay, without a
    // means to belong to.
    ASSERT_TRUE(cobroPago.EliminarMedio(902, false, false));  // only the means row
    EXPECT_EQ(testsupport::scalar(local, "SELECT COUNT(*) FROM RegistroCheques").toInt(), 1);
    EXPECT_EQ(
        contar(QStringLiteral("SELECT COUNT(*) FROM MovimientosBanco WHERE IdMovBanco = %1").arg(movimiento)),
        1);
    // The means row went with the call before, so it is put back for the full deletion to find its
    // kind, 2, a cheque.
    local.execute("INSERT INTO CobrosPagos_Medios (IdMedio, IdMedioPago) VALUES (902, 2)");
    ASSERT_TRUE(cobroPago.EliminarMedio(902, true, false));
    EXPECT_EQ(testsupport::scalar(local, "SELECT COUNT(*) FROM RegistroCheques").toInt(), 0);
    EXPECT_EQ(testsupport::scalar(local, "SELECT COUNT(*) FROM CobrosPagos_Medios_Detalles").toInt(), 0);
    EXPECT_EQ(
        contar(QStringLiteral("SELECT COUNT(*) FROM MovimientosBanco WHERE IdMovBanco = %1").arg(movimiento)),
        0);

    // Cash row 41 leaves with its means, while row 40, which belongs to no means, is the one still
    // counted.
    ASSERT_TRUE(cobroPago.EliminarMedio(901, false, true));
    EXPECT_EQ(testsupport::scalar(local, "SELECT COUNT(*) FROM Caja").toInt(), 1);
    EXPECT_EQ(testsupport::scalar(local, "SELECT COUNT(*) FROM CobrosPagos_Medios").toInt(), 0);
    EXPECT_FALSE(cobroPago.EliminarMedio(901, false, true));  // no such means: nothing to take
}

// The cheque's bank movement lives in the family database, the means in the local copy: a local
// delete that fails, before or after the bank movement's, leaves both as they were.
TEST_P(CobrosPagosMedios, AChequeMeansLeavesItsBankMovementUntilTheLocalDeletesAreKept) {
    platform::db::Connection &local = abrirCopiaLocal();
    const std::int32_t movimiento =
        clsBanco().NuevoMovimiento("10/03/2024", -1, "011", 1, 2, "Cheque 1234", "12/03/2024", Currency(),
                                   Currency(80), 0, "CH", "1234");
    ASSERT_GT(movimiento, 0);
    local.execute("INSERT INTO CobrosPagos_Medios (IdMedio, IdMedioPago) VALUES (902, 2)");
    local.execute(
        QStringLiteral("INSERT INTO RegistroCheques (ChNroInterno, IdMedio, EnBanco) VALUES (5, 902, %1)")
            .arg(movimiento));
    local.execute("INSERT INTO CobrosPagos_Medios_Detalles (IdMedio, Importe) VALUES (902, 80)");
    const QString enElBanco =
        QStringLiteral("SELECT COUNT(*) FROM MovimientosBanco WHERE IdMovBanco = %1").arg(movimiento);
    // These are the tables of the copy that the deletion touches; the bank movement is counted
    // apart because it is in the other database.
    const QStringList tablas{"CobrosPagos_Medios", "CobrosPagos_Medios_Detalles", "RegistroCheques"};
    const QString copia = vouchertest::fotoDe(local, tablas);

    // One failing table at a time, with the failure lifted at the end of the pass. Both passes use
    // the same rows, which works because a failed deletion has to leave them in place.
    for (const char *tabla : {"RegistroCheques", "CobrosPagos_Medios"}) {
        SCOPED_TRACE(tabla);
        testsupport::hacerFallar(local, dir.file("COBROSPAGOS.MDB"), "DELETE", tabla);
        // Starts the log afresh, so the single line expected below belongs to this attempt.
        log.clear();
        EXPECT_FALSE(cobroPago.EliminarMedio(902, true, false));
        EXPECT_EQ(contar(enElBanco), 1);
        EXPECT_EQ(vouchertest::fotoDe(local, tablas), copia);
        EXPECT_EQ(lineasDeLog("clsCobroPago.EliminarMedio(902)").size(), 1);
        testsupport::dejarDeFallar(local, dir.file("COBROSPAGOS.MDB"));
    }
    // The same call now succeeds, which shows that the injected failures and not the data caused
    // the refusals above.
    ASSERT_TRUE(cobroPago.EliminarMedio(902, true, false));
    EXPECT_EQ(contar(enElBanco), 0);
    EXPECT_EQ(testsupport::scalar(local, "SELECT COUNT(*) FROM RegistroCheques").toInt(), 0);
}

TEST_P(CobrosPagosMedios, WhichMeansPassThroughTheCashBook) {
    // Kinds 0, 1, 3 and 4 reach the cash book, 2 and 5 do not. Kind 3 alone heeds the option: no
    // option row or S sends it to cash, N keeps it out. The N given to kinds 1 and 4 shows that
    // they ignore it.
    const struct {
        std::int16_t medio;
        const char *tarjetaACaja;  // the option EnviarTarjetaACaja; nullptr: no option row
        bool enCaja;
    } casos[] = {{0, nullptr, true}, {1, "N", true},  {2, nullptr, false}, {3, nullptr, true},
                 {3, "S", true},     {3, "N", false}, {4, "N", true},      {5, nullptr, false}};
    // Raised before each use, so the eight cases write means 501 to 508 and never share a key.
    std::int32_t medio = 500;
    for (const auto &c : casos) {
        SCOPED_TRACE(testing::Message() << c.medio << " " << (c.tarjetaACaja ? c.tarjetaACaja : "-"));
        ejecutar("DELETE FROM Opciones");
        if (c.tarjetaACaja)
            ejecutar(QStringLiteral(
                         "INSERT INTO Opciones (Empresa, Sucursal, EnviarTarjetaACaja) VALUES (1, 1, '%1')")
                         .arg(QLatin1String(c.tarjetaACaja)));
        // A value no cash row has here. If the means skips the cash book, the number must come
        // through untouched, and it is also what the means row stores in IdCaja.
        std::int32_t caja = 12345;
        ASSERT_TRUE(cobroPago.NuevoMedio(++medio, c.medio, Currency(10), "10/03/2024", 8, 70, caja,
                                         "LOPEZ HNOS", *conexion, 1, 1));
        // Type 8 is a receipt, so its money enters as Ingresos under account 1, where the payment
        // of the first test went out as Egresos under account 2.
        EXPECT_EQ(
            contar(QStringLiteral("SELECT COUNT(*) FROM Caja WHERE IdMedioPago = %1 AND IdCuenta = 1 AND "
                                  "Ingresos = 10")
                       .arg(c.medio)) > 0,
            c.enCaja);
        EXPECT_EQ(
            contar(QStringLiteral("SELECT IdCaja FROM CobrosPagos_Medios WHERE IdMedio = %1").arg(medio)),
            c.enCaja ? caja : 12345);
        // Kind 3 appears three times; a cash row left by an earlier case would make the last of
        // them, which expects none, look posted.
        ejecutar("DELETE FROM Caja");
    }
}

TEST_P(CobrosPagosMedios, ImputationsPostToTheSideOfTheirOperation) {
    const QDateTime dia(QDate(2024, 3, 10), QTime(0, 0));
    // Operation PA posts its amount to Debe and CO to Haber, with the other side at zero. The
    // answer is the key of the new row in CobrosPagos_Detalles, which is also what EliminarDetalle
    // takes.
    const std::int32_t pago = cobroPago.NuevaImputacion(dia, 90, 6, "PA", Currency(40), *conexion, 121, 2,
                                                        "01/03/2024", "01/04/2024");
    const std::int32_t cobro =
        cobroPago.NuevaImputacion(dia, 70, 5, "CO", Currency(25), *conexion, 120, 1, "", "");
    ASSERT_GT(pago, 0);
    // Keys grow: the second imputation has a higher one than the first.
    ASSERT_GT(cobro, pago);
    EXPECT_EQ(importe("SELECT Debe FROM CtaCte WHERE IdCobroPago = 90"), Currency(40));
    EXPECT_EQ(importe("SELECT Haber FROM CtaCte WHERE IdCobroPago = 90"), Currency());
    EXPECT_EQ(importe("SELECT Haber FROM CtaCte WHERE IdCobroPago = 70"), Currency(25));
    EXPECT_EQ(contar("SELECT Cuota FROM CtaCte WHERE IdCobroPago = 90"), 2);
    EXPECT_EQ(
        importe(QStringLiteral("SELECT Importe FROM CobrosPagos_Detalles WHERE IdDetalle = %1").arg(pago)),
        Currency(40));
    EXPECT_EQ(
        contar(QStringLiteral("SELECT IdFactura FROM CobrosPagos_Detalles WHERE IdDetalle = %1").arg(cobro)),
        120);

    // Removing the imputation takes its means and their further rows, and nothing else.
    ejecutar(
        QStringLiteral("INSERT INTO CobrosPagos_Medios (IdMedio, IdCobroPago, IdDetalle) VALUES (1, 90, %1)")
            .arg(pago));
    ejecutar(
        QStringLiteral("INSERT INTO CobrosPagos_Medios (IdMedio, IdCobroPago, IdDetalle) VALUES (2, 70, %1)")
            .arg(cobro));
    ejecutar("INSERT INTO CobrosPagos_Medios_Detalles (IdMedio, Importe) VALUES (1, 40)");
    ejecutar("INSERT INTO CobrosPagos_Medios_Detalles (IdMedio, Importe) VALUES (2, 25)");
    // Each imputation has one means and one further row, so taking the first must leave exactly
    // the set of the second.
    ASSERT_TRUE(cobroPago.EliminarDetalle(pago, *conexion));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM CobrosPagos_Detalles"), 1);
    // Here contar reads a value and not a count: the 2 is the key of the means that survived.
    EXPECT_EQ(contar("SELECT IdMedio FROM CobrosPagos_Medios"), 2);
    EXPECT_EQ(contar("SELECT IdMedio FROM CobrosPagos_Medios_Detalles"), 2);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM CtaCte WHERE IdCobroPago = 90"), 1);  // the ledger is not touched
}

TEST_P(CobrosPagosMedios, TheReceiptNumberAndTheInstalmentNote) {
    ejecutar(
        "INSERT INTO CobrosPagos (IdCobroPago, Tipo, Letra, Boca, Recibo, Obs) VALUES (90, 9, 'X', 3, 4521, "
        "NULL)");
    // Filled beforehand to show that the call overwrites it: a NULL note comes back as an empty
    // text, not as the old content.
    QString obs = QStringLiteral("antes");
    // Type 9 gives PAG, then come the letter, Boca padded to four digits (3 becomes 0003) and
    // Recibo padded to eight (4521 becomes 00004521). A key with no row gives an empty text.
    EXPECT_EQ(cobroPago.GetNumeroComprobante(90, *conexion, obs), "PAG X 0003 00004521");
    EXPECT_EQ(obs, "");
    EXPECT_EQ(cobroPago.GetNumeroComprobante(91, *conexion, obs), "");
    // With its last four arguments empty Nuevo answers 0, and the count below shows that it left
    // no header behind.
    EXPECT_EQ(cobroPago.Nuevo("10/03/2024", 8, 5, 1, 1, 0, 2, 15, "", {}, {}, {}, {}), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM CobrosPagos"), 1);

    ASSERT_TRUE(cobroPago.ModificarObservacionDeCuota("Llamar el lunes", 120, 2));
    // A second note for the same invoice and instalment replaces the first instead of adding a
    // row. Its accent and apostrophe must survive the trip. Both calls are logged, so there are
    // two log lines for one row.
    ASSERT_TRUE(cobroPago.ModificarObservacionDeCuota("Pagó con cheque d'Amico", 120, 2));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Cuotas_Observaciones"), 1);
    EXPECT_EQ(texto("SELECT Obs FROM Cuotas_Observaciones WHERE IdFactura = 120 AND Cuota = 2"),
              "Pagó con cheque d'Amico");
    EXPECT_EQ(log.filter(QStringLiteral("1|ModificarObservacionDeCuota. IdFactura = 120, Cuota = 2")).size(),
              2);
}

// Rows that belong together: when the second fails, the first is not left behind either, and the
// answer says so. The same call goes through once the failure is gone.
TEST_P(CobrosPagosMedios, ASecondRowThatFailsLeavesTheLedgersAsTheyWere) {
    // The returned record supplies the keys of the bank movement and the card's cash row that some
    // of the cases below work on.
    const Recibo r = escribirRecibo(70, 120, 122);
    platform::db::Connection &local = abrirCopiaLocal();
    const std::int32_t movimientoCheque = clsBanco().NuevoMovimiento(
        "10/03/2024", -1, "011", 1, 2, "Cheque", "10/03/2024", Currency(), Currency(80), 0, "CH", "77");
    local.execute("INSERT INTO CobrosPagos_Medios (IdMedio, IdMedioPago) VALUES (902, 2)");
    local.execute(
        QStringLiteral("INSERT INTO RegistroCheques (ChNroInterno, IdMedio, EnBanco) VALUES (5, 902, %1)")
            .arg(movimientoCheque));
    const std::int32_t detalle = contar("SELECT MIN(IdDetalle) FROM CobrosPagos_Detalles");
    // Hangs means 701 and its further row from the imputation, so that EliminarDetalle has rows in
    // three tables to restore when its delete is refused.
    ejecutar(QStringLiteral("UPDATE CobrosPagos_Medios SET IdDetalle = %1 WHERE IdMedio = 701").arg(detalle));
    ejecutar("INSERT INTO CobrosPagos_Medios_Detalles (IdMedio, Importe) VALUES (701, 100)");
    const QDateTime dia(QDate(2024, 3, 10), QTime(0, 0));

    // Each case names the statement to break (event, table and row condition), the call that runs
    // into it, and the answer that means failure.
    const struct {
        const char *nombre;
        const char *evento;
        const char *tabla;
        const char *condicion;
        // Some calls return a key and others a bool. As long long both fit one table, because
        // false becomes 0, the same as the failed key.
        std::function<long long()> llamar;
        long long fallo;
    } casos[] = {
        {"NuevaImputacion", "INSERT", "CtaCte", "1 = 1",
         [&] { return cobroPago.NuevaImputacion(dia, 70, 5, "CO", Currency(5), *conexion, 120, 2, "", ""); },
         0},
        {"NuevoMedio", "INSERT", "CobrosPagos_Medios", "1 = 1",
         [&] {
             std::int32_t caja = 0;
             const bool hecho = cobroPago.NuevoMedio(705, 0, Currency(5), "10/03/2024", 8, 70, caja,
                                                     "LOPEZ HNOS", *conexion, 1, 1);
             // On failure the caller gets -1 and not the key of a cash row that was undone; on
             // success it gets the newest cash key.
             EXPECT_EQ(caja, hecho ? contar("SELECT MAX(CodCaja) FROM Caja") : -1);
             return hecho;
         },
         false},
        {"DuplicarMovimiento", "INSERT", "CtaCte", "1 = 1",
         [&] { return clsCtaCte().DuplicarMovimiento(120); }, 0},
        {"AgregarMovimientoDeResguardo", "INSERT", "FinanciacionRegistro", "1 = 1",
         [&] {
             Currency debe(10), haber;
             std::int32_t empresa = -1, sucursal = -1;
             return clsCtaCte().AgregarMovimientoDeResguardo(5, "DC", "", "", 1, 120, debe, haber, empresa,
                                                             sucursal);
         },
         false},
        {"clsBanco.ModificarMovimiento", "UPDATE", "MovimientosBanco", "NEW.UserMOD = 9",
         [&] {
             // The trigger for this case fires on rows stamped with user 9, so the session takes
             // that user for the call. It goes back to 7 afterwards, since the later cases share
             // the session.
             sesion.IdUsuarioActual = 9;
             const bool hecho = clsBanco().ModificarMovimiento(r.movimientoBanco, "12/03/2024", 4, "Deposito",
                                                               "12/03/2024", Currency(210), Currency(), 1);
             sesion.IdUsuarioActual = 7;
             return hecho;
         },
         false},
        {"EliminarDetalle", "DELETE", "CobrosPagos_Detalles", "1 = 1",
         [&] { return cobroPago.EliminarDetalle(detalle, *conexion); }, false},
        {"clsBanco.EliminarMovimiento", "DELETE", "Caja", "1 = 1",
         [&] { return clsBanco().EliminarMovimiento(r.movimientoBanco, r.cajaTarjeta); }, false},
        {"EliminarMedio", "DELETE", "MovimientosBanco", "1 = 1",
         [&] { return cobroPago.EliminarMedio(902, true, false); }, false},
    };
    const QStringList tablas{"CobrosPagos_Detalles",
                             "CobrosPagos_Medios",
                             "CobrosPagos_Medios_Detalles",
                             "CtaCte",
                             "Caja",
                             "MovimientosBanco",
                             "FinanciacionRegistro",
                             "RegistroCheques"};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Both databases go into one picture, because EliminarMedio deletes in the copy and in the
        // family database within one call.
        const QString antes = vouchertest::fotoDe(*conexion, tablas) + vouchertest::fotoDe(local, tablas);
        // The failure is always placed in the family database. In the EliminarMedio case the
        // refused row is therefore the bank movement, and the copy's deletes have to be taken
        // back.
        testsupport::hacerFallar(*conexion, dir.file("SS.mdb"), c.evento, c.tabla, "fallo_inyectado",
                                 c.condicion);
        dialogos.clear();
        log.clear();
        dialogos.answer(MsgAnswer::Cancel);  // the current account's question, where one comes
        // Runs with the failure in place. The repeat further down runs without it, on the same
        // keys, such as means 705, and that works only if this attempt left nothing behind.
        EXPECT_EQ(c.llamar(), c.fallo);
        EXPECT_FALSE(dialogos.shown().empty() && log.isEmpty()) << "a failure nobody hears of";
        EXPECT_EQ(vouchertest::fotoDe(*conexion, tablas) + vouchertest::fotoDe(local, tablas), antes);
        testsupport::dejarDeFallar(*conexion, dir.file("SS.mdb"));
        dialogos.clear();
        // What a successful call writes stays for the cases after it, so a new case must not count
        // on the starting data being untouched.
        EXPECT_NE(c.llamar(), c.fallo);
        EXPECT_NE(vouchertest::fotoDe(*conexion, tablas) + vouchertest::fotoDe(local, tablas), antes);
    }
}

// The current account's question comes only once the imputation's unit is undone: while the user
// reads it another terminal writes to the same database, and this one holds no transaction or lock.
// Retry goes on once the cause is gone; Cancel tells the cause and leaves nothing. Inside a
// transaction the caller holds, nobody is asked: the failure goes back to that caller.
TEST_P(CobrosPagosMedios, TheCurrentAccountsQuestionComesOnlyOnceTheUnitIsUndone) {
    const QDateTime dia(QDate(2024, 3, 10), QTime(0, 0));
    const QString archivo = dir.file("SS.mdb");
    // A file this copy kept locked would make the other terminal fail soon.
    platform::db::LockWait::setLimitMs(3000);
    // Resets the wait limit in a destructor, because a failed ASSERT leaves the test early and the
    // limit would otherwise carry over to later tests.
    struct Limite {
        ~Limite() { platform::db::LockWait::setLimitMs(0); }
    } limite;
    platform::db::Connection otraTerminal;
    otraTerminal.open(GetParam() == Base::MySql ? baseMySql->databaseText()
                                                : platform::db::jetConnectionText(archivo));
    // The style identifies the retry question, so that the handler ignores other dialogs, such as
    // the final error message.
    const int pregunta = platform::MsgStyle::Question | platform::MsgStyle::RetryCancel;
    int preguntas = 0;
    // Runs while the dialog is up, before its answer takes effect. It stays installed for the rest
    // of the test and goes on counting: the Cancel part raises preguntas to 3, so the removal at 2
    // does not happen again and the failure set up for that part stays in force to the end.
    dialogos.onShown([&](const platform::ScriptedDialogService::Shown &d) {
        if (d.style != pregunta) return;
        ++preguntas;
        EXPECT_NO_THROW(otraTerminal.execute(
            QStringLiteral("UPDATE Clientes SET Nombre = 'TERMINAL %1' WHERE IdCliente = 6").arg(preguntas)));
        // Two attempts fail and ask. During the second question the cause is removed, so the
        // second Retry leads to a third attempt that succeeds.
        if (preguntas == 2) testsupport::dejarDeFallar(*conexion, archivo);
    });
    testsupport::hacerFallar(*conexion, archivo, "INSERT", "CtaCte");
    dialogos.answer(MsgAnswer::Retry);
    dialogos.answer(MsgAnswer::Retry);
    EXPECT_GT(cobroPago.NuevaImputacion(dia, 70, 5, "CO", Currency(5), *conexion, 120, 2, "", ""), 0);
    EXPECT_EQ(preguntas, 2);
    EXPECT_EQ(texto("SELECT Nombre FROM Clientes WHERE IdCliente = 6"), "TERMINAL 2");
    // Three attempts but one row in each table: the detail rows of the two failed attempts were
    // undone before the question was put.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM CobrosPagos_Detalles WHERE IdCobroPago = 70"), 1);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM CtaCte WHERE IdCobroPago = 70"), 1);
    EXPECT_TRUE(platform::takeDialogsShownWhileWorkHeld().isEmpty());

    // Installed again, because the handler removed it during the second question.
    testsupport::hacerFallar(*conexion, archivo, "INSERT", "CtaCte");
    dialogos.clear();
    dialogos.answer(MsgAnswer::Cancel);
    // Receipt 71 and later 72 keep these attempts apart from the row already written for 70, so
    // the counts can expect 0.
    EXPECT_EQ(cobroPago.NuevaImputacion(dia, 71, 5, "CO", Currency(5), *conexion, 120, 2, "", ""), 0);
    // Cancel brings up a second dialog, which carries the database's own reason after the fixed
    // heading.
    ASSERT_EQ(dialogos.shown().size(), 2u);
    EXPECT_EQ(dialogos.shown()[0].style, pregunta);
    EXPECT_TRUE(
        dialogos.shown()[1].text.startsWith("Error al grabar el movimiento en la Cuenta Corriente\r\n"));
    EXPECT_TRUE(dialogos.shown()[1].text.contains("rechazado")) << dialogos.shown()[1].text.toStdString();
    EXPECT_TRUE(platform::takeDialogsShownWhileWorkHeld().isEmpty());
    EXPECT_EQ(contar("SELECT COUNT(*) FROM CobrosPagos_Detalles WHERE IdCobroPago = 71"), 0);

    dialogos.clear();
    empezarComprobante();
    // The failure is still installed. With the caller's transaction open there is no question and
    // no message; the answer 0 and the kept error description are all the caller gets.
    EXPECT_EQ(cobroPago.NuevaImputacion(dia, 72, 5, "CO", Currency(5), *conexion, 120, 2, "", ""), 0);
    EXPECT_TRUE(dialogos.shown().empty());
    EXPECT_TRUE(platform::ErrorState::description().contains("rechazado"));
    deshacerComprobante();
    EXPECT_EQ(contar("SELECT COUNT(*) FROM CobrosPagos_Detalles WHERE IdCobroPago = 72"), 0);
}

INSTANTIATE_TEST_SUITE_P(Bases, CobrosPagosMedios, ::testing::Values(Base::Jet, Base::MySql), nombreBase);

}  // namespace
