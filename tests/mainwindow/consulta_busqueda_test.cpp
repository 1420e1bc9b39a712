// The statement of the voucher search window, for every search kind and type with its filters,
// run on SQLite and on the MySQL test server over one fixture.
#include "BusquedaFixture.h"

#include <functional>

namespace {

using busquedatest::BusquedaTest;
using ConsultaBusqueda::Aprobacion;
using ConsultaBusqueda::Filtros;

// One row of the table: a name for failure messages, the change made to the default filters, the
// caller's condition and the numbers the statement has to list.
struct Caso {
    const char *nombre;
    // Receives filters fresh from filtros(), so a case states only what differs from those
    // defaults and cannot inherit a setting from the case before it.
    std::function<void(Filtros &)> ajustar;
    const char *condicion;
    // Compared as an ordered list, so the numbers must be written in ascending order; an empty
    // list means that the statement runs and finds nothing.
    QStringList encontrados;  // NroInterno, by NroInterno
};

// The table is a function-local static: it is built on the first call, and later calls, including
// the run on the second database, get the same rows by reference.
const std::vector<Caso> &casos() {
    static const std::vector<Caso> lista = {
        // Pending, not annulled (Null counts as not), stock-affecting, not in process.
        {"delivery notes to invoice", [](Filtros &f) { f.modo = "FacturarRemito"; }, "", {"101", "105"}},
        {"delivery notes without stock",
         [](Filtros &f) {
             f.modo = "FacturarRemito";
             // Swaps the stock condition instead of adding to it: 101 and 105 leave the list and
             // 104 enters. The RemitosPendientes case shows all of them together.
             f.elemento2 = "S";
         },
         "",
         {"104"}},
        {"delivery notes in a state",
         [](Filtros &f) {
             f.modo = "FacturarRemito";
             f.idEstado = 2;
         },
         "",
         {"105"}},
        {"pending delivery notes with currency",
         [](Filtros &f) { f.modo = "RemitosPendientes"; },
         "",
         {"101", "102", "104", "105"}},
        {"purchase delivery notes to invoice",
         [](Filtros &f) { f.modo = "FacturarRemitoCompra"; },
         "",
         {"501"}},
        {"orders pending", [](Filtros &f) { f.modo = "RemitirPedido"; }, "", {"601", "603"}},
        {"orders by letter in lower case",
         [](Filtros &f) {
             f.modo = "RemitirPedido";
             // The letter is typed in lower case and still has to pick 603 out of the pending
             // orders 601 and 603.
             f.letra = "p";
         },
         "",
         {"603"}},
        {"orders, blank letter",
         [](Filtros &f) {
             f.modo = "RemitirPedido";
             // A letter made only of spaces must not filter; the result equals that of the case
             // with no letter at all.
             f.letra = "  ";
         },
         "",
         {"601", "603"}},
        {"orders, a quote in the letter",
         [](Filtros &f) {
             f.modo = "RemitirPedido";
             // The quotes have to stay part of the compared text. Read as SQL they would close the
             // literal and add a condition that is true for every row; as a letter they match no
             // order.
             f.letra = "' OR ''='";
         },
         "",
         {}},
        {"orders in state 2",
         [](Filtros &f) {
             f.modo = "RemitirPedido";
             f.idEstado = 2;
         },
         "",
         {"603"}},
        {"orders of a period",
         [](Filtros &f) {
             f.modo = "RemitirPedido";
             // The flag turns the date range on. The limits are day first: 30/11/2026 could not be
             // read with the month in front.
             f.periodo = true;
             f.fechaDesde = "01/11/2026";
             f.fechaHasta = "30/11/2026";
         },
         "",
         {"601"}},
        {"orders due in a period",
         [](Filtros &f) {
             f.modo = "RemitirPedido";
             // A separate range on another date of the order: the same November limits give 601
             // for the period above and 603 here, so swapping the two columns would fail both
             // cases.
             f.vencimiento = true;
             f.vencimientoDesde = "01/11/2026";
             f.vencimientoHasta = "30/11/2026";
         },
         "",
         {"603"}},
        // A typed % keeps its LIKE meaning; a quote is a quote.
        {"orders by additional value",
         [](Filtros &f) {
             f.modo = "RemitirPedido";
             // idComodin picks the additional field and valorCampo the text looked for in it; the
             // cases below set one without the other.
             f.idComodin = 7;
             f.valorCampo = "100%";
         },
         "",
         {"603"}},
        {"orders by value with a quote",
         [](Filtros &f) {
             f.modo = "RemitirPedido";
             f.idComodin = 7;
             f.valorCampo = "o' OR 'a'='a";
         },
         "",
         {}},
        // Only the orders' own values count, not an invoice's of the same number.
        {"orders with the field and no value",
         [](Filtros &f) {
             f.modo = "RemitirPedido";
             // Choosing the field is enough to narrow the list: 601 drops out although no value is
             // asked for.
             f.idComodin = 7;
         },
         "",
         {"603"}},
        {"a value with no field lists nothing",
         [](Filtros &f) {
             f.modo = "RemitirPedido";
             // With no field chosen the value is not ignored: it empties the list, unlike a
             // subcategory without its category, which filters nothing.
             f.valorCampo = "Rojo";
         },
         "",
         {}},
        {"orders, approval options ignored without the flag",
         [](Filtros &f) {
             f.modo = "RemitirPedido";
             // Only the option is set and filtroDeAprobados is left alone, so both pending orders
             // remain. The cases with type 13 set the flag too, and there the option takes effect.
             f.aprobacion = Aprobacion::Aprobados;
         },
         "",
         {"601", "603"}},
        {"orders with a condition",
         [](Filtros &f) { f.modo = "RemitirPedido"; },
         "pr.Numero LIKE '%3%'",
         {"603"}},
        {"condition 0 counts as none", [](Filtros &f) { f.modo = "RemitirPedido"; }, "0", {"601", "603"}},
        {"purchase orders", [](Filtros &f) { f.modo = "RemitirOrdenCompra"; }, "", {"606"}},
        {"purchase orders to invoice", [](Filtros &f) { f.modo = "FacturarOrdenCompra"; }, "", {"606"}},
        {"repair orders", [](Filtros &f) { f.tipo = 17; }, "", {"701"}},
        {"repair orders by remarks", [](Filtros &f) { f.tipo = 17; }, "pr.Obs LIKE '%rota%'", {"701"}},
        {"repair orders by number", [](Filtros &f) { f.tipo = 17; }, "pr.Numero LIKE '%56%'", {}},
        // Invoices whose seller and customer exist; categories narrow them.
        {"sale invoices", [](Filtros &f) { f.tipo = 1; }, "", {"201", "204"}},
        {"sale invoices of a category",
         [](Filtros &f) {
             f.tipo = 1;
             f.idCategoria = 3;
         },
         "",
         {"201", "204"}},
        {"sale invoices of a subcategory",
         [](Filtros &f) {
             f.tipo = 1;
             f.idCategoria = 3;
             // Category 3 alone keeps 201 and 204; adding subcategory 5 leaves 204. The next case
             // repeats the subcategory without the category and gets both back.
             f.idSubCategoria = 5;
         },
         "",
         {"204"}},
        {"a subcategory alone narrows nothing",
         [](Filtros &f) {
             f.tipo = 1;
             f.idSubCategoria = 5;
         },
         "",
         {"201", "204"}},
        {"sale invoices by value",
         [](Filtros &f) {
             f.tipo = 1;
             f.idComodin = 7;
             f.valorCampo = "zu";
         },
         "",
         {"201"}},
        {"delivery notes, pending or not",
         [](Filtros &f) { f.tipo = 11; },
         "",
         {"101", "102", "103", "104", "105", "107"}},
        {"delivery notes, categories ignored",
         [](Filtros &f) {
             f.tipo = 11;
             f.idCategoria = 3;
             // Leaves 105, the note that another test reads as "X 0001-00000105", so the lower
             // case x matches its capital. The category set beside it must not remove the note.
             f.letra = "x";
         },
         "",
         {"105"}},
        {"purchase invoices", [](Filtros &f) { f.tipo = 0; }, "", {"301"}},
        {"purchase invoices of another category",
         [](Filtros &f) {
             f.tipo = 0;
             // The category filter applies to purchase invoices too: 301, listed by the case
             // above, disappears under category 4.
             f.idCategoria = 4;
         },
         "",
         {}},
        {"purchase credit notes", [](Filtros &f) { f.tipo = 6; }, "", {"302"}},
        {"purchase delivery notes", [](Filtros &f) { f.tipo = 16; }, "", {"501"}},
        {"stock entries, with no customer", [](Filtros &f) { f.tipo = 4; }, "", {"401"}},
        {"stock exits, only of a known state", [](Filtros &f) { f.tipo = 5; }, "", {}},
        // Only the branch the main window takes its origin from.
        {"quotations to invoice, of another branch",
         [](Filtros &f) {
             f.tipo = 10;
             f.presupuestoParaFacturar = true;
         },
         "",
         {}},
        {"quotations to invoice, of their branch",
         [](Filtros &f) {
             f.tipo = 10;
             f.presupuestoParaFacturar = true;
             // The only difference from the case before is the branch, and it brings in 604.
             // Without presupuestoParaFacturar, type 10 lists 605 instead.
             f.sucursal = 2;
         },
         "",
         {"604"}},
        {"quotations, this branch", [](Filtros &f) { f.tipo = 10; }, "", {"605"}},
        {"orders by type, pending or not", [](Filtros &f) { f.tipo = 13; }, "", {"601", "602", "603"}},
        {"orders approved",
         [](Filtros &f) {
             f.tipo = 13;
             // The flag and the option work together: Aprobados gives 602 and Pendientes gives 601
             // and 603, which add up to the orders that type 13 lists unfiltered.
             f.filtroDeAprobados = true;
             f.aprobacion = Aprobacion::Aprobados;
         },
         "",
         {"602"}},
        {"orders not approved",
         [](Filtros &f) {
             f.tipo = 13;
             f.filtroDeAprobados = true;
             f.aprobacion = Aprobacion::Pendientes;
         },
         "",
         {"601", "603"}},
        {"receipts", [](Filtros &f) { f.tipo = 8; }, "", {"801"}},
        {"payments",
         [](Filtros &f) {
             f.tipo = 9;
             f.letra = "x";
         },
         "",
         {"802"}},
    };
    return lista;
}

// Runs once per database. Each case goes from default filters through its own change to Armar, and
// the composed statement is then executed to compare the rows it finds, not its text.
TEST_P(BusquedaTest, EachKindAndTypeFindsItsVouchersWithEveryFilter) {
    for (const Caso &caso : casos()) {
        Filtros f = filtros();
        caso.ajustar(f);
        // On MySQL the numbers in process are read from the temporary base beforehand and handed
        // over as a list. In the other run excluidos stays as the fixture leaves it, and the same
        // rows are still expected.
        if (f.mysql)
            f.excluidos = ConsultaBusqueda::LeerExcluidos(sesion.ConexionTemporal.get(),
                                                          ConsultaBusqueda::TablaExcluidos(f.modo));
        // Declared inside the loop because Armar may rewrite both texts in place; shared variables
        // would carry one case's rewriting into the next. Ordering by NroInterno makes the row
        // order predictable for the comparison.
        QString orden = QStringLiteral("NroInterno");
        QString condicion = QString::fromUtf8(caso.condicion);
        const auto r = ConsultaBusqueda::Armar(f, orden, condicion);
        // Guards the dereference below. A failure here ends the test for this database, leaving
        // the remaining cases unchecked, whereas a wrong list only marks its case and the loop
        // goes on.
        ASSERT_TRUE(r) << caso.nombre;
        EXPECT_EQ(columna(r->consulta, QStringLiteral("NroInterno")), caso.encontrados)
            << caso.nombre << "\n"
            << r->consulta.toStdString();
    }
}

// Checks the names and order of the result's columns and the table reported with them. A change of
// alias or position in a statement shows up here even when the rows found stay the same.
TEST_P(BusquedaTest, TheColumnsTheGridShows) {
    struct Columnas {
        // A kind given here decides over tipo: FacturarRemito with type 11 ends in Orden_de_compra
        // and Vencimiento, while type 11 with an empty kind has oCompra in that place.
        const char *modo;
        int tipo;
        // Whether an additional field is chosen. The rows with true expect a Valor column, and its
        // place depends on the list: after Obs for orders, after Fecha for type 4.
        bool campo;
        QStringList titulos;
        // The name expected in r->tabla, the table that the listed vouchers come from.
        const char *tabla;
    };
    const std::vector<Columnas> tabla = {
        {"FacturarRemito",
         11,
         false,
         {"NroInterno", "Comprobante", "Estado", "Fecha", "Cliente", "Obs", "Orden_de_compra", "Vencimiento"},
         "Facturas"},
        {"RemitirPedido",
         0,
         true,
         {"NroInterno", "Pedido", "Estado", "Fecha", "Cliente", "Moneda", "Obs", "Valor", "Vencimiento"},
         "Presupuestos"},
        {"FacturarOrdenCompra",
         0,
         false,
         {"NroInterno", "Orden_Compra", "Estado", "Fecha", "Cliente", "Moneda", "Obs", "Vencimiento"},
         "Presupuestos"},
        {"RemitosPendientes",
         0,
         false,
         {"NroInterno", "Pedido", "Estado", "Fecha", "Cliente", "Moneda", "Obs", "Orden_de_compra",
          "Vencimiento"},
         "Facturas"},
        {"",
         17,
         false,
         {"NroInterno", "Comprobante", "Estado", "Fecha", "Vencimiento", "Cliente", "Obs"},
         "ServicioTecnico"},
        {"",
         1,
         false,
         {"NroInterno", "Comprobante", "Estado", "Fecha", "Cliente", "Obs", "Vendedor", "oCompra",
          "Vencimiento"},
         "Facturas"},
        {"",
         11,
         false,
         {"NroInterno", "Comprobante", "Estado", "Fecha", "Cliente", "Obs", "oCompra", "Vencimiento"},
         "Facturas"},
        {"",
         16,
         false,
         {"NroInterno", "Comprobante", "Estado", "Fecha", "Proveedor", "Obs", "Orden_de_compra",
          "Vencimiento"},
         "Facturas"},
        {"",
         4,
         true,
         {"NroInterno", "Comprobante", "Estado", "Fecha", "Valor", "Vencimiento", "Obs"},
         "Facturas"},
        {"",
         10,
         false,
         {"NroInterno", "Presupuesto", "Estado", "Fecha", "Nombre", "Moneda", "Vencimiento", "Obs"},
         "Presupuestos"},
        {"", 9, false, {"NroInterno", "Recibo", "Fecha", "Nombre"}, "CobrosPagos"},
    };
    for (const Columnas &c : tabla) {
        Filtros f = filtros();
        f.modo = c.modo;
        f.tipo = c.tipo;
        if (c.campo) f.idComodin = 7;
        // Both texts stay empty, so the statement must also be valid with no order and no
        // condition from the caller.
        QString orden, condicion;
        const auto r = ConsultaBusqueda::Armar(f, orden, condicion);
        ASSERT_TRUE(r) << c.modo << c.tipo;
        EXPECT_EQ(r->tabla, c.tabla) << c.modo << c.tipo;
        // The names are taken from the statement's result. Both sides are joined and lowered
        // before comparing, so order and spelling count but capitals do not.
        QStringList nombres = titulos(r->consulta);
        // The driver names an unaliased column as its table does.
        EXPECT_EQ(nombres.join(',').toLower(), c.titulos.join(',').toLower()) << c.modo << c.tipo;
    }
}

// Checks the number text built by the statement: letter, four digits, a dash and eight digits for
// delivery notes, and eight digits alone for orders and receipts.
TEST_P(BusquedaTest, TheNumbersAsTheListShowsThem) {
    Filtros f = filtros();
    f.modo = "FacturarRemito";
    // Given by hand for both databases, without reading the table of notes in process.
    f.excluidos = {107};
    QString orden = "NroInterno", condicion;
    auto r = ConsultaBusqueda::Armar(f, orden, condicion);
    EXPECT_EQ(columna(r->consulta, "Comprobante").join(";").toStdString(), "R 0001-00000101;X 0001-00000105");
    f.modo = "RemitirPedido";
    // Orders by the caption Pedido, not by a column's own name. Descending order puts 603 before
    // 601, which the next check relies on.
    orden = "pr.Pedido DESC";
    r = ConsultaBusqueda::Armar(f, orden, condicion);
    EXPECT_EQ(columna(r->consulta, "Pedido"), QStringList({"00000603", "00000601"}));
    // The kind must be emptied first, or it would go on deciding the list and type 8 would have no
    // effect.
    f.modo.clear();
    f.tipo = 8;
    // The assignment empties the order left from the previous list and yields the variable itself,
    // so Armar still receives a text that it can rewrite. Receipt 12 comes out as 00000012.
    r = ConsultaBusqueda::Armar(f, orden = "", condicion);
    EXPECT_EQ(columna(r->consulta, "Recibo"), QStringList{"00000012"});
}

// Armar's order and condition are input and output: the caller gets back the texts as the
// statement uses them, so code that reuses them afterwards sees the rewritten form.
TEST_P(BusquedaTest, TheCallersTextsItChanges) {
    Filtros f = filtros();
    f.tipo = 17;
    // Type 17 names its columns differently, so Obs has to become Observaciones and Numero
    // NReparacion wherever they stand in the condition, with the rest of the text untouched.
    QString orden = "pr.Fecha DESC", condicion = "pr.Obs LIKE '%a%' AND pr.Numero > 0";
    ConsultaBusqueda::Armar(f, orden, condicion);
    EXPECT_EQ(condicion, "pr.Observaciones LIKE '%a%' AND pr.NReparacion > 0");
    // A condition of "0" comes back empty, which is how it counts as none. The emptied text is
    // then reused by the call for purchase orders.
    condicion = "0";
    ConsultaBusqueda::Armar(f, orden, condicion);
    EXPECT_EQ(condicion, "");

    f.tipo = 0;
    f.modo = "RemitirOrdenCompra";
    // Orden_Compra is a caption, so it is replaced by the expression behind it while the direction
    // is kept. The text handed back is the same for both databases.
    orden = "pr.Orden_Compra ASC";
    const auto r = ConsultaBusqueda::Armar(f, orden, condicion);
    EXPECT_EQ(orden, "(FORMAT(pr.Numero, '00000000')) ASC");
    EXPECT_EQ(columna(r->consulta, "NroInterno"), QStringList{"606"});

    // A type without a list composes nothing.
    f.modo.clear();
    // For these types Armar returns an empty result instead of throwing, so a caller has to test
    // it before using the statement.
    for (int tipo : {12, 18, -1}) {
        f.tipo = tipo;
        EXPECT_FALSE(ConsultaBusqueda::Armar(f, orden, condicion)) << tipo;
    }
}

// Note 107 is the one in process. The test first shows it left out on both databases, then removes
// the table that names it and looks at what remains.
TEST_P(BusquedaTest, DeliveryNotesInProcessAreExcludedInEitherDialect) {
    Filtros f = filtros();
    f.modo = "FacturarRemito";
    if (f.mysql) {
        f.excluidos = ConsultaBusqueda::LeerExcluidos(sesion.ConexionTemporal.get(),
                                                      "RemitosVentaEnProcesoDeFacturacion");
        // Pins the fixture as well: 107 must be the only number in the table, or the lists
        // expected below would not hold.
        EXPECT_EQ(f.excluidos, std::vector<std::int32_t>{107});
    }
    QString orden = "NroInterno", condicion;
    auto r = ConsultaBusqueda::Armar(f, orden, condicion);
    EXPECT_EQ(columna(r->consulta, "NroInterno"), QStringList({"101", "105"}));
    // Without the table nothing is excluded (MySQL reads no number; Jet cannot run the list).
    sesion.ConexionTemporal->execute("DROP TABLE RemitosVentaEnProcesoDeFacturacion");
    // A missing table has to give an empty list, not an exception, so the search still works when
    // nothing has set the table up.
    EXPECT_TRUE(
        ConsultaBusqueda::LeerExcluidos(sesion.ConexionTemporal.get(), "RemitosVentaEnProcesoDeFacturacion")
            .empty());
    if (f.mysql) {
        // The filters still carry the 107 read earlier; without clearing it the statement would go
        // on excluding the note.
        f.excluidos.clear();
        r = ConsultaBusqueda::Armar(f, orden, condicion);
        // SQL does not accept an empty NOT IN (), so an empty list is written with -1, which
        // matches none of the vouchers here.
        EXPECT_TRUE(r->consulta.contains("NOT IN (-1) "));
        // With nothing excluded 107 returns, which proves that the list alone kept it out before.
        EXPECT_EQ(columna(r->consulta, "NroInterno"), QStringList({"101", "105", "107"}));
    }
}

// No month has a day 32, so composing must end in a VbError and no statement reaches the database.
// The period flag has to be on for the dates to be read.
TEST_P(BusquedaTest, ABadDateComposesNothing) {
    Filtros f = filtros();
    f.modo = "RemitirPedido";
    f.periodo = true;
    f.fechaDesde = "32/01/2024";
    f.fechaHasta = "01/02/2024";
    QString orden, condicion;
    EXPECT_THROW(ConsultaBusqueda::Armar(f, orden, condicion), platform::VbError);
}

TEST(TextoBuscado, ControlCharactersAreDroppedAndQuotesAndMarksBecomeWildcards) {
    // Joined as a QChar because a NUL inside an ordinary literal would end the text there.
    const QChar nul(0);
    // Typed text and the text searched for. In the first pair the outer spaces go and the quote
    // becomes _, which LIKE matches with any single character, so O_Brien still finds O'Brien. A
    // lone NUL leaves an empty text.
    const std::vector<std::pair<QString, QString>> casos = {
        {" O'Brien ", "O_Brien"},
        {QStringLiteral("Alma") + nul + QStringLiteral("cén"), "Almacén"},
        {QStringLiteral("\t05/12\x01/2026") + QChar(0x7f) + QStringLiteral("\r\n"), "05/12/2026"},
        {"a<b>c|d", "a_b_c_d"},
        {QString(nul), ""},
    };
    for (const auto &[tecleado, buscado] : casos)
        EXPECT_EQ(ConsultaBusqueda::TextoBuscado(tecleado), buscado) << tecleado.toStdString();
}

TEST(ColumnaDeTitulo, ACaptionGivenByAnAliasStandsForItsColumn) {
    // The type is part of the question because one caption can stand for different columns:
    // Vencimiento is Vencimiento1 for type 11 and FechaEntrega for type 17, and Comprobante is
    // Numero or Recibo.
    const struct {
        const char *titulo;
        int tipo;
        const char *columna;
    } casos[] = {
        {"Vencimiento", 11, "pr.Vencimiento1"},
        {"Vencimiento", 17, "pr.FechaEntrega"},
        {"Cliente", 1, "cl.Nombre"},
        {"Proveedor", 0, "cl.Nombre"},
        {"Comprobante", 1, "pr.Numero"},
        {"Comprobante", 8, "pr.Recibo"},
        {"Pedido", 13, "pr.Numero"},
        {"Orden_Compra", 15, "pr.Numero"},
        {"Orden_de_compra", 11, "pr.oCompra"},
        {"Vendedor", 1, "ve.Nombre"},
        {"Valor", 1, "cv.Valor"},
        {"Obs", 11, "pr.Obs"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(ConsultaBusqueda::ColumnaDeTitulo(c.titulo, c.tipo), c.columna)
            << c.titulo << " " << c.tipo;
    // A date column is first turned into day/month/year text, so part of a date can be searched:
    // 12/2026 finds any day of December 2026. The name below is compared directly, keeping the _
    // as a wildcard.
    EXPECT_EQ(ConsultaBusqueda::CondicionBuscada("pr.Vencimiento1", "12/2026"),
              "Format(pr.Vencimiento1,'dd/mm/yyyy') LIKE '%12/2026%'");
    EXPECT_EQ(ConsultaBusqueda::CondicionBuscada("cl.Nombre", "O_Brien"), "cl.Nombre LIKE '%O_Brien%'");
}

TEST(TituloBusqueda, EachTypeItsTitle) {
    // A type without a title gives an empty text. That does not mean it has no list: types 16 and
    // 17 have no title here, yet the cases above find vouchers for both.
    const std::vector<std::pair<int, QString>> casos = {{0, "Facturas de Compra"},
                                                        {2, "Ntas. de Débito Venta"},
                                                        {3, "Ntas de Crédito Venta"},
                                                        {9, "Pagos Emitidos"},
                                                        {11, "Remitos"},
                                                        {12, ""},
                                                        {13, "Pedidos"},
                                                        {15, "Ordenes de Compra"},
                                                        {16, ""},
                                                        {17, ""}};
    for (const auto &[tipo, titulo] : casos) EXPECT_EQ(ConsultaBusqueda::Titulo(tipo), titulo) << tipo;
}

// Gives every TEST_P above one run per database, with nombreBase supplying the suffix of the
// test's name. The plain TESTs use no database and run once.
INSTANTIATE_TEST_SUITE_P(Bases, BusquedaTest,
                         ::testing::Values(consultastest::Base::Jet, consultastest::Base::MySql),
                         consultastest::nombreBase);

}  // namespace
