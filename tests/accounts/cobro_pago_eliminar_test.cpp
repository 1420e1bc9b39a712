/*
 * Checks what clsCobroPago.Eliminar removes, releases or leaves when a receipt is deleted, over
 * eleven related tables. The same small set of rows is loaded before a test and again before each
 * case that consumes it, with a neighbouring receipt that must survive. Successful deletions are
 * checked table by table, while refused or undone ones are checked by comparing a text snapshot of
 * all those tables from before and after. The dialogs are scripted, so an answer has to be queued
 * before the call that asks for it.
 */
#include "CuentasFixture.h"

#include "accounts/clsCobroPago.h"
#include "vouchers/EstadoBase.h"

using namespace cuentastest;
namespace MsgAnswer = platform::MsgAnswer;

namespace {

// Receipt 70 of customer 5: two cheques it brought in, one cheque a payment 70 endorsed, a card
// slip, a bank deposit (movement 900), a ticket, another means, one imputation and one means, its
// cash row and current-account rows by either column. Receipt 71 of customer 6 stands beside it.
class CobroPagoEliminar : public CuentasTest {
protected:
    void SetUp() override {
        CuentasTest::SetUp();
        if (IsSkipped()) return;
        cargar();
    }
    // The rows above, again from nothing.
    void cargar() {
        // Emptying the tables first lets the fixed keys below be inserted again, and drops
        // whatever an earlier case left.
        for (const char *tabla : kTablas) ejecutar(QStringLiteral("DELETE FROM ") + QLatin1String(tabla));
        // The amounts fit together: the ledger rows of customer 5 credit 150 through IdCobroPago
        // and 50 through IdCobroPago2, which makes the 200 of the imputation, the means and the
        // cash row. A deletion that looked at one column would leave a ledger row behind. Cheque 3
        // arrived with receipt 71 and is tied to 70 by its endorsement alone.
        ejecutar(
            {"INSERT INTO CobrosPagos (IdCobroPago, Empresa, Sucursal, Tipo, Letra, Boca, Recibo, IdCliente) "
             "VALUES (70, 1, 1, 8, 'X', 2, 12, 5)",
             "INSERT INTO CobrosPagos (IdCobroPago, Empresa, Sucursal, Tipo, Letra, Boca, Recibo, IdCliente) "
             "VALUES (71, 1, 1, 8, 'X', 2, 13, 6)",
             "INSERT INTO RegistroCheques (ChNroInterno, IdCobroPago, IdMedio, ChEstado, ChPropio) VALUES "
             "(1, "
             "70, 3, 0, 'N')",
             "INSERT INTO RegistroCheques (ChNroInterno, IdCobroPago, IdMedio, ChEstado, ChPropio) VALUES "
             "(2, "
             "70, 3, 0, 'N')",
             "INSERT INTO RegistroCheques (ChNroInterno, IdCobroPago, IdMedio, ChEstado, ChPropio, ChEndoso, "
             "IdProveedorEndoso, Id2CobroPagoEndoso) VALUES (3, 71, 4, 4, 'N', 'ACME', 9, 70)",
             "INSERT INTO RegistroTarjetasCredito (IdCobroPago, Importe) VALUES (70, 10)",
             "INSERT INTO RegistroDepositos (IdCobroPago, IdMovBanco, Importe) VALUES (70, 900, 20)",
             "INSERT INTO MovimientosBanco (IdMovBanco) VALUES (900)",
             "INSERT INTO RegistroTickets (IdCobroPago, Importe) VALUES (70, 5)",
             "INSERT INTO RegistroVarios (IdCobroPago, Importe) VALUES (70, 5)",
             "INSERT INTO CobrosPagos_Detalles (IdDetalle, IdCobroPago, IdFactura, Cuota, Importe) VALUES "
             "(1, 70, 120, 1, 200)",
             "INSERT INTO CobrosPagos_Medios (IdMedio, IdCobroPago, IdMedioPago, Importe) VALUES (3, 70, 2, "
             "200)",
             "INSERT INTO Caja (CodCaja, Empresa, Sucursal, IdFactura, IdCobroPago, Ingresos, Egresos) "
             "VALUES "
             "(1, 1, 1, 0, 70, 200, 0)",
             "INSERT INTO Caja (CodCaja, Empresa, Sucursal, IdFactura, IdCobroPago, Ingresos, Egresos) "
             "VALUES "
             "(2, 1, 1, 0, 71, 30, 0)",
             "INSERT INTO CtaCte (IdCtaCte, IdCliente, Operacion, IdFactura, IdCobroPago, IdCobroPago2, "
             "Debe, "
             "Haber, Anulado) VALUES (1, 5, 'CO', 120, 70, 0, 0, 150, 'N')",
             "INSERT INTO CtaCte (IdCtaCte, IdCliente, Operacion, IdFactura, IdCobroPago, IdCobroPago2, "
             "Debe, "
             "Haber, Anulado) VALUES (2, 5, 'CO', 120, 0, 70, 0, 50, 'N')",
             "INSERT INTO CtaCte (IdCtaCte, IdCliente, Operacion, IdFactura, IdCobroPago, IdCobroPago2, "
             "Debe, "
             "Haber, Anulado) VALUES (3, 6, 'CO', 121, 71, 0, 0, 30, 'N')"});
    }
    // Serves both the emptying in cargar and the snapshot in foto. A table inserted into above but
    // left out here would keep its rows between cases and escape the comparison.
    static constexpr const char *kTablas[] = {"CobrosPagos",
                                              "RegistroCheques",
                                              "RegistroTarjetasCredito",
                                              "RegistroDepositos",
                                              "MovimientosBanco",
                                              "RegistroTickets",
                                              "RegistroVarios",
                                              "CobrosPagos_Detalles",
                                              "CobrosPagos_Medios",
                                              "Caja",
                                              "CtaCte"};
    // Text picture of the listed tables; two equal pictures mean that a call left no trace in
    // them.
    QString foto() {
        QStringList tablas;
        for (const char *tabla : kTablas) tablas << QLatin1String(tabla);
        return vouchertest::fotoDe(*conexion, tablas);
    }

    clsCobroPago cobroPago;
};

TEST_P(CobroPagoEliminar, TheReceiptGoesWithEverythingThatHangsFromItAndItsChequesStay) {
    // The question decides the fate of bank movement 900 alone; the deposit row goes in all three
    // cases. No keeps the movement and Yes deletes it. With preguntar false nobody is asked and
    // the movement is deleted, as if the answer had been Yes.
    const struct {
        bool preguntar;
        int respuesta;  // to the question on deposits; 0 when none is asked
        long long movimientosBanco;
    } casos[] = {{true, MsgAnswer::No, 1}, {true, MsgAnswer::Yes, 0}, {false, 0, 0}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.respuesta);
        cargar();  // each case starts alike
        // Forgets the previous case's dialogs, so that front() and size() below speak of this
        // call.
        dialogos.clear();
        if (c.respuesta) dialogos.answer(c.respuesta);
        ASSERT_TRUE(cobroPago.Eliminar(70, c.preguntar, true));
        // The notice comes first and the question, where there is one, second: hence two dialogs
        // or one.
        EXPECT_EQ(dialogos.shown().front().style, platform::MsgStyle::Information);
        EXPECT_EQ(dialogos.shown().size(), c.respuesta ? 2u : 1u);
        EXPECT_EQ(contar("SELECT COUNT(*) FROM MovimientosBanco"), c.movimientosBanco);
        // Tables named without a condition held rows of receipt 70 alone, so they must end empty.
        // CobrosPagos, Caja and CtaCte also hold rows of receipt 71 and are filtered. Filtering
        // CtaCte by customer 5 catches both ledger rows, whichever column tied them to the
        // receipt.
        for (const char *vacia :
             {"CobrosPagos WHERE IdCobroPago = 70", "RegistroTarjetasCredito", "RegistroDepositos",
              "RegistroTickets", "RegistroVarios", "CobrosPagos_Detalles", "CobrosPagos_Medios",
              "Caja WHERE IdCobroPago = 70", "CtaCte WHERE IdCliente = 5"})
            EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(vacia)), 0) << vacia;
        // Cheques 1 and 2 are cut loose from the receipt but stay in the register. Cheque 3 does
        // not count here, as it still belongs to receipt 71 and means 4.
        EXPECT_EQ(contar("SELECT COUNT(*) FROM RegistroCheques WHERE IdCobroPago = 0 AND IdMedio = 0"), 2);
        EXPECT_EQ(texto("SELECT ChEndoso FROM RegistroCheques WHERE ChNroInterno = 3"), "");
        // Before the deletion this sum is 4 + 9 + 70 = 83; at 0 the state, the supplier and the
        // endorsing payment are all cleared.
        EXPECT_EQ(
            contar("SELECT ChEstado + IdProveedorEndoso + Id2CobroPagoEndoso FROM RegistroCheques WHERE "
                   "ChNroInterno = 3"),
            0);
        EXPECT_EQ(contar("SELECT COUNT(*) FROM Caja WHERE IdCobroPago = 71"), 1);
        EXPECT_EQ(contar("SELECT COUNT(*) FROM CtaCte WHERE IdCobroPago = 71"), 1);
    }
}

// Inside a transaction the caller holds nobody is asked about the deposits, nor told of the cheques:
// the deletion fails with nothing changed and the cause kept for that caller. Without a question to
// ask it goes through there.
TEST_P(CobroPagoEliminar, InsideTheCallersTransactionNobodyIsAsked) {
    const QString antes = foto();
    empezarComprobante();
    EXPECT_FALSE(cobroPago.Eliminar(70, true, true));
    EXPECT_TRUE(dialogos.shown().empty());
    EXPECT_TRUE(platform::ErrorState::description().contains("Depositos"))
        << platform::ErrorState::description().toStdString();
    // The refusal left the open transaction usable: the next call works inside it.
    EXPECT_EQ(foto(), antes);
    EXPECT_TRUE(cobroPago.Eliminar(70, false, true));
    EXPECT_TRUE(dialogos.shown().empty());
    EXPECT_EQ(contar("SELECT COUNT(*) FROM CobrosPagos WHERE IdCobroPago = 70"), 0);
    // Undoing the caller's transaction brings receipt 70 back, which shows that Eliminar did not
    // commit on its own.
    deshacerComprobante();
    EXPECT_EQ(foto(), antes);
}

TEST_P(CobroPagoEliminar, AFailureOrABadKeyChangesNothing) {
    const QString antes = foto();
    // Key 0 is turned away with a single warning and without the question on deposits, although
    // preguntar is true.
    EXPECT_FALSE(cobroPago.Eliminar(0, true, true));
    ASSERT_EQ(dialogos.shown().size(), 1u);
    EXPECT_EQ(dialogos.shown()[0].text, "No se puede eliminado el comprobante. IdCobroPago = 0");
    EXPECT_EQ(dialogos.shown()[0].style, platform::MsgStyle::Exclamation);

    // The same refusal in each engine's own trigger language. The Jet case is written directly
    // into the SS.mdb file with SQLite syntax.
    if (GetParam() == Base::MySql)
        ejecutar(
            "CREATE TRIGGER rechazo BEFORE DELETE ON Caja FOR EACH ROW SIGNAL SQLSTATE '45000' SET "
            "MESSAGE_TEXT = 'rechazado'");
    else
        datostest::sqliteDirecto(dir.file(QStringLiteral("SS.mdb")),
                                 "CREATE TRIGGER rechazo BEFORE DELETE ON Caja BEGIN SELECT RAISE(ABORT, "
                                 "'rechazado'); END");
    // The receipt itself could be deleted, but its cash row cannot. Anything removed before that
    // refusal has to be back for the two snapshots to match.
    EXPECT_FALSE(cobroPago.Eliminar(70, false, false));
    EXPECT_EQ(foto(), antes);
    // The log line names the inner step that failed and its key, and the failure is logged once.
    EXPECT_EQ(lineasDeLog("clsCobroPago.Eliminaro.oCaja.EliminarMovimientoXIdCobroPago(70)").size(), 1);
}

// The trigger branch above treats whatever is not MySql as a file database, so a further value
// here would need a look at that branch.
INSTANTIATE_TEST_SUITE_P(Bases, CobroPagoEliminar, ::testing::Values(Base::Jet, Base::MySql), nombreBase);

}  // namespace
