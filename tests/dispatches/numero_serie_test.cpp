/*
 * Runs clsNumeroSerie against real rows of ProductosNroSerie, once on a Jet base and once on
 * MySQL. A test puts its starting rows in with fila, loads one product and combination with
 * OpenClass, calls the class and compares the whole table through filas. Without OpenClass the
 * calls that work on the loaded set write nothing and find nothing, while undoing a deleted
 * voucher needs no set. In the rows, Ultimo 'S' marks the current state of a serial and 'N' a past
 * one, so a change of state shows up as an extra row. Messages to the user are read from dialogos,
 * and their answers are set there before the call.
 */
#include "DespachosFixture.h"

#include "dispatches/clsNumeroSerie.h"
#include "platform/dialogs/DialogService.h"
#include "support/FalloInyectado.h"

using namespace despachostest;
using consultastest::Base;

namespace {

const QDateTime Entrada(QDate(2026, 11, 2), QTime(0, 0));

// A row of ProductosNroSerie as the tests compare it.
struct Fila {
    // Outside the key, a row differs by ultimo (current or past), enStock (in stock or not) and
    // the vouchers that brought it in and took it out. An exit of 0 is a serial that has not left;
    // -1 is what remains after its exit voucher is deleted.
    int producto, combinacion;
    QString serie, ultimo, enStock;
    int entrada, salida, empresa;
    bool operator==(const Fila &) const = default;
};

// GoogleTest prints values with this operator when a comparison fails; without it a differing row
// would appear as raw bytes.
std::ostream &operator<<(std::ostream &os, const Fila &f) {
    return os << "{" << f.producto << "/" << f.combinacion << " " << f.serie.toStdString() << " U"
              << f.ultimo.toStdString() << " S" << f.enStock.toStdString() << " " << f.entrada << "->"
              << f.salida << " e" << f.empresa << "}";
}

class NumeroSerie : public DespachosTest {
protected:
    // Writes a row behind the class's back, for combination 0 and branch 1. FechaEntrada and
    // FechaSalida are left out, so serials made here have no dates. The texts go between quotes as
    // they are, so a serial passed here must not hold an apostrophe.
    void fila(int producto, const char *serie, const char *ultimo, const char *enStock, int entrada,
              int salida, int empresa = 1) {
        ejecutar(QStringLiteral(
                     "INSERT INTO ProductosNroSerie (IdProducto, IdCombinacion, NroSerie, Ultimo, EnStock, "
                     "IdFacturaEntrada, IdFacturaSalida, Empresa, Sucursal) VALUES (%1, 0, '%2', '%3', "
                     "'%4', %5, %6, %7, 1)")
                     .arg(producto)
                     .arg(QString::fromUtf8(serie), QString::fromUtf8(ultimo), QString::fromUtf8(enStock))
                     .arg(entrada)
                     .arg(salida)
                     .arg(empresa));
    }
    // Reads in idpNroSerie order, which the tests rely on to tell the old rows from the one
    // appended last.
    std::vector<Fila> filas() {
        platform::db::Recordset rs;
        rs.open(
            "SELECT IdProducto, IdCombinacion, NroSerie, Ultimo, EnStock, IdFacturaEntrada, IdFacturaSalida, "
            "Empresa FROM ProductosNroSerie ORDER BY idpNroSerie",
            *conexion);
        std::vector<Fila> lista;
        for (; !rs.EOF_(); rs.moveNext())
            lista.push_back({rs.field(0).value().toInt(), rs.field(1).value().toInt(),
                             rs.field(2).value().toString(), rs.field(3).value().toString(),
                             rs.field(4).value().toString(), rs.field(5).value().toInt(),
                             rs.field(6).value().toInt(), rs.field(7).value().toInt()});
        return lista;
    }
    // The serial is taken by reference because Insert may rewrite it, and the caller's variable
    // then holds the text that was stored. The entry voucher is 10 and the exit 0.
    bool insertar(clsNumeroSerie &ns, QString &serie, const char *enStock = "S") {
        bool porSucursal = true;
        return ns.Insert(serie, QString::fromUtf8(enStock), Entrada, clsNumeroSerie::SinFecha, 10, 0,
                         porSucursal);
    }
    // Asks for the state "out of stock", with entry voucher 10 whatever the earlier row said; only
    // the exit voucher varies between tests.
    bool modificar(clsNumeroSerie &ns, QString &serie, int salida) {
        bool porSucursal = true;
        return ns.Modify(serie, QStringLiteral("N"), Entrada, Entrada, 10, salida, porSucursal);
    }
};

TEST_P(NumeroSerie, InsertWritesTheSerialWithAHyphenForItsApostrophe) {
    clsNumeroSerie ns;
    ns.OpenClass(7, 0, false);
    QString serie = QStringLiteral("AB'12");
    EXPECT_TRUE(insertar(ns, serie));
    EXPECT_EQ(serie, "AB-12");
    EXPECT_EQ(filas(), (std::vector<Fila>{{7, 0, "AB-12", "S", "S", 10, 0, 1}}));
    EXPECT_EQ(platform::CDate(consultar("SELECT FechaEntrada FROM ProductosNroSerie")).date(),
              Entrada.date());
    EXPECT_TRUE(consultar("SELECT FechaSalida FROM ProductosNroSerie").isNull());

    // The combination starts at -1 so that the 0 expected below can only come from the look-up.
    std::int32_t producto = 0, combinacion = -1;
    QString enStock;
    QDateTime entrada, salida;
    // Looking up does not replace the apostrophe as Insert does: AB'12 is not found although it
    // was the text given, and only the stored AB-12 is. The empty FechaSalida comes back as
    // SinFecha, the same value that was passed to write it.
    EXPECT_EQ(ns.GetProducto(QStringLiteral("AB'12"), producto, combinacion, false, enStock, entrada, salida),
              0);
    EXPECT_EQ(ns.GetProducto(QStringLiteral("AB-12"), producto, combinacion, false, enStock, entrada, salida),
              1);
    EXPECT_EQ(producto, 7);
    EXPECT_EQ(combinacion, 0);
    EXPECT_EQ(salida, clsNumeroSerie::SinFecha);
}

// A serial must be unique within its product and not across products: X1 is refused for product 7
// and accepted for product 8, which leaves two rows. Calling OpenClass again moves the same object
// to another product.
TEST_P(NumeroSerie, ASerialTheCombinationHoldsIsRefusedWithAMessage) {
    fila(7, "X1", "S", "S", 1, 0);
    clsNumeroSerie ns;
    ns.OpenClass(7, 0, false);
    QString serie = QStringLiteral("X1");
    EXPECT_FALSE(insertar(ns, serie));
    ASSERT_EQ(dialogos.shown().size(), 1u);
    EXPECT_EQ(dialogos.shown()[0].text, "El Número de Serie 'X1' ya existe para este producto.");
    EXPECT_EQ(dialogos.shown()[0].style, platform::MsgStyle::Information);
    ns.OpenClass(8, 0, false);  // another product takes it
    EXPECT_TRUE(insertar(ns, serie));
    EXPECT_EQ(filas().size(), 2u);
}

// Modify keeps history in two steps: it turns the current rows of the serial to 'N', then appends
// a new current row. Company 2's row for the same product and serial must stay 'S'. The appended
// row carries voucher 10 from the call, not the 1 of the row it replaces.
TEST_P(NumeroSerie, ModifyMakesTheCurrentCompanysRowsPastAndAppendsTheNewState) {
    fila(7, "X1", "N", "S", 1, 0);
    fila(7, "X1", "S", "S", 1, 0);
    fila(7, "X1", "S", "S", 1, 0, 2);  // another company's state stays current
    clsNumeroSerie ns;
    ns.OpenClass(7, 0, false);
    QString serie = QStringLiteral("X1");
    EXPECT_TRUE(modificar(ns, serie, 55));
    EXPECT_EQ(filas(), (std::vector<Fila>{{7, 0, "X1", "N", "S", 1, 0, 1},
                                          {7, 0, "X1", "N", "S", 1, 0, 1},
                                          {7, 0, "X1", "S", "S", 1, 0, 2},
                                          {7, 0, "X1", "S", "N", 10, 55, 1}}));
    // A serial with no row at all is inserted.
    QString nueva = QStringLiteral("Z9");
    EXPECT_TRUE(modificar(ns, nueva, 0));
    EXPECT_EQ(filas().back(), (Fila{7, 0, "Z9", "S", "N", 10, 0, 1}));
}

// The failure is set on INSERT alone, so marking the old row as past succeeds and the append after
// it fails. If the mark were kept, X1 would have no current row; the table must therefore equal
// antes after both Ignore and Abort.
TEST_P(NumeroSerie, AFailedModifyLeavesTheSerialAsItWasUnlessRetried) {
    fila(7, "X1", "S", "S", 1, 0);
    const std::vector<Fila> antes = filas();
    clsNumeroSerie ns;
    ns.OpenClass(7, 0, false);
    for (const int respuesta : {platform::MsgAnswer::Ignore, platform::MsgAnswer::Abort}) {
        SCOPED_TRACE(respuesta);
        testsupport::hacerFallar(*conexion, dir.file(QStringLiteral("SS.mdb")), QStringLiteral("INSERT"),
                                 QStringLiteral("ProductosNroSerie"));
        dialogos.clear();
        dialogos.answer(respuesta);
        QString serie = QStringLiteral("X1");
        EXPECT_FALSE(modificar(ns, serie, 55));
        EXPECT_EQ(filas(), antes) << "the mark is undone with the failed append";
        ASSERT_EQ(dialogos.shown().size(), 1u);
        EXPECT_EQ(dialogos.shown()[0].text,
                  "Se produjo un error al intentar modificar el Número de Serie 'X1'.\r\n¿Qué desea hacer?");
        EXPECT_EQ(dialogos.shown()[0].style,
                  platform::MsgStyle::AbortRetryIgnore | platform::MsgStyle::Question);
        testsupport::dejarDeFallar(*conexion, dir.file(QStringLiteral("SS.mdb")));
    }
    // Retry once the table takes rows again: both steps run.
    testsupport::hacerFallar(*conexion, dir.file(QStringLiteral("SS.mdb")), QStringLiteral("INSERT"),
                             QStringLiteral("ProductosNroSerie"));
    dialogos.clear();
    // The cause of the failure is removed while the message is on show, so the first attempt fails
    // and the one after Retry works. The result holds one past row and one new row, with nothing
    // left over from the failed attempt.
    dialogos.onShown(
        [&](const auto &) { testsupport::dejarDeFallar(*conexion, dir.file(QStringLiteral("SS.mdb"))); });
    dialogos.answer(platform::MsgAnswer::Retry);
    QString serie = QStringLiteral("X1");
    EXPECT_TRUE(modificar(ns, serie, 55));
    EXPECT_EQ(filas(),
              (std::vector<Fila>{{7, 0, "X1", "N", "S", 1, 0, 1}, {7, 0, "X1", "S", "N", 10, 55, 1}}));
}

TEST_P(NumeroSerie, WithoutALoadedSetNothingIsWritten) {
    fila(7, "X1", "S", "S", 1, 0);
    clsNumeroSerie ns;
    QString serie = QStringLiteral("X2");
    EXPECT_FALSE(insertar(ns, serie));
    EXPECT_FALSE(modificar(ns, serie, 1));
    EXPECT_FALSE(ns.Delete(serie));
    EXPECT_FALSE(ns.Exists(serie));
    EXPECT_FALSE(ns.CurrentEnStock(QStringLiteral("X1")));
    // The outputs start with recognisable values, 99 and "keep", to show that GetNroSerie leaves
    // them untouched instead of clearing them when no set is loaded.
    QStringList series{QStringLiteral("keep")}, stock;
    std::vector<QDateTime> entradas, salidas;
    long cuenta = 99;
    ns.GetNroSerie(series, stock, entradas, salidas, cuenta);
    EXPECT_EQ(cuenta, 99);
    EXPECT_EQ(series, QStringList{QStringLiteral("keep")});
    EXPECT_EQ(filas().size(), 1u);
}

TEST_P(NumeroSerie, ListStockAndLookUpsOfTheLoadedSerials) {
    fila(7, "A1", "S", "S", 1, 0);
    fila(7, "B2", "S", "N", 2, 9);
    fila(8, "B2", "S", "S", 3, 0);  // newest current row of B2, another product
    clsNumeroSerie ns;
    ns.OpenClass(7, 0, false);
    QStringList series, stock;
    std::vector<QDateTime> entradas, salidas;
    long cuenta = 0;
    ns.GetNroSerie(series, stock, entradas, salidas, cuenta);
    EXPECT_EQ(cuenta, 2);
    EXPECT_EQ(series, (QStringList{"A1", "B2"}));
    // B2 of product 7 is out of stock, yet the list says 'S', because the stock shown comes from
    // the newest current row with that serial, here product 8's. CurrentEnStock below answers
    // false for the same serial, from product 7's own row.
    EXPECT_EQ(stock, (QStringList{"S", "S"}));
    EXPECT_EQ(entradas[0], clsNumeroSerie::SinFecha);
    // These look-ups depend on where the set stands and search forward only, so the order of the
    // calls matters. Listing leaves the set at its end, and Exists makes B2 reachable again.
    // Finding B2 then puts A1 behind, and 0 is returned although A1's entry voucher is 1.
    EXPECT_EQ(ns.GetEntrada(QStringLiteral("A1")), 0) << "the set stands past its last row";
    QString a1 = QStringLiteral("A1");
    EXPECT_TRUE(ns.Exists(a1));
    EXPECT_EQ(ns.GetSalida(QStringLiteral("B2")), 9);
    EXPECT_EQ(ns.GetEntrada(QStringLiteral("A1")), 0) << "A1 lies before the found row";
    EXPECT_EQ(ns.GetFechaSalida(QStringLiteral("ZZ")), clsNumeroSerie::FechaCero);
    EXPECT_TRUE(ns.CurrentEnStock(QStringLiteral("A1")));
    EXPECT_FALSE(ns.CurrentEnStock(QStringLiteral("B2")));
    QString b2 = QStringLiteral("B2");
    EXPECT_TRUE(ns.Delete(b2));
    EXPECT_EQ(filas().size(), 2u);
}

// Voucher 500 is undone on both sides. Rows it brought in are deleted, even IN1's, which later
// left with voucher 600. Rows it took out return to stock with exit -1, and their Ultimo marks
// stay as they were.
TEST_P(NumeroSerie, ADeletedVouchersSerialsAreUndone) {
    fila(7, "IN1", "N", "S", 500, 0);
    fila(7, "IN1", "S", "N", 500, 600);
    fila(7, "IN2", "S", "S", 500, 0);
    fila(7, "OUT", "N", "N", 1, 500);
    fila(7, "OUT", "S", "N", 1, 500);
    clsNumeroSerie ns;
    EXPECT_TRUE(ns.ReacomodarNroSeriePorFacturaBorrada(500));
    EXPECT_EQ(filas(),
              (std::vector<Fila>{{7, 0, "OUT", "N", "S", 1, -1, 1}, {7, 0, "OUT", "S", "S", 1, -1, 1}}));
}

// TEST_P bodies run only through an instantiation, so each test above is repeated for both bases,
// with nombreBase giving the suffix of its name.
INSTANTIATE_TEST_SUITE_P(Bases, NumeroSerie, ::testing::Values(Base::Jet, Base::MySql),
                         consultastest::nombreBase);

}  // namespace
