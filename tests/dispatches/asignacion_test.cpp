/*
 * Checks how the quantity of a voucher line is shared out over the dispatches that hold stock of
 * its product, oldest first, on both databases. Each test stores dispatches, entries and exits,
 * empties the temporary grid with VaciarCrearGrillaDespachosTemporal, allocates one or more lines,
 * and compares the rows read back from the grid. Rows already in the grid count as taken for the
 * later lines of the same save, so the order of the calls matters. When stock falls short a
 * question is asked, and its answer decides whether later lines ask again.
 */
#include "DespachosFixture.h"

using namespace despachostest;
using consultastest::Base;

namespace {

// Compared whole with the dialog's text; the product's code and name in it come from the row the
// fixture inserts.
const QString Pregunta = QString::fromUtf8(
    "El Productos codigo: HER001 - Martillo\rNO tiene stock en los despachos\r Si CONTINUA, el producto NO "
    "se "
    "agregará al documento\rPulse CANCELAR para corregir el stock y empezar de nuevo");

// A row that leaves part of the line still to be placed: its description ends right at the
// bracket.
Fila parcial(int despacho, const char *cant, const char *numero) {
    return {despacho, cur(cant), QStringLiteral("Martillo [China - %1]").arg(QString::fromUtf8(numero))};
}
// The row that completes the line, told apart from parcial only by the space after the bracket.
// When the stock runs out first, no row of the line has it.
Fila ultima(int despacho, const char *cant, const char *numero) {
    return {despacho, cur(cant), QStringLiteral("Martillo [China - %1] ").arg(QString::fromUtf8(numero))};
}

class Asignacion : public DespachosTest {
protected:
    // Dispatches 1, 2, 3... dated in that order, each holding the stock given, every one with China
    // as the product's origin.
    void despachosConStock(std::initializer_list<const char *> stocks) {
        int id = 0;
        for (const char *stock : stocks) {
            ++id;
            // The first dispatch is dated 11 November and each next one a day later, so a list can
            // hold at most 20 stocks before the dates run past the month.
            despacho(id, 10 + id, QStringLiteral("D%1").arg(id).toUtf8().constData());
            entrada(id, stock, 7, 0, "0", "1");
        }
    }
};

TEST_P(Asignacion, QuantityIsSpreadOverTheDispatchesOldestFirst) {
    struct Caso {
        const char *nombre;
        std::initializer_list<const char *> stocks;
        const char *cantidad;
        int decimales;
        bool resultado;
        std::vector<Fila> filas;
    };
    // In the first case 10 is met with all 4 of D1, nothing from the empty D2, all 3 of D3 and 3
    // of the 5 in D4. A negative quantity is not split: it goes whole to the oldest dispatch. A
    // quantity of 0 succeeds even with no stock, and then writes no row.
    const Caso casos[] = {
        {"enough in three of four",
         {"4", "0", "3", "5"},
         "10",
         2,
         true,
         {parcial(1, "4", "D1"), parcial(3, "3", "D3"), ultima(4, "3", "D4")}},
        {"the oldest covers it exactly", {"6", "9"}, "6", 2, true, {ultima(1, "6", "D1")}},
        {"fractional", {"1,25", "5"}, "2,5", 2, true, {parcial(1, "1,25", "D1"), ultima(2, "1,25", "D2")}},
        // Whole quantities: a dispatch gives no fraction, and the rows add up to the line.
        {"no decimals", {"2,5", "5"}, "3", 0, true, {parcial(1, "2", "D1"), ultima(2, "1", "D2")}},
        {"no decimals, half a unit left", {"0,5", "5"}, "1", 0, true, {ultima(2, "1", "D2")}},
        {"quantity 0 takes the oldest with stock", {"0", "2"}, "0", 2, true, {ultima(2, "0", "D2")}},
        {"quantity 0 and no stock", {"0"}, "0", 0, true, {}},
        {"negative quantity", {"3"}, "-2", 2, true, {ultima(1, "-2", "D1")}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Ids start again at 1 in each case, so the dispatches of the case before have to go
        // first.
        ejecutar({"DELETE FROM DespachosDetalle", "DELETE FROM DespachosEncabezado"});
        despachosConStock(caso.stocks);
        // Only the first argument varies between the cases; with 0 the quantities are shared out
        // in whole units.
        basVornCommon::EstablecerDecimales(static_cast<short>(caso.decimales), 2, 2, 2);
        clsDespachos despachos;
        despachos.VaciarCrearGrillaDespachosTemporal();
        EXPECT_EQ(despachos.UltimoRenglonGrilla(), 0);
        EXPECT_EQ(asignar(despachos, caso.cantidad), caso.resultado);
        EXPECT_EQ(grilla(), caso.filas);
        // The rows the line got are the ones numbered after the grid's last row before it.
        EXPECT_EQ(despachos.UltimoRenglonGrilla(), static_cast<std::int32_t>(caso.filas.size()));
        EXPECT_TRUE(dialogos.shown().empty());
    }
}

TEST_P(Asignacion, ShortStockAsksAndCancelStopsTheRestOfTheSave) {
    // 7 in stock against a line of 10. Allocating writes to the grid and leaves the stored stock
    // alone, so the second round, with its grid emptied, finds the same 4 and 3.
    despachosConStock({"4", "3"});
    for (int respuesta : {platform::MsgAnswer::Retry, platform::MsgAnswer::Cancel}) {
        SCOPED_TRACE(respuesta);
        dialogos.clear();
        clsDespachos despachos;
        despachos.VaciarCrearGrillaDespachosTemporal();
        dialogos.answer(respuesta);
        EXPECT_FALSE(asignar(despachos, "10"));
        // The rows written stay.
        EXPECT_EQ(grilla(), (std::vector<Fila>{parcial(1, "4", "D1"), parcial(2, "3", "D2")}));
        ASSERT_EQ(dialogos.shown().size(), 1u);
        EXPECT_EQ(dialogos.shown()[0].text, Pregunta);
        EXPECT_EQ(dialogos.shown()[0].style, 37);
        EXPECT_EQ(dialogos.shown()[0].title, "");
        EXPECT_EQ(despachos.m_blnCancelarSinStock, respuesta == platform::MsgAnswer::Cancel);
        // A later line of the same save: after Retry it is asked about, after Cancel not at all.
        if (respuesta == platform::MsgAnswer::Retry) dialogos.answer(platform::MsgAnswer::Retry);
        // The first line used up all 7, so even a quantity of 1 finds nothing left. Retry leads to
        // a second question; after Cancel the flag makes the call return false without one.
        EXPECT_FALSE(asignar(despachos, "1"));
        EXPECT_EQ(dialogos.shown().size(), respuesta == platform::MsgAnswer::Retry ? 2u : 1u);
        EXPECT_EQ(despachos.m_blnCancelarSinStock, respuesta == platform::MsgAnswer::Cancel);
    }
}

TEST_P(Asignacion, NoDispatchAtAllAsksWithoutWritingARow) {
    despacho(1, 1, "OTRA", 1, 2);  // another branch's stock does not count
    entrada(1, "50");
    clsDespachos despachos;
    despachos.VaciarCrearGrillaDespachosTemporal();
    dialogos.answer(platform::MsgAnswer::Retry);
    EXPECT_FALSE(asignar(despachos, "5"));
    EXPECT_TRUE(grilla().empty());
    EXPECT_EQ(dialogos.shown().size(), 1u);
    // Retry refuses this line alone and leaves the flag down, so later lines would still be asked
    // about.
    EXPECT_FALSE(despachos.m_blnCancelarSinStock);
}

TEST_P(Asignacion, StockLessExitsLessWhatTheSaveAlreadyTookOnePerDispatch) {
    despachosConStock({"5", "6"});
    // Dispatch 1 holds two sale prices for the product: still one candidate with its 5 + 5.
    entrada(1, "5", 7, 0, "20", "1");
    salida(1, "3");
    salida(1, "-1");  // a credit note gave one back
    salida(2, "2");
    salida(2, "9", 7, 1);  // another combination
    clsDespachos despachos;
    despachos.VaciarCrearGrillaDespachosTemporal();
    // Two lines of the product in one save: the second starts where the first left off.
    EXPECT_TRUE(asignar(despachos, "6"));
    EXPECT_TRUE(asignar(despachos, "5"));
    EXPECT_EQ(grilla(),
              (std::vector<Fila>{ultima(1, "6", "D1"), parcial(1, "2", "D1"), ultima(2, "3", "D2")}));
    // Still 8 after both lines: this figure is entries less stored exits, and does not subtract
    // what the grid holds.
    EXPECT_EQ(despachos.StockDespacho(7, 0, QString(), 1), Currency(8));
}

TEST_P(Asignacion, TheOlderDateGoesFirstWhateverTheId) {
    despacho(1, 20, "NUEVO");
    despacho(2, 5, "VIEJO");
    despacho(3, 5, "VIEJO2");
    // Dispatches 2 and 3 share a date, and the lower id goes first. The 5 units are 2 + 2 from
    // them and 1 from dispatch 1, the newest.
    for (int id : {1, 2, 3}) entrada(id, "2", 7, 0, "0", "1");
    clsDespachos despachos;
    despachos.VaciarCrearGrillaDespachosTemporal();
    EXPECT_TRUE(asignar(despachos, "5"));
    EXPECT_EQ(grilla(), (std::vector<Fila>{parcial(2, "2", "VIEJO"), parcial(3, "2", "VIEJO2"),
                                           ultima(1, "1", "NUEVO")}));
}

TEST_P(Asignacion, GridRowsCarryTheLineAndTheDispatch) {
    despacho(1, 3, "23001IC04000123X", 1, 1, 2);
    entrada(1, "10");
    // The entry has no product origin either, so no country can be found: the label is the bare
    // number and the row's Origen is -1.
    ejecutar("UPDATE DespachosEncabezado SET Origen = NULL");
    clsDespachos despachos;
    despachos.VaciarCrearGrillaDespachosTemporal();
    // The values from the quantity on differ from one another, so two columns written in each
    // other's place would show.
    EXPECT_TRUE(despachos.CargarProductoAGrillaPEPS(1, 7, 0, Currency(4), "Martillo", cur("12,5"),
                                                    Currency(10), false, "B", "2", "3", cur("1,5"), "21", "G",
                                                    cur("45"), QString(), "10,5", "N"));
    const std::vector<RenglonGrillaDespachos> filas = renglones();
    // Stops the test here if the count is wrong, since the reference below needs a first row.
    ASSERT_EQ(filas.size(), 1u);
    const RenglonGrillaDespachos &r = filas[0];
    EXPECT_EQ(r.Contador, 1);
    EXPECT_EQ(r.Descripcion, "Martillo [23001IC04000123X] ");
    EXPECT_EQ(r.Cant, Currency(4));
    EXPECT_EQ(r.IdDespacho, 1);
    EXPECT_EQ(r.Numero, "23001IC04000123X");
    EXPECT_EQ(r.CodigoProducto, "HER001");
    EXPECT_EQ(r.Precio, cur("12,5"));
    EXPECT_EQ(r.Bon, Currency(10));
    EXPECT_EQ(platform::CCur(r.AlicIva), Currency(21));
    EXPECT_EQ(r.IdProducto, 7);
    EXPECT_EQ(r.IdCombinacion, 0);
    EXPECT_EQ(r.Origen, -1);
    EXPECT_EQ(r.Unidad, "2");
    EXPECT_EQ(r.Unidad_1, "3");
    EXPECT_EQ(r.Comision, cur("1,5"));
    EXPECT_EQ(r.IVAVentas, "21");
    EXPECT_EQ(r.GNEVENTAS, "G");
    EXPECT_EQ(r.IVACompras, "10,5");
    EXPECT_EQ(r.GNECompras, "N");
    EXPECT_EQ(r.Importe, Currency(45));
    EXPECT_EQ(r.EnFactura, 0);
}

TEST_P(Asignacion, ALongDescriptionGivesWayToTheDispatchLabel) {
    despachosConStock({"10"});
    clsDespachos despachos;
    despachos.VaciarCrearGrillaDespachosTemporal();
    const QString larga(300, QChar(u'ñ'));
    EXPECT_TRUE(asignar(despachos, "1", larga));
    const QString descripcion = grilla().at(0).descripcion;
    // The label takes 14 characters with its two outer spaces, which leaves 241 of the 300 given.
    // The limit counts characters, not bytes: ñ takes two bytes in UTF-8.
    EXPECT_EQ(descripcion.size(), 255);
    EXPECT_TRUE(descripcion.endsWith(" [China - D1] ")) << descripcion.toStdString();
}

TEST_P(Asignacion, GridIsNumberedAfreshForEverySave) {
    despachosConStock({"10"});
    clsDespachos despachos;
    despachos.VaciarCrearGrillaDespachosTemporal();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(asignar(despachos, "1"));
    EXPECT_EQ(renglones().back().Contador, 3);
    // The same object serves a second save: emptying the grid must also restart the numbering, or
    // the next row would be number 4.
    despachos.VaciarCrearGrillaDespachosTemporal();
    EXPECT_TRUE(renglones().empty());
    ASSERT_TRUE(asignar(despachos, "1"));
    EXPECT_EQ(renglones().front().Contador, 1);
}

TEST_P(Asignacion, TemporaryDatabaseThatCannotBeOpenedEndsTheAllocationWithoutAQuestion) {
    sesion.RutaBaseTemporal = dir.path();  // a folder, not a database
    clsDespachos despachos;
    despachos.VaciarCrearGrillaDespachosTemporal();
    // Emptying the grid leaves no error set even though the path is unusable; the failure shows
    // only in the allocation, as false with the error state set.
    EXPECT_FALSE(platform::ErrorState::isSet());
    EXPECT_FALSE(asignar(despachos, "1"));
    EXPECT_TRUE(platform::ErrorState::isSet());
    EXPECT_TRUE(dialogos.shown().empty());
    // The flag belongs to the Cancel answer, so a failure without a question must not raise it.
    EXPECT_FALSE(despachos.m_blnCancelarSinStock);
}

INSTANTIATE_TEST_SUITE_P(Bases, Asignacion, ::testing::Values(Base::Jet, Base::MySql),
                         consultastest::nombreBase);

}  // namespace
