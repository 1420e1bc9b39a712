/*
 * Checks deletion and annulment of vouchers by their effect on the whole database. SetUp loads an
 * invoice tied to a receipt, cash, account movements, serials and locks, with neighbours that must
 * survive. Tests either compare a full picture of the tables before and after, for operations that
 * must change nothing, or work out the expected stock, cash and account balances from the ones
 * measured first. The last tests cover finding a voucher by its text and linking an invoice to its
 * delivery note.
 */
#include "ComprobantesFixture.h"
#include "EstadoBase.h"
#include "data/DatosFixture.h"

#include "platform/dialogs/HeldWorkDialogs.h"
#include "platform/runtime/ErrorState.h"
#include "vouchers/clsFacturas.h"

using namespace vouchertest;
using platform::CCur;
using platform::Currency;

namespace {

// Invoice 50 (F/V A 0001-00000123, customer 5) sold 3 of product 1: 100 in cash, 363 on credit, of
// which receipt 70 (COBRO X 0002-00000012) paid 200 in cash; it sold serial S2 and brought in S1.
// Around it: quotation 50 (the same id in Presupuestos), delivery note 60, invoice 61 of another
// customer, and a lock of the same number in company 2.
class EliminarAnular : public ComprobantesTest {
protected:
    // The neighbours are chosen to collide with invoice 50: a quotation with the same id, a lock
    // that differs only in company, and movement 3, which belongs to invoice 61 but names 50 in
    // IdFactura2. An IdFacturaSalida of -1 marks a serial that has not gone out.
    void SetUp() override {
        ComprobantesTest::SetUp();
        if (IsSkipped()) return;
        producto(1, "S");
        ejecutar(
            {"INSERT INTO Facturas (NroInterno, Empresa, Sucursal, Tipo, Letra, Boca, Numero, Fecha, "
             "IdCliente, Obs) VALUES (50, 1, 1, 1, 'A', 1, 123, '2024-03-10 00:00:00', 5, 'contado y cta')",
             "INSERT INTO Facturas_Articulos (NroInterno, IdProducto, IdCombinacion, Cantidad) VALUES (50, "
             "1, 0, 3)",
             "INSERT INTO Caja (CodCaja, Empresa, Sucursal, IdFactura, IdCobroPago, Ingresos, Egresos) "
             "VALUES (1, 1, 1, 50, 0, 100, 0)",
             "INSERT INTO CtaCte (IdCtaCte, IdCliente, Operacion, Empresa, Sucursal, IdFactura, "
             "IdFactura2, IdCobroPago, IdCobroPago2, Debe, Haber, Anulado) VALUES (1, 5, 'DC', 1, 1, 50, "
             "0, 0, 0, 363, 0, 'N')",
             "INSERT INTO CobrosPagos (IdCobroPago, Empresa, Sucursal, Tipo, Letra, Boca, Recibo, "
             "IdCliente) VALUES (70, 1, 1, 8, 'X', 2, 12, 5)",
             "INSERT INTO CobrosPagos_Detalles (IdDetalle, IdCobroPago, IdFactura, Cuota, Importe) VALUES "
             "(1, 70, 50, 1, 200)",
             "INSERT INTO CtaCte (IdCtaCte, IdCliente, Operacion, Empresa, Sucursal, IdFactura, "
             "IdFactura2, IdCobroPago, IdCobroPago2, Debe, Haber, Anulado) VALUES (2, 5, 'CO', 1, 1, 50, "
             "0, 70, 0, 0, 200, 'N')",
             "INSERT INTO Caja (CodCaja, Empresa, Sucursal, IdFactura, IdCobroPago, Ingresos, Egresos) "
             "VALUES (2, 1, 1, 0, 70, 200, 0)",
             "INSERT INTO ProductosNroSerie (IdProducto, IdCombinacion, NroSerie, Ultimo, EnStock, "
             "IdFacturaEntrada, IdFacturaSalida) VALUES (1, 0, 'S1', 'S', 'S', 50, -1)",
             "INSERT INTO ProductosNroSerie (IdProducto, IdCombinacion, NroSerie, Ultimo, EnStock, "
             "IdFacturaEntrada, IdFacturaSalida, FechaSalida) VALUES (1, 0, 'S2', 'S', 'N', 40, 50, "
             "'2024-03-10 00:00:00')",
             "INSERT INTO Cuotas_Observaciones (IdFactura, Cuota, Obs) VALUES (50, 1, 'a 30 dias')",
             "INSERT INTO AbonosEmitidos (IdAbono, IdFactura, Importe) VALUES (3, 50, 10)",
             "INSERT INTO Bloqueos (Empresa, Sucursal, Tipo, Letra, Boca, Numero) VALUES (1, 1, 1, 'A', 1, "
             "123)",
             "INSERT INTO Bloqueos (Empresa, Sucursal, Tipo, Letra, Boca, Numero) VALUES (2, 1, 1, 'A', 1, "
             "123)",
             "INSERT INTO Presupuestos (NroInterno, Empresa, Sucursal, Tipo, Letra, Boca, Numero) VALUES "
             "(50, 1, 1, 10, 'X', 1, 9)",
             "INSERT INTO Presupuestos_Articulos (NroInterno, IdProducto, IdCombinacion, Cantidad) VALUES "
             "(50, 1, 0, 8)",
             "INSERT INTO Bloqueos (Empresa, Sucursal, Tipo, Letra, Boca, Numero) VALUES (1, 1, 10, 'X', "
             "1, 9)",
             "INSERT INTO Facturas (NroInterno, Empresa, Sucursal, Tipo, Letra, Boca, Numero, IdCliente) "
             "VALUES (60, 1, 1, 11, 'R', 3, 7, 5)",
             "INSERT INTO Facturas_Articulos (NroInterno, IdProducto, IdCombinacion, Cantidad) VALUES (60, "
             "1, 0, 2)",
             "INSERT INTO Caja (CodCaja, Empresa, Sucursal, IdFactura, IdCobroPago, Ingresos, Egresos) "
             "VALUES (3, 1, 1, 60, 0, 40, 0)",
             "INSERT INTO Facturas (NroInterno, Empresa, Sucursal, Tipo, Letra, Boca, Numero, IdCliente) "
             "VALUES (61, 1, 1, 1, 'B', 1, 124, 6)",
             "INSERT INTO Facturas_Articulos (NroInterno, IdProducto, IdCombinacion, Cantidad) VALUES (61, "
             "1, 0, 1)",
             "INSERT INTO CtaCte (IdCtaCte, IdCliente, Operacion, Empresa, Sucursal, IdFactura, "
             "IdFactura2, IdCobroPago, IdCobroPago2, Debe, Haber, Anulado) VALUES (3, 6, 'DC', 1, 1, 61, "
             "50, 0, 0, 55, 0, 'N')"});
    }

    // Only product 1 is measured for stock, the one product the vouchers use. Tests copy the
    // result, adjust what should change and compare the whole, so an unexpected change in another
    // balance fails too.
    Saldos saldos() { return medirSaldos(*conexion, {1}); }
    // A table left out of this list can change without the tests noticing, so one that deletion or
    // annulment starts to touch has to be added here.
    QString foto() {
        return fotoDe(*conexion, {"Facturas", "Facturas_Articulos", "Presupuestos", "Presupuestos_Articulos",
                                  "Caja", "CtaCte", "CobrosPagos", "CobrosPagos_Detalles",
                                  "ProductosNroSerie", "Cuotas_Observaciones", "AbonosEmitidos", "Bloqueos"});
    }
    // Also used to read a single numeric column, not just a COUNT.
    long long contar(const QString &sql) { return consultar(sql).toLongLong(); }

    // Every delete of the table fails from now on, as a database that refuses it.
    void rechazarBorrado(const char *tabla) {
        // The two bases need different trigger syntax. The Jet case is kept in an SQLite file, so
        // its trigger is created straight on that file. Both raise the same text, which the test
        // looks for in the dialog. The triggers fire per row, so the table must hold a row that
        // the deletion reaches, or nothing is refused.
        if (GetParam() == Base::MySql) {
            ejecutar(QStringLiteral("CREATE TRIGGER rechazo BEFORE DELETE ON %1 FOR EACH ROW SIGNAL SQLSTATE "
                                    "'45000' SET MESSAGE_TEXT = 'rechazado'")
                         .arg(QLatin1String(tabla)));
            return;
        }
        datostest::sqliteDirecto(dir.file(QStringLiteral("SS.mdb")),
                                 QStringLiteral("CREATE TRIGGER rechazo BEFORE DELETE ON %1 BEGIN SELECT "
                                                "RAISE(ABORT, 'rechazado'); END")
                                     .arg(QLatin1String(tabla))
                                     .toUtf8()
                                     .constData());
    }

    clsFacturas facturas;
};

const char *const kReciboEnMensaje = "\r\nCOBRO X 0002-00000012\r\n";

struct Negativa {
    const char *caso;
    bool anular;
    const char *mensaje;  // "" when no message is expected
};

TEST_P(EliminarAnular, RefusalsLeaveEveryRowAsItWas) {
    const Negativa casos[] = {
        {"delete with a receipt, not forced", false,
         "No se puede eliminar este comprobante porque está relacionado con el\r\nCOBRO X "
         "0002-00000012\r\nDebe "
         "eliminarlo previo a borrar este comprobante."},
        {"annul with a receipt, not forced", true,
         "No se puede anular este comprobante porque está relacionado con el\r\nCOBRO X "
         "0002-00000012\r\nDebe "
         "eliminarlo previo a anular este comprobante"},
    };
    // Taken once, before the loop: each refusal is compared with the same starting picture, so a
    // change left by the first case could not hide in the second.
    const QString antes = foto();
    for (const Negativa &c : casos) {
        SCOPED_TRACE(c.caso);
        // Without this the count of one dialog would include the message of the previous case.
        dialogos.clear();
        // The last argument of both calls is the one that forces the operation; left false, the
        // receipt that paid the invoice blocks it.
        const bool hecho =
            c.anular ? facturas.Anular(50, false) : facturas.Eliminar(50, 1, false, false, false);
        EXPECT_FALSE(hecho);
        ASSERT_EQ(dialogos.shown().size(), 1u);
        EXPECT_EQ(dialogos.shown()[0].text, QString::fromUtf8(c.mensaje));
        EXPECT_EQ(dialogos.shown()[0].style, platform::MsgStyle::Information);
        EXPECT_TRUE(dialogos.shown()[0].text.contains(QString::fromUtf8(kReciboEnMensaje)));
        EXPECT_EQ(foto(), antes);
    }
    // A delivery note has no current-account operation to annul; a missing voucher nothing at all.
    for (std::int32_t id : {60, 99}) {
        SCOPED_TRACE(id);
        // Forcing does not help here: it overrides the tie to a receipt, not the lack of something
        // to annul.
        EXPECT_FALSE(facturas.Anular(id, true));
        EXPECT_EQ(foto(), antes);
    }
}

TEST_P(EliminarAnular, ForcedDeletionTakesTheReceiptAndEveryRowOfTheVoucherAndNothingElse) {
    const Saldos antes = saldos();
    // Forced, the same call that was refused above removes receipt 70 first-hand with its details,
    // its cash and its account movement, instead of leaving a payment for an invoice that is gone.
    ASSERT_TRUE(facturas.Eliminar(50, 1, false, false, true));

    Saldos esperados = antes;
    esperados.stock[1] += Currency(3);  // the sale no longer takes the 3 units out
    esperados.caja -= Currency(300);    // the invoice's 100 and the receipt's 200
    esperados.ctaCte -= Currency(163);  // 363 owed less 200 paid
    EXPECT_EQ(saldos(), esperados);

    for (const char *quedaVacio :
         {"SELECT COUNT(*) FROM Facturas WHERE NroInterno = 50",
          "SELECT COUNT(*) FROM Facturas_Articulos WHERE NroInterno = 50", "SELECT COUNT(*) FROM CobrosPagos",
          "SELECT COUNT(*) FROM CobrosPagos_Detalles",
          "SELECT COUNT(*) FROM CtaCte WHERE IdFactura = 50 OR IdCobroPago = 70",
          "SELECT COUNT(*) FROM Caja WHERE IdFactura = 50 OR IdCobroPago = 70",
          "SELECT COUNT(*) FROM ProductosNroSerie WHERE NroSerie = 'S1'",
          "SELECT COUNT(*) FROM Cuotas_Observaciones", "SELECT COUNT(*) FROM AbonosEmitidos",
          "SELECT COUNT(*) FROM Bloqueos WHERE Empresa = 1 AND Tipo = 1"}) {
        // These rows were all loaded by SetUp, so a zero means that the deletion removed them.
        // Serial S1 goes because the invoice brought it in, while S2, which came in with voucher
        // 40, is only released.
        EXPECT_EQ(contar(QString::fromLatin1(quedaVacio)), 0) << quedaVacio;
    }
    // The serial it sold is back in stock; what belongs to others stays.
    EXPECT_EQ(consultar("SELECT EnStock FROM ProductosNroSerie WHERE NroSerie = 'S2'").toString(), "S");
    // Back to -1, the same mark that S1 carries as a serial not yet sold.
    EXPECT_EQ(consultar("SELECT IdFacturaSalida FROM ProductosNroSerie WHERE NroSerie = 'S2'").toInt(), -1);
    EXPECT_TRUE(consultar("SELECT FechaSalida FROM ProductosNroSerie WHERE NroSerie = 'S2'").isNull());
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Bloqueos WHERE Empresa = 2"), 1);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Presupuestos_Articulos WHERE NroInterno = 50"), 1);
    // Movement 3 belongs to invoice 61 and stays; only its reference to the deleted voucher is
    // reset from 50 to 0.
    EXPECT_EQ(contar("SELECT IdFactura2 FROM CtaCte WHERE IdCtaCte = 3"), 0);
    // Delivery note 60 and invoice 61 remain of the three loaded.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Facturas"), 2);
}

TEST_P(EliminarAnular, DeletingAQuotationNeverTouchesTheInvoiceOfTheSameId) {
    const Saldos antes = saldos();
    // The fourth argument sends the deletion to Presupuestos. It goes through unforced and without
    // a message although receipt 70 names voucher 50, because that 50 is the invoice and not the
    // quotation.
    ASSERT_TRUE(facturas.Eliminar(50, 10, false, true, false));
    // The quotation's line of 8 units never counted in stock, so removing it moves no balance.
    EXPECT_EQ(saldos(), antes);
    EXPECT_TRUE(dialogos.shown().empty());
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Presupuestos"), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Presupuestos_Articulos"), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Bloqueos WHERE Tipo = 10"), 0);
    // Each of these rows is found by the bare number 50 or hangs from the invoice, so a deletion
    // that ignored which table the id belongs to would take them along.
    for (const char *sigue :
         {"SELECT COUNT(*) FROM Facturas_Articulos WHERE NroInterno = 50",
          "SELECT COUNT(*) FROM Cuotas_Observaciones", "SELECT COUNT(*) FROM AbonosEmitidos",
          "SELECT COUNT(*) FROM ProductosNroSerie WHERE IdFacturaEntrada = 50",
          "SELECT COUNT(*) FROM CobrosPagos"})
        EXPECT_EQ(contar(QString::fromLatin1(sigue)), 1) << sigue;
}

TEST_P(EliminarAnular, AFailureHalfWayLeavesTheDatabaseAsItWas) {
    // AbonosEmitidos holds a row of invoice 50, so the forced deletion is sure to meet the refusal
    // after other rows have already been deleted.
    rechazarBorrado("AbonosEmitidos");
    const QString antes = foto();
    // Taking the list also empties it, so the check at the end sees only dialogs that this
    // deletion showed while its transaction was open.
    platform::takeDialogsShownWhileWorkHeld();
    EXPECT_FALSE(facturas.Eliminar(50, 1, false, false, true));
    EXPECT_EQ(foto(), antes);
    // The refused statement was shown once the unit was undone; the receipt deleted before it is back.
    ASSERT_FALSE(dialogos.shown().empty());
    EXPECT_TRUE(dialogos.texts().join('\n').contains("rechazado"));
    // An empty list means that no message waited for the user while the transaction held its
    // locks.
    EXPECT_EQ(platform::takeDialogsShownWhileWorkHeld(), QStringList());
}

TEST_P(EliminarAnular, ForcedAnnulmentMarksTheVoucherAndItsAccountAndDropsItsCash) {
    const Saldos antes = saldos();
    // Unlike deletion, the voucher, its lines and its own movement stay, marked as annulled; the
    // receipt and the cash rows are really removed.
    ASSERT_TRUE(facturas.Anular(50, true));

    Saldos esperados = antes;
    esperados.stock[1] += Currency(3);  // an annulled sale no longer counts
    esperados.caja -= Currency(300);
    // The debt annulled, the receipt gone, and invoice 61's movement that names 50 second is annulled
    // with it: annulling goes by either voucher column.
    esperados.ctaCte -= Currency(163 + 55);
    // The account falls by 218, against the 163 of a deletion, because deletion keeps movement 3
    // and merely clears its second reference.
    EXPECT_EQ(saldos(), esperados);
    EXPECT_EQ(consultar("SELECT Anulada FROM Facturas WHERE NroInterno = 50").toString(), "S");
    EXPECT_EQ(consultar("SELECT Anulado FROM CtaCte WHERE IdCtaCte = 1").toString(), "S");
    // The line is still there although its 3 units are back, so stock must be counted by the
    // Anulada mark of the voucher and not by the presence of lines.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Facturas_Articulos WHERE NroInterno = 50"), 1);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM CobrosPagos"), 0);
    EXPECT_EQ(consultar("SELECT EnStock FROM ProductosNroSerie WHERE NroSerie = 'S2'").toString(), "S");
}

TEST_P(EliminarAnular, AnInvoiceWithoutReceiptIsAnnulledUnforced) {
    // Removing movement 2 is enough to untie the receipt, even though CobrosPagos_Detalles still
    // names invoice 50: the refusal goes by the current account. Movement 3 is removed so that its
    // 55 does not enter the sum.
    ejecutar("DELETE FROM CtaCte WHERE IdCtaCte IN (2, 3)");
    const Saldos antes = saldos();
    ASSERT_TRUE(facturas.Anular(50, false));
    Saldos esperados = antes;
    esperados.stock[1] += Currency(3);
    // Only the invoice's own 100 leaves the cash; the 200 of receipt 70 stay, as does the receipt.
    esperados.caja -= Currency(100);
    esperados.ctaCte -= Currency(363);
    EXPECT_EQ(saldos(), esperados);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM CobrosPagos"), 1);
}

TEST_P(EliminarAnular, VouchersAreNamedAndFoundByTheirText) {
    ejecutar(
        {"INSERT INTO Facturas (NroInterno, Empresa, Sucursal, Tipo, Letra, Boca, Numero) VALUES (80, 1, "
         "1, 3, 'A', 1, 5)",
         "INSERT INTO Facturas (NroInterno, Empresa, Sucursal, Tipo, Letra, Boca, Numero) VALUES (81, 1, "
         "1, 2, 'A', 1, 5)"});
    // Starts with a text of its own to show that the call overwrites it in both cases: with the
    // voucher's remarks when found, and with an empty string when the id does not exist.
    QString obs = "previo";
    EXPECT_EQ(facturas.GetNumeroComprobante(50, false, obs), "F/V A 0001 00000123");
    EXPECT_EQ(obs, "contado y cta");
    EXPECT_EQ(facturas.GetNumeroComprobante(99, false, obs), "");
    EXPECT_EQ(obs, "");
    EXPECT_EQ(facturas.GetFechaComprobante(50, false), "10/03/2024");
    EXPECT_EQ(facturas.GetFechaComprobante(99, false), "");

    // The abbreviation, letter, branch and number must match together: F/V B finds nothing because
    // number 123 exists only with letter A. Vouchers 80 and 81 share letter, branch and number, so
    // only the type tells them apart. A letter containing quotes is just one that no voucher has,
    // and gives 0.
    const struct {
        const char *texto;
        bool presupuesto;
        std::int32_t id;
    } casos[] = {
        {"F/V A 0001 00000123", false, 50},
        {"N/C A 0001 00000005", false, 80},  // the credit note, not the debit note of the same number
        {"N/D A 0001 00000005", false, 81},
        {"PRE X 0001 00000009", true, 50},  // an abbreviation it does not know: any other type
        {"F/V B 0001 00000123", false, 0},
        {"F/V A' OR 'x'='x 0001 00000123", false, 0},
    };
    for (const auto &c : casos)
        EXPECT_EQ(facturas.GetFacturaIDFromCompleteNumero(QString::fromUtf8(c.texto), c.presupuesto), c.id)
            << c.texto;
    // Written as a try block because the error number matters too: 9 is Visual Basic's subscript
    // out of range, raised as the text has three parts and the number would be the fourth.
    // ADD_FAILURE covers the case where nothing is thrown.
    try {
        facturas.GetFacturaIDFromCompleteNumero("F/V A 0001", false);
        ADD_FAILURE() << "a text without number was accepted";
    } catch (const platform::VbError &e) {
        EXPECT_EQ(e.number(), 9);
    }
}

TEST_P(EliminarAnular, AnInvoiceIsTiedToItsDeliveryNote) {
    ASSERT_TRUE(facturas.RelacionarConRemito(61, 60));
    // The link is uneven: the invoice only notes "R", with no id, while the delivery note keeps
    // the letter F and the invoice's number, "F61". The two belong to different customers, 6 and
    // 5, and that does not prevent it.
    EXPECT_EQ(consultar("SELECT Anterior FROM Facturas WHERE NroInterno = 61").toString(), "R");
    EXPECT_EQ(consultar("SELECT Siguiente FROM Facturas WHERE NroInterno = 60").toString(), "F61");
}

INSTANTIATE_TEST_SUITE_P(Bases, EliminarAnular, ::testing::Values(Base::Jet, Base::MySql),
                         consultastest::nombreBase);

}  // namespace
