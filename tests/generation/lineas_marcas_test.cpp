// The destination line of a work row and the marks a written voucher leaves on its origins, on
// SQLite and on the MySQL test server over the demo.
#include "CorridaFixture.h"
#include "demo/DemoRows.h"
#include "generation/LecturasCorrida.h"
#include "generation/LineasDestino.h"
#include "generation/MarcasOrigen.h"
#include "platform/db/Connection.h"

namespace {

using corridatest::CorridaTest;
using platform::Currency;

// Turns one hand-made work row into its destination line and checks price, rate and text. fila()
// replaces the row, linea() converts it for a voucher letter, and the price-includes-VAT answer
// comes back through precioConIva.
class Lineas : public CorridaTest {
public:
    // A skip raised inside the base SetUp returns from that function alone, so IsSkipped() has to
    // be asked here before the connections are touched.
    void SetUp() override {
        CorridaTest::SetUp();
        if (IsSkipped()) return;
        // The work rows live in the temporary database, opened with Jet text in both runs; just
        // conexion changes between SQLite and MySQL.
        trabajo.open(schema::jetConnectionText(sesion.RutaBaseTemporal));
        // List 77 is marked as having VAT in its prices, the counterpart of list 1, whose price of
        // 121 is taken as net in the delivery note test.
        demo::insertar(*conexion, "Listas_Precios", {{"IdLista", 77}, {"Empresa", 1}, {"IvaIncluido", "S"}});
        // The current company decides which products are found: HER001, of company 4, yields no
        // line while this is 1.
        sesion.EmpresaActual = 1;
        sesion.SucursalActual = 2;
    }
    // Quantity and price are given in hundredths: 250 becomes 2,5 and 12100 becomes 121. The old
    // row is deleted first, so the table holds a single row for linea() to read. The row's own
    // rate is fixed at 10,5, different from the 21 of product ALM001, which lets a test tell which
    // of the two was used.
    void fila(const QString &codigo, qint64 cantidad, qint64 precio, const QVariant &lista) {
        trabajo.execute("DELETE FROM Tramelo");
        demo::insertar(trabajo, "Tramelo",
                       {{"Numero", 1},
                        {"idLista", lista},
                        {"CantidadTotal", demo::importe(cantidad)},
                        {"Precio", demo::importe(precio)},
                        {"Alic_Iva", demo::importe(1050)},
                        {"Descuento", demo::importe(500)},
                        {"DescuentoTexto", "5"},
                        {"Comision", QVariant()},
                        {"CodProdPrincipal", codigo},
                        {"Detalle", "Texto del pedido"},
                        {"PresupuestoConIva", QVariant()}});
    }
    // The entry v and the session are read as they stand at the call, so a test sets them
    // beforehand. LecturasCorrida is built anew for each call, so nothing it has read carries over
    // from an earlier row. An empty result means that the row gives no line.
    std::optional<LineasDestino::Linea> linea(const QString &letra) {
        platform::db::Recordset rs;
        rs.open("SELECT * FROM Tramelo", trabajo);
        LecturasCorrida lecturas;
        return LineasDestino::UnaFila(lecturas, *conexion, rs, v, letra, precioConIva);
    }

    platform::db::Connection trabajo;
    // Written by UnaFila through linea(), so it describes the latest call and must be checked
    // before the next one.
    bool precioConIva = false;
};

// An order line keeps the row's 10,5 rate rather than the product's 21. The price is net: letter A
// leaves 121, while letter B adds the VAT, 121 x 1,105 = 133,705. The null commission comes out as
// zero.
TEST_P(Lineas, AnOrderLineKeepsItsQuantityRateTextAndPrice) {
    fila("ALM001", 250, 12100, 1);
    const auto l = linea("A");
    ASSERT_TRUE(l);
    EXPECT_EQ(l->IdProducto, 1);
    EXPECT_EQ(l->Cantidad, Currency::parse("2,5"));
    EXPECT_EQ(l->Detalle, std::optional<QString>("Texto del pedido"));
    EXPECT_EQ(l->IVAVentas, std::optional<Currency>(Currency::parse("10,5")));
    EXPECT_EQ(l->Descuento, Currency(5));
    EXPECT_EQ(l->DescuentoTexto, "5");
    EXPECT_EQ(l->Comision, Currency());
    EXPECT_EQ(l->PRECIO, Currency(121));
    EXPECT_EQ(linea("B")->PRECIO, Currency::parse("133,705"));
    EXPECT_FALSE(precioConIva);
}

// Type 11 ignores the row's 10,5 and uses the product's 21. With list 77 the 121 already includes
// VAT, so letter A gets 121 / 1,21 = 100 and letter X keeps 121. With list 1 the same 121 is net
// and letter A keeps it whole.
TEST_P(Lineas, ADeliveryNoteTakesTheProductsRateAndItsListsVatFlag) {
    v.cboTipoComp = 11;
    fila("ALM001", 100, 12100, 77);
    const auto l = linea("A");
    ASSERT_TRUE(l);
    EXPECT_EQ(l->IVAVentas, std::optional<Currency>(Currency(21)));
    EXPECT_EQ(l->PRECIO, Currency(100));
    EXPECT_TRUE(precioConIva);
    EXPECT_EQ(linea("X")->PRECIO, Currency(121));
    // The flag was left true by the calls above, so the false expected below proves that it is
    // written again for this row and not just set when a list includes VAT.
    fila("ALM001", 100, 12100, 1);
    EXPECT_EQ(linea("A")->PRECIO, Currency(121));
    EXPECT_FALSE(precioConIva);
}

// In analysis mode the price counts as including VAT even with list 1: 110,50 / 1,105 = 100 for
// letter A. Grouping by code length leaves the line without a detail text, and a product that
// company 1 does not have gives no line at all.
TEST_P(Lineas, AnalysisGroupedCodesAndMissingProducts) {
    v.chkAnalisis = true;
    fila("ALM002", 100, 11050, 1);
    EXPECT_EQ(linea("A")->PRECIO, Currency(100));
    EXPECT_TRUE(precioConIva);
    v.ibxAgruparLenCod = "6";
    EXPECT_FALSE(linea("A")->Detalle);
    fila("HER001", 100, 100, 1);  // a product of company 4 only
    EXPECT_FALSE(linea("A"));
}

// Marks origins in two steps: MarcarOrigenes sets state, delivered quantities and a bare link
// prefix, then MarcarCadena completes the link with the written voucher's number. The rows set up
// here are two pending orders and the invoice 9100 that comes from them.
class Marcas : public CorridaTest {
public:
    void SetUp() override {
        CorridaTest::SetUp();
        if (IsSkipped()) return;
        for (int nro : {9001, 9002})
            demo::insertar(
                *conexion, "Presupuestos",
                {{"NroInterno", nro}, {"Empresa", 1}, {"Sucursal", 2}, {"Tipo", 13}, {"IdEstado", 1}});
        // Order 9001 has one line never delivered (null) and one with 2 of its 5 units delivered,
        // so both starting points of the sum are covered.
        lineaNula = linea(9001, QVariant());
        lineaEntregada = linea(9001, demo::importe(200));
        linea(9002, QVariant());
        demo::insertar(*conexion, "Facturas",
                       {{"NroInterno", 9100}, {"Empresa", 1}, {"Sucursal", 2}, {"Tipo", 1}});
        m.tablaOrigen = "Presupuestos";
        m.lineasEnPresupuestos = true;
        m.estado = 4;
        m.cadenaAnterior = true;
    }
    // Inserts a line of 5 units and returns its Id, read back as the highest in the table; that
    // holds because the new row has just taken the last number.
    int linea(int nroInterno, const QVariant &entregado) {
        demo::insertar(*conexion, "Presupuestos_Articulos",
                       {{"NroInterno", nroInterno},
                        {"IdProducto", 1},
                        {"Cantidad", demo::importe(500)},
                        {"Entregado", entregado}});
        return consultar("SELECT MAX(Id) FROM Presupuestos_Articulos").toInt();
    }
    QStringList filas(const QString &sql) { return corridatest::filasTexto(*conexion, sql); }

    MarcasOrigen::Marcas m;
    int lineaNula = 0;
    int lineaEntregada = 0;
};

// Given quantities are added to what was delivered before, a null counting as zero: 0 + 2,5 = 2,5
// and 2 + 3 = 5. Order 9002 is absent from origenes and must keep its null link and state 1.
TEST_P(Marcas, OneOriginByNumberAddsWhatEachLineDeliveredAndOnlyTheGroupsOriginsAreMarked) {
    m.optUno = true;
    m.origenes = {9001};
    m.entregas = {{lineaNula, Currency::parse("2,5")}, {lineaEntregada, Currency(3)}};
    m.ultimoOrigen = 9001;
    MarcasOrigen::MarcarOrigenes(*conexion, m);
    MarcasOrigen::MarcarCadena(*conexion, m, "Facturas", 9100);
    EXPECT_EQ(
        filas("SELECT NroInterno, Siguiente, IdEstado FROM Presupuestos WHERE NroInterno IN (9001, 9002) "
              "ORDER BY NroInterno"),
        QStringList({"9001|F9100|4", "9002|<null>|1"}));
    EXPECT_EQ(filas("SELECT Entregado FROM Presupuestos_Articulos WHERE NroInterno = 9001 ORDER BY Id"),
              QStringList({"2.5", "5"}));
    EXPECT_EQ(filas("SELECT Anterior FROM Facturas WHERE NroInterno = 9100"), QStringList{"P9001"});
    // Marked again (an origin already processed): the state alone changes.
    m.estado = 6;
    // The full link F9100 must survive this second call; falling back to the bare F would lose the
    // voucher's number.
    MarcasOrigen::MarcarOrigenes(*conexion, m);
    EXPECT_EQ(filas("SELECT Siguiente, IdEstado FROM Presupuestos WHERE NroInterno = 9001"),
              QStringList{"F9100|6"});
}

// Without optUno no quantities are passed: every line of both orders ends with its whole Cantidad,
// 5, whether it began at null or at 2. The chain has room for one number, so 9002 gets F9100, 9001
// stays at F, and the invoice's Anterior names P9002.
TEST_P(Marcas, ABatchDeliversWholeLinesAndTheChainNamesTheLastOrigin) {
    m.origenes = {9001, 9002};
    m.ultimoOrigen = 9002;
    MarcasOrigen::MarcarOrigenes(*conexion, m);
    MarcasOrigen::MarcarCadena(*conexion, m, "Facturas", 9100);
    EXPECT_EQ(filas("SELECT DISTINCT Entregado FROM Presupuestos_Articulos WHERE NroInterno IN (9001, 9002)"),
              QStringList{"5"});
    EXPECT_EQ(
        filas("SELECT NroInterno, Siguiente FROM Presupuestos WHERE NroInterno IN (9001, 9002) ORDER BY "
              "NroInterno"),
        QStringList({"9001|F", "9002|F9100"}));
    EXPECT_EQ(filas("SELECT Anterior FROM Facturas WHERE NroInterno = 9100"), QStringList{"P9002"});
}

// With soloPendientes, MarcarOrigenes returns false when an origin has been taken, and the other
// copy's link F777 and state 3 are not overwritten.
TEST_P(Marcas, ABatchOriginThatAnotherCopyMarkedMeanwhileIsNotTakenAgain) {
    m.origenes = {9001, 9002};
    m.soloPendientes = true;
    ejecutar("UPDATE Presupuestos SET Siguiente = 'F777', IdEstado = 3 WHERE NroInterno = 9002");
    EXPECT_FALSE(MarcasOrigen::MarcarOrigenes(*conexion, m));
    EXPECT_EQ(filas("SELECT Siguiente, IdEstado FROM Presupuestos WHERE NroInterno = 9002"),
              QStringList{"F777|3"});
    // Both still pending: both are taken.
    ejecutar("UPDATE Presupuestos SET Siguiente = '', IdEstado = 1");
    // The update above has no WHERE, so 9001 is reset too, whatever the refused call did to it.
    // MarcarCadena is not called here, which is why both links stay at the bare F.
    EXPECT_TRUE(MarcasOrigen::MarcarOrigenes(*conexion, m));
    EXPECT_EQ(filas("SELECT DISTINCT Siguiente, IdEstado FROM Presupuestos WHERE NroInterno IN (9001, 9002)"),
              QStringList{"F|4"});
}

// Both suites run once per database kind, with the same expected values for the two.
INSTANTIATE_TEST_SUITE_P(Bases, Lineas,
                         ::testing::Values(consultastest::Base::Jet, consultastest::Base::MySql),
                         consultastest::nombreBase);
INSTANTIATE_TEST_SUITE_P(Bases, Marcas,
                         ::testing::Values(consultastest::Base::Jet, consultastest::Base::MySql),
                         consultastest::nombreBase);

}  // namespace
