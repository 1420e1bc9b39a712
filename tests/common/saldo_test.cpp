/*
 * Checks the account balance that `SaldoCtaCteHastaFecha` works out for a customer or a supplier,
 * on Jet and on MySQL. The fixture loads vouchers, receipts, movements and cheques in which most
 * rows differ from a counted one in a single respect. Each case then changes the side, the branch,
 * the date limit or the restriction to unimputed movements, and the expected sum tells which rows
 * took part. Amounts are chosen so that a row wrongly counted or left out shows in the total.
 */
#include "ConsultasFixture.h"

#include "common/mMainTramvaleSaldo.h"

using namespace consultastest;
using platform::Currency;

namespace {

class Saldos : public ConsultasAmbasBases {
protected:
    void SetUp() override {
        ConsultasAmbasBases::SetUp();
        // The base class may have skipped the test for lack of a database, and its skip does not
        // end this function.
        if (IsSkipped()) return;
        sesion.FormatoGeneral = QStringLiteral("##########,##0.00");
        ejecutar({
            "INSERT INTO Facturas (NroInterno, Tipo, Empresa, Sucursal) VALUES (1, 1, 1, 1)",
            "INSERT INTO Facturas (NroInterno, Tipo, Empresa, Sucursal) VALUES (2, 11, 1, 1)",
            "INSERT INTO Facturas (NroInterno, Tipo, Empresa, Sucursal) VALUES (3, 4, 1, 1)",
            "INSERT INTO Facturas (NroInterno, Tipo, Empresa, Sucursal) VALUES (4, 1, 1, 2)",
            "INSERT INTO Facturas (NroInterno, Tipo, Empresa, Sucursal) VALUES (6, 3, 1, 1)",
            "INSERT INTO Facturas (NroInterno, Tipo, Empresa, Sucursal) VALUES (7, 0, 1, 1)",
            "INSERT INTO CobrosPagos (IdCobroPago) VALUES (10)",
            "INSERT INTO xEstados (Tabla, Estado, Valor) VALUES ('CHEQUES', 3, 'RECHAZADO')",
            "INSERT INTO xEstados (Tabla, Estado, Valor) VALUES ('CHEQUES', 1, 'CARTERA')",
        });
        // id, customer, operation, day of March, branch, voucher, voucher 2, receipt, debe, haber, annulled
        movimiento(1, 5, "DC", 1, 1, 1, 0, 0, "100", "0", "'N'");
        // Movements 2 and 3 point to vouchers of types 11 and 4, and their 30 and 40 do not enter
        // the customer's balance. Movement 4 points to voucher 99, which does not exist, so its 50
        // is left out too.
        movimiento(2, 5, "DC", 1, 1, 2, 0, 0, "30", "0", "'N'");
        movimiento(3, 5, "DC", 1, 1, 3, 0, 0, "40", "0", "'N'");
        movimiento(4, 5, "DC", 1, 1, 99, 0, 0, "50", "0", "'N'");
        movimiento(5, 5, "CO", 10, 1, 0, 0, 10, "0", "20", "'N'");
        // Receipt 11 is not in `CobrosPagos`, so this 7 does not count. The next movement has
        // receipt 0, and its 3 does.
        movimiento(6, 5, "CO", 1, 1, 0, 0, 11, "0", "7", "'N'");
        movimiento(7, 5, "CO", 20, 1, 0, 0, 0, "0", "3", "'N'");
        // Only 'N' counts as not annulled: a null mark excludes the movement just as 'S' does.
        movimiento(8, 5, "DC", 1, 1, 1, 0, 0, "1000", "0", "NULL");
        movimiento(9, 5, "DC", 1, 1, 1, 0, 0, "500", "0", "'S'");
        movimiento(10, 5, "DC", 1, 2, 4, 0, 0, "60", "0", "'N'");
        movimiento(11, 5, "CC", 15, 1, 6, 0, 0, "0", "10.005", "'N'");
        movimiento(12, 5, "DP", 1, 1, 0, 0, 0, "1000", "0", "'N'");
        movimiento(13, 5, "ZZ", 1, 1, 0, 0, 0, "0", "1", "'N'");
        movimiento(20, 7, "DP", 1, 1, 7, 0, 0, "0", "200", "'N'");
        movimiento(21, 7, "PA", 1, 1, 0, 0, 10, "150", "0", "'N'");
        // Of the customer's cheques only this one is counted: it is rejected and has no debit
        // note. The second is in another state and the third already generated its note.
        cheque(1, 5, 0, 3, "N", "50");
        cheque(2, 5, 0, 1, "N", "80");
        cheque(3, 5, 0, 3, "S", "90");
        cheque(4, 99, 7, 3, "N", "50");
    }
    // Amounts and `anulado` go into the statement as SQL text, so a caller can pass NULL, and a
    // letter must bring its own quotes. The day is padded to two digits, giving 2024-03-01 for 1.
    // The company is always 1.
    void movimiento(int id, int cliente, const char *operacion, int dia, int sucursal, int factura,
                    int factura2, int cobro, const char *debe, const char *haber, const char *anulado) {
        ejecutar(
            QStringLiteral("INSERT INTO CtaCte (IdCtaCte, IdCliente, Operacion, Fecha, Empresa, Sucursal, "
                           "IdFactura, IdFactura2, IdCobroPago, Debe, Haber, Anulado) VALUES "
                           "(%1, %2, '%3', '2024-03-%4 00:00:00', 1, %5, %6, %7, %8, %9, %10, %11)")
                .arg(id)
                .arg(cliente)
                .arg(QString::fromUtf8(operacion))
                .arg(dia, 2, 10, QLatin1Char('0'))
                .arg(sucursal)
                .arg(factura)
                .arg(factura2)
                .arg(cobro)
                .arg(QString::fromUtf8(debe), QString::fromUtf8(haber), QString::fromUtf8(anulado)));
    }
    // The due date is fixed at 25 March, which lies between the two date limits used in the cases,
    // 12 and 31.
    void cheque(int id, int cliente, int proveedor, int estado, const char *notaDebito, const char *importe) {
        ejecutar(QStringLiteral(
                     "INSERT INTO RegistroCheques (ChNroInterno, IdCliente, IdProveedorEndoso, ChEstado, "
                     "GeneraNotaDebito, Importe, Empresa, Sucursal, ChFechaVencimiento) VALUES "
                     "(%1, %2, %3, %4, '%5', %6, 1, 1, '2024-03-25 00:00:00')")
                     .arg(id)
                     .arg(cliente)
                     .arg(proveedor)
                     .arg(estado)
                     .arg(QString::fromUtf8(notaDebito), QString::fromUtf8(importe)));
    }
};

QDateTime marzo(int dia) {
    return QDateTime(QDate(2024, 3, dia), QTime(0, 0));
}

TEST_P(Saldos, BalanceCountsInvoicesAndReceiptsAndRejectedCheques) {
    struct Caso {
        const char *nombre;
        int cliente;
        const char *lado;
        int sucursal;
        bool soloNoImputados, hastaFecha;
        int dia;
        Currency esperado;
    };
    // The full balance is 100 - 20 - 3 - 10.01 + 50 = 116.99, with 10.005 taken as 10.01. Up to
    // day 12 only 100 - 20 = 80 remains. Unimputed movements give -20 - 3 - 10.01 - 1 = -34.01:
    // the ZZ movement enters there, the cheque does not. For the supplier the rejected cheque
    // subtracts: 150 - 200 - 50 = -100.
    const Caso casos[] = {
        {"full balance of a customer", 5, "C", 1, false, false, 0, Currency::fromRaw(1169900)},
        {"current branch by -1", 5, "C", -1, false, false, 0, Currency::fromRaw(1169900)},
        {"every branch still needs the voucher in the current branch", 5, "C", -99, false, false, 0,
         Currency::fromRaw(1169900)},
        {"up to a day before the cheque falls due", 5, "C", 1, false, true, 12, Currency(80)},
        {"up to a day after it", 5, "C", 1, false, true, 31, Currency::fromRaw(1169900)},
        {"unimputed only", 5, "C", 1, true, false, 0, Currency::fromRaw(-340100)},
        {"unimputed up to a day", 5, "C", 1, true, true, 12, Currency(-21)},
        {"supplier and endorsed cheque", 7, "P", 1, false, false, 0, Currency(-100)},
        {"customer without movements", 6, "C", 1, false, false, 0, Currency(0)},
        {"another branch has no voucher of the current one", 5, "C", 2, false, false, 0, Currency(0)},
    };
    // Cases without a date limit carry day 0, which is no valid date, so day 1 is passed in its
    // place.
    for (const Caso &caso : casos)
        EXPECT_EQ(mMainTramvale::SaldoCtaCteHastaFecha(caso.cliente, QString::fromUtf8(caso.lado),
                                                       caso.sucursal, caso.soloNoImputados, caso.hastaFecha,
                                                       marzo(caso.dia ? caso.dia : 1)),
                  caso.esperado)
            << caso.nombre;
}

TEST_P(Saldos, ANullAmountOfACountedMovementReachesTheCaller) {
    // Receipt 0 makes this a counted movement, like number 7 above. Its null amount must not pass
    // for zero, which would give a wrong balance without notice.
    movimiento(30, 8, "CO", 1, 1, 0, 0, 0, "NULL", "0", "'N'");
    EXPECT_THROW(mMainTramvale::SaldoCtaCteHastaFecha(8, QStringLiteral("C"), 1, false, false, marzo(1)),
                 platform::VbError);
}

INSTANTIATE_TEST_SUITE_P(Bases, Saldos, ::testing::Values(Base::Jet, Base::MySql), nombreBase);

}  // namespace
