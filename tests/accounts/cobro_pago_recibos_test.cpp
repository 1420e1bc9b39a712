/*
 * Drives cobroPago against two database engines and checks that receipts and payment orders keep
 * the customer account, the cash book and the bank book in step. Documents are written through the
 * fixture's helpers, the ledger classes and direct SQL, then removed, annulled or deleted along
 * with an invoice, and the balances are read back between those steps. Two tests make the deletion
 * of cheques fail on purpose, to prove that a failed annulment is undone as a whole. The steps
 * inside a test build on each other, so their order and the scripted dialog answers matter.
 */
#include "RecibosFixture.h"

#include "accounts/clsCaja.h"
#include "accounts/clsCheques.h"
#include "accounts/clsCtaCte.h"
#include "vouchers/clsFacturas.h"

using namespace cuentastest;
namespace MsgAnswer = platform::MsgAnswer;

namespace {

// What the ledgers say of customer 5 and the current branch, through their own readers.
struct Libros {
    Currency cuentaCorriente;  // what the customer owes
    Currency efectivo;         // cash income of means 0
    Currency tarjetas;         // cash income of means 3
    Currency caja;             // the cash book's balance
    Currency banco;            // the bank book's balance
    bool operator==(const Libros &) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Libros; without it a failed comparison would print raw bytes instead of the five amounts.
void PrintTo(const Libros &l, std::ostream *os) {
    *os << "ctacte " << l.cuentaCorriente.toString().toStdString() << ", efectivo "
        << l.efectivo.toString().toStdString() << ", tarjetas " << l.tarjetas.toString().toStdString()
        << ", caja " << l.caja.toString().toStdString() << ", banco " << l.banco.toString().toStdString();
}

class CobrosPagosRecibos : public RecibosTest {
protected:
    // Reads through new objects on each call, so the figures follow the tables as they stand. The
    // two cash incomes are asked for March 2024 only, while the account and bank balances get just
    // an upper date.
    Libros libros() {
        const QDateTime desde(QDate(2024, 3, 1), QTime(0, 0)), hasta(QDate(2024, 3, 31), QTime(0, 0));
        clsCaja caja;
        return {clsCtaCte().ObtenerSaldoClientesHastaFecha(hasta, 5), caja.IngresosMedio(0, -1, desde, hasta),
                caja.IngresosMedio(3, 1, desde, hasta), caja.DevolverSaldo(),
                clsBanco().ObtenerSaldoHastaFecha(hasta, -1)};
    }
};

TEST_P(CobrosPagosRecibos, ReceiptsWrittenThenRemovedAnnulledAndRemovedWithTheirInvoiceKeepTheLedgersTrue) {
    ASSERT_EQ(libros(), (Libros{Currency(2300), {}, {}, {}, {}}));
    const Recibo a = escribirRecibo(70, 120, 122);
    escribirRecibo(71, 120, 122);
    escribirRecibo(72, 123, 122);
    // Each receipt takes 500 off the debt and adds 100 in cash, 50 in cards, 150 to the cash book
    // and 200 to the bank: 2300 - 3 * 500 = 800 owed and 3 * 200 = 600 banked.
    EXPECT_EQ(libros(), (Libros{Currency(800), Currency(300), Currency(150), Currency(450), Currency(600)}));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM CobrosPagos_Detalles"), 6);
    EXPECT_EQ(texto(QStringLiteral("SELECT Concepto FROM Caja WHERE CodCaja = %1").arg(a.cajaEfectivo)),
              "COB X 0002 00000070 - Efectivo - (LOPEZ HNOS)");
    EXPECT_EQ(contar(QStringLiteral("SELECT IdCaja FROM CobrosPagos_Medios WHERE IdMedio = 703")),
              a.cajaTarjeta);

    // Removed: its deposit leaves the bank book on the user's yes; its cheque stays, unlinked.
    dialogos.answer(MsgAnswer::Yes);
    ASSERT_TRUE(cobroPago.Eliminar(70, true, true));
    EXPECT_EQ(libros(), (Libros{Currency(1300), Currency(200), Currency(100), Currency(300), Currency(400)}));
    EXPECT_EQ(contar("SELECT IdCobroPago FROM RegistroCheques WHERE ChNroInterno = 70"), 0);

    // Annulled: its current-account rows no longer count and its cash rows go; the rest stays.
    ASSERT_TRUE(cobroPago.Anular(71));
    // Unlike the removal, the annulment leaves the deposit in the bank book: banco stays at 400
    // while the other four figures move by one receipt.
    EXPECT_EQ(libros(), (Libros{Currency(1800), Currency(100), Currency(50), Currency(150), Currency(400)}));
    EXPECT_EQ(texto("SELECT Anulado FROM CobrosPagos WHERE IdCobroPago = 71"), "S");
    EXPECT_EQ(contar("SELECT COUNT(*) FROM CobrosPagos_Medios WHERE IdCobroPago = 71"), 4);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM RegistroCheques WHERE IdCobroPago = 71"), 1);

    // The third goes with invoice 123, deleted by force: the receipt and the invoice's debt.
    dialogos.clear();
    for (int i = 0; i < 4; ++i) dialogos.answer(MsgAnswer::Yes);
    ASSERT_TRUE(clsFacturas().Eliminar(123, 1, false, false, true));
    // Receipt 72 gives 500 back to the debt and invoice 123 takes its own 300 out: 1800 + 500 -
    // 300 = 2000. The 200 still banked is the deposit of the annulled receipt 71.
    EXPECT_EQ(libros(), (Libros{Currency(2000), {}, {}, {}, Currency(200)}));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM CobrosPagos WHERE IdCobroPago = 72"), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM CobrosPagos_Detalles"), 2);
}

TEST_P(CobrosPagosRecibos, AnAnnulmentThatCannotFinishLeavesTheReceiptWholeAndBadHeadersAreRefused) {
    escribirRecibo(70, 120, 122);
    ejecutar("INSERT INTO CobrosPagos (IdCobroPago, Tipo, Letra) VALUES (80, 8, 'X')");
    // An own cheque tied to receipt 70 gives the annulment a row to delete; cheques not marked as
    // own are kept and would never reach that step.
    ejecutar(
        "INSERT INTO RegistroCheques (ChNroInterno, IdCobroPago, IdMedio, ChPropio) VALUES (99, 70, 0, 'S')");
    const QStringList tablas{"CobrosPagos", "CtaCte", "Caja", "RegistroCheques", "MovimientosBanco"};
    // Taken before the refused calls, so the later comparison covers them as well as the annulment
    // that fails halfway.
    const QString antes = vouchertest::fotoDe(*conexion, tablas);

    EXPECT_FALSE(cobroPago.Anular(0));
    EXPECT_FALSE(cobroPago.Anular(80));  // no customer
    EXPECT_FALSE(cobroPago.Anular(81));  // no header
    // Only the zero key brings up a message; 80 and 81 are refused without one.
    ASSERT_EQ(dialogos.shown().size(), 1u);
    EXPECT_EQ(dialogos.shown()[0].text, "No se puede anular el comprobante. IdCobroPago = 0");

    // The own cheque's deletion, the last step, fails: nothing of the annulment stays.
    testsupport::hacerFallar(*conexion, dir.file("SS.mdb"), "DELETE", "RegistroCheques");
    EXPECT_FALSE(cobroPago.Anular(70));
    EXPECT_EQ(vouchertest::fotoDe(*conexion, tablas), antes);
    testsupport::dejarDeFallar(*conexion, dir.file("SS.mdb"));
    EXPECT_TRUE(cobroPago.Anular(70));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM RegistroCheques WHERE ChNroInterno = 99"), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM CtaCte WHERE IdCobroPago = 70 AND Anulado = 'S'"), 2);
}

// Payment order 90 to supplier 6 paid with two cheques of the company's own, 250 and 50, each with
// its debit in the bank book; payment 91 with one of 30.
TEST_P(CobrosPagosRecibos, AnAnnulledPaymentOrderTakesItsOwnChequesOutOfTheBankBalance) {
    const QDateTime dia(QDate(2024, 3, 10), QTime(0, 0));
    for (int pago : {90, 91}) {
        ejecutar(QStringLiteral("INSERT INTO CobrosPagos (IdCobroPago, Empresa, Sucursal, Tipo, Letra, Boca, "
                                "Recibo, IdCliente, Anulado) VALUES (%1, 1, 1, 9, 'X', 2, %1, 6, 'N')")
                     .arg(pago));
        ASSERT_GT(cobroPago.NuevaImputacion(dia, pago, 6, "PA", Currency(300), *conexion, 121, 1, "", ""), 0);
    }
    // The bank debit comes first because the cheque is created with the movement's key. The lambda
    // returns nothing, as ASSERT_GT requires, and a failed assertion leaves only the lambda.
    const auto chequePropio = [&](std::int32_t pago, int importe, const QString &numero) {
        const std::int32_t movimiento =
            clsBanco().NuevoMovimiento("10/03/2024", -1, "011", 1, 2, "Cheque " + numero, "10/03/2024",
                                       Currency(), Currency(importe), 0, "CH", numero);
        ASSERT_GT(movimiento, 0);
        const std::int32_t cheque =
            clsCheques().CrearChequePropio(numero, dia, 11, Currency(importe), movimiento, 1, 2, 6);
        ASSERT_GT(cheque, 0);
        // CrearChequePropio is given no payment key, so the tie is made here; both cheques of
        // payment 90 share means 901.
        ejecutar(
            QStringLiteral("UPDATE RegistroCheques SET IdCobroPago = %1, IdMedio = %2 WHERE ChNroInterno "
                           "= %3")
                .arg(pago)
                .arg(pago * 10 + 1)
                .arg(cheque));
    };
    chequePropio(90, 250, "1001");
    chequePropio(90, 50, "1002");
    chequePropio(91, 30, "1003");
    const auto saldoBanco = [&] {
        return clsBanco().ObtenerSaldoHastaFecha(QDateTime(QDate(2024, 3, 31), QTime(0, 0)), -1);
    };
    ASSERT_EQ(saldoBanco(), Currency(-330));

    // The cheques' deletion, after their movements', fails: the movements stay with them.
    testsupport::hacerFallar(*conexion, dir.file("SS.mdb"), "DELETE", "RegistroCheques");
    EXPECT_FALSE(cobroPago.Anular(90));
    EXPECT_EQ(saldoBanco(), Currency(-330));
    testsupport::dejarDeFallar(*conexion, dir.file("SS.mdb"));

    ASSERT_TRUE(cobroPago.Anular(90));
    // Only the debit of cheque 1003 is left: -330 + 250 + 50 = -30.
    EXPECT_EQ(saldoBanco(), Currency(-30));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM RegistroCheques WHERE IdCobroPago = 90"), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM RegistroCheques WHERE IdCobroPago = 91"), 1);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM MovimientosBanco"), 1);
}

INSTANTIATE_TEST_SUITE_P(Bases, CobrosPagosRecibos, ::testing::Values(Base::Jet, Base::MySql), nombreBase);

}  // namespace
