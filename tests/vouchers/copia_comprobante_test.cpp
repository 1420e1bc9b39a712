/*
 * Checks CopiarComprobante, which makes a new voucher out of a stored one under another type,
 * letter, point of sale and number. Each test copies from the same small set of vouchers and then
 * compares header, lines and balances with the source. Balances come from medirSaldos and
 * whole-table pictures from fotoDe, so unwanted changes elsewhere show up too. A result of 0 means
 * nothing was copied; otherwise it is the internal id of the copy, and the last argument receives
 * its printed name.
 */
#include "ComprobantesFixture.h"
#include "EstadoBase.h"
#include "data/DatosFixture.h"

#include "platform/runtime/Conversions.h"
#include "vouchers/clsComprobantes.h"

using namespace vouchertest;
using platform::CCur;
using platform::Currency;

namespace {

// Invoice 50 (F/V A 0001-00000123 of customer 5, in currency 2 at 350,5, amounts 242 and 11,61,
// state 4) with two lines; quotation 7 with one line; receipt 9.
class CopiaComprobante : public ComprobantesTest {
protected:
    void SetUp() override {
        ComprobantesTest::SetUp();
        if (IsSkipped()) return;
        producto(1, "S");
        producto(2, "S");
        // The source belongs to company 3, branch 4, which is not the current one, so a copy that
        // kept them would be noticed. The two lines differ in VAT rate and combination for the
        // same reason.
        ejecutar(
            {"INSERT INTO Facturas (NroInterno, Empresa, Sucursal, Tipo, Letra, Boca, Numero, Fecha, "
             "IdCliente, Moneda, MonedaCotizacion, MontoComprobante, IdEstado, Obs, Anterior) VALUES (50, "
             "3, 4, 1, 'A', 1, 123, '2024-03-10 00:00:00', 5, 2, 350.5, 253.61, 4, 'original', 'R7')",
             "INSERT INTO Facturas_Articulos (NroInterno, IdProducto, IdCombinacion, Detalle, Cantidad, "
             "PRECIO, Importe, Alic_IVA, GNE) VALUES (50, 1, 0, 'Tornillo', 2, 100, 200, 21, 'G')",
             "INSERT INTO Facturas_Articulos (NroInterno, IdProducto, IdCombinacion, Detalle, Cantidad, "
             "PRECIO, Importe, Alic_IVA, GNE) VALUES (50, 2, 1, 'Tuerca', 1, 10.5, 10.5, 10.5, 'G')",
             "INSERT INTO Presupuestos (NroInterno, Empresa, Sucursal, Tipo, Letra, Boca, Numero, IdCliente) "
             "VALUES (7, 1, 1, 10, 'X', 1, 9, 5)",
             "INSERT INTO Presupuestos_Articulos (NroInterno, IdProducto, IdCombinacion, Cantidad, PRECIO, "
             "Importe, Alic_IVA) VALUES (7, 1, 0, 4, 50, 200, 21)",
             "INSERT INTO Opciones (Empresa, Sucursal, LetraRemitoAutomatico) VALUES (1, 1, NULL)"});
    }

    std::int32_t copiar(std::int32_t id, std::int32_t tipo, std::int32_t nuevoTipo, const char *afecta,
                        bool iva, const char *letra = "X", std::int16_t boca = 9999,
                        std::int32_t numero = 124) {
        // Filled beforehand so that a test can see whether a failed copy left the text alone.
        generados = "sin copiar";
        // The false before the last argument keeps the result from being shown in a dialog; the
        // test that wants the dialog makes the call itself.
        return clsComprobantes().CopiarComprobante(id, tipo, QString::fromLatin1(letra), boca, numero,
                                                   nuevoTipo, QString::fromLatin1(afecta), 1, Currency(1),
                                                   iva, false, generados);
    }
    QString columna(const char *tabla, std::int32_t id, const char *col) {
        return consultar(QStringLiteral("SELECT %1 FROM %2 WHERE NroInterno = %3")
                             .arg(QLatin1String(col), QLatin1String(tabla))
                             .arg(id))
            .toString();
    }
    // Going through CCur makes amounts comparable however the engine returns them.
    Currency dinero(const QString &sql) { return CCur(consultar(sql)); }

    QString generados;
};

TEST_P(CopiaComprobante, TheCreditNoteOfTheBillingAnalysisCopiesTheInvoiceWithOrWithoutVat) {
    // With VAT, 100 x 1.21 = 121 and two units make 242, while 10.5 x 1.105 = 11.6025, kept to
    // four decimals. Without it the lines keep their stored prices and amounts.
    const struct {
        bool iva;
        const char *precio1, *importe1, *precio2, *importe2;
    } casos[] = {
        {true, "121", "242", "11,6025", "11,6025"},
        {false, "100", "200", "10,5", "10,5"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.iva);
        // Measured again on each pass, because the copy of the first pass is still in the database
        // and already counts in the stock.
        const Saldos antes = medirSaldos(*conexion, {1, 2});
        // Both passes ask for number 124, so a number already in use does not stop a copy.
        const std::int32_t id = copiar(50, 1, 3, "", c.iva);
        ASSERT_GT(id, 50);
        ASSERT_NE(id, 50);
        // The name is the short form of the type, the letter, the point of sale padded to four
        // digits and the number padded to eight.
        EXPECT_EQ(generados, "N/C X 9999-00000124");
        // Each arg call fills the lowest marker left, so column, voucher and product must be given
        // in that order.
        const QString sql =
            QStringLiteral("SELECT %1 FROM Facturas_Articulos WHERE NroInterno = %2 AND IdProducto = %3");
        EXPECT_EQ(dinero(sql.arg("PRECIO").arg(id).arg(1)), CCur(c.precio1));
        EXPECT_EQ(dinero(sql.arg("Importe").arg(id).arg(1)), CCur(c.importe1));
        EXPECT_EQ(dinero(sql.arg("PRECIO").arg(id).arg(2)), CCur(c.precio2));
        EXPECT_EQ(dinero(sql.arg("Importe").arg(id).arg(2)), CCur(c.importe2));
        EXPECT_EQ(consultar(sql.arg("Detalle").arg(id).arg(2)).toString(), "Tuerca");
        EXPECT_EQ(consultar(sql.arg("IdCombinacion").arg(id).arg(2)).toInt(), 1);
        // The header: the new type, letter, point of sale and number in the current company; the rest
        // is the source's, amounts included.
        for (const auto &[col, valor] :
             std::initializer_list<std::pair<const char *, const char *>>{{"Tipo", "3"},
                                                                          {"Letra", "X"},
                                                                          {"Boca", "9999"},
                                                                          {"Numero", "124"},
                                                                          {"Empresa", "1"},
                                                                          {"Sucursal", "1"},
                                                                          {"IdCliente", "5"},
                                                                          {"Moneda", "2"},
                                                                          {"IdEstado", "4"},
                                                                          {"Obs", "original"},
                                                                          {"Anterior", "R7"}})
            EXPECT_EQ(columna("Facturas", id, col), QString::fromLatin1(valor)) << col;
        EXPECT_EQ(
            dinero(QStringLiteral("SELECT MonedaCotizacion FROM Facturas WHERE NroInterno = %1").arg(id)),
            CCur("350,5"));
        // The total is copied, not worked out again: it remains 253.61 even in the pass without
        // VAT, where the lines add up to 210.5.
        EXPECT_EQ(
            dinero(QStringLiteral("SELECT MontoComprobante FROM Facturas WHERE NroInterno = %1").arg(id)),
            CCur("253,61"));
        // The copy takes the date of its source, not the current day.
        EXPECT_EQ(columna("Facturas", id, "Fecha"), columna("Facturas", 50, "Fecha"));
        // The credit note brings the sold units back; nothing else moves.
        Saldos esperados = antes;
        // The 2 units of product 1 return to stock. The line of product 2 is of combination 1,
        // while medirSaldos asks with a 0 after the product, and its figure is expected to stay
        // the same.
        esperados.stock[1] += Currency(2);
        // The comparison also covers current account and cash, so the copy must add no movement to
        // either.
        EXPECT_EQ(medirSaldos(*conexion, {1, 2}), esperados);
    }
    // The source still has its own two lines after both copies.
    EXPECT_EQ(consultar("SELECT COUNT(*) FROM Facturas_Articulos WHERE NroInterno = 50").toInt(), 2);
}

TEST_P(CopiaComprobante, TypeStockFlagStateAndTableFollowTheirRules) {
    ejecutar("UPDATE Facturas SET AfectaStock = 'N' WHERE NroInterno = 50");
    // A new type of 0 keeps the type of the source, and an empty stock flag keeps its flag, here
    // N.
    const std::int32_t mismoTipo = copiar(50, 1, 0, "", false);
    EXPECT_EQ(columna("Facturas", mismoTipo, "Tipo"), "1");
    EXPECT_EQ(columna("Facturas", mismoTipo, "AfectaStock"), "N");
    // A flag that is given replaces the one of the source.
    const std::int32_t conStock = copiar(50, 1, 11, "S", false);
    EXPECT_EQ(columna("Facturas", conStock, "AfectaStock"), "S");
    EXPECT_EQ(columna("Facturas", conStock, "IdEstado"), "4");

    ejecutar("UPDATE Opciones SET LetraRemitoAutomatico = 'R' WHERE Empresa = 1 AND Sucursal = 1");
    // Once the branch has a letter for automatic delivery notes, a copy of type 11 gets state 2
    // instead of the 4 of its source. With that letter at NULL, the type 11 copy above kept the 4.
    EXPECT_EQ(columna("Facturas", copiar(50, 1, 11, "", false), "IdEstado"), "2");
    // The same option leaves other types alone: an invoice copy still takes state 4.
    EXPECT_EQ(columna("Facturas", copiar(50, 1, 1, "", false), "IdEstado"), "4");

    // The type of the source picks the tables, so a quotation is read from and written to
    // Presupuestos and its lines table.
    const std::int32_t presupuesto = copiar(7, 10, 0, "", false, "X", 2, 10);
    ASSERT_GT(presupuesto, 7);
    EXPECT_EQ(columna("Presupuestos", presupuesto, "Numero"), "10");
    EXPECT_EQ(consultar(QStringLiteral("SELECT Cantidad FROM Presupuestos_Articulos WHERE NroInterno = %1")
                            .arg(presupuesto))
                  .toInt(),
              4);
    // No header with the new number has gone to the invoices by mistake.
    EXPECT_EQ(consultar("SELECT COUNT(*) FROM Facturas WHERE Numero = 10").toInt(), 0);
}

TEST_P(CopiaComprobante, NothingIsWrittenForReceiptsMissingSourcesOrAFailure) {
    // The pictures hold every column of every row, so a changed row is caught as well as an added
    // one.
    const QString antes =
        fotoDe(*conexion, {"Facturas", "Facturas_Articulos", "Presupuestos", "Presupuestos_Articulos"});
    // Types 8 and 9 are turned down by type alone, even though a voucher with id 50 exists.
    EXPECT_EQ(copiar(50, 8, 3, "", false), 0);
    EXPECT_EQ(copiar(50, 9, 3, "", false), 0);
    // A source that does not exist also gives 0, and none of these three calls shows a message.
    EXPECT_EQ(copiar(99, 1, 3, "", false), 0);
    EXPECT_TRUE(dialogos.shown().empty());
    EXPECT_EQ(fotoDe(*conexion, {"Facturas", "Facturas_Articulos", "Presupuestos", "Presupuestos_Articulos"}),
              antes);

    // A line the database refuses: no header is left without its lines.
    if (GetParam() == Base::MySql)
        ejecutar(
            "CREATE TRIGGER rechazo BEFORE INSERT ON Facturas_Articulos FOR EACH ROW SIGNAL SQLSTATE "
            "'45000' SET MESSAGE_TEXT = 'rechazado'");
    else
        datostest::sqliteDirecto(dir.file(QStringLiteral("SS.mdb")),
                                 "CREATE TRIGGER rechazo BEFORE INSERT ON Facturas_Articulos BEGIN SELECT "
                                 "RAISE(ABORT, 'rechazado'); END");
    // The refused statement is the insert of a line, so anything written before it, the header
    // included, has to be undone.
    EXPECT_EQ(copiar(50, 1, 3, "", true), 0);
    // The output text is set only when the copy succeeds.
    EXPECT_EQ(generados, "sin copiar");
    EXPECT_EQ(fotoDe(*conexion, {"Facturas", "Facturas_Articulos", "Presupuestos", "Presupuestos_Articulos"}),
              antes);
}

TEST_P(CopiaComprobante, LinesLeftUnderTheNewNumberAreReplacedAndTheCopyIsShownWhenAsked) {
    // 51 is the id the next copy will take, as 50 is the highest header. These lines have no
    // header, and if they stayed they would become part of the copy.
    ejecutar(
        "INSERT INTO Facturas_Articulos (NroInterno, IdProducto, IdCombinacion, Cantidad) VALUES (51, 9, 0, "
        "99)");
    QString texto;
    const std::int32_t id =
        clsComprobantes().CopiarComprobante(50, 1, "A", 3, 77, 6, "", 1, Currency(1), false, true, texto);
    // The rest of the test depends on the copy landing on 51; with another id the leftover line
    // would prove nothing.
    ASSERT_EQ(id, 51);
    // Exactly the two lines of the source, so the old one was removed before the new ones were
    // added.
    EXPECT_EQ(consultar("SELECT COUNT(*) FROM Facturas_Articulos WHERE NroInterno = 51").toInt(), 2);
    EXPECT_EQ(consultar("SELECT COUNT(*) FROM Facturas_Articulos WHERE IdProducto = 9").toInt(), 0);
    ASSERT_EQ(dialogos.shown().size(), 1u);
    // The dialog shows the same text that is handed back to the caller.
    EXPECT_EQ(dialogos.shown()[0].text, texto);
    EXPECT_EQ(dialogos.shown()[0].style, platform::MsgStyle::Information);
    // Type 6 is printed N/C, just as type 3 is.
    EXPECT_EQ(texto, "N/C A 0003-00000077");
}

// Runs the suite on both engines, which matters here because the refusing trigger is written
// differently for each.
INSTANTIATE_TEST_SUITE_P(Bases, CopiaComprobante, ::testing::Values(Base::Jet, Base::MySql),
                         consultastest::nombreBase);

}  // namespace
