// The allocation with the save's products read at once (as the voucher writer runs it) against the
// same allocation reading each line's data on its own.
#include "DespachosFixture.h"

#include "dispatches/BaseTemporalGrilla.h"

using namespace despachostest;
using consultastest::Base;

namespace {

// Every column of a grid row as text, the rate with its type, so two rows compare whole.
QStringList campos(const RenglonGrillaDespachos &r) {
    // A double rate of 21 becomes "21double" and a missing one "Null", so a row without a rate
    // never compares equal to one with a rate of 0 ("0double").
    return {QString::number(r.Contador),
            r.Descripcion,
            r.Cant.toString(),
            QString::number(r.IdDespacho),
            r.Numero,
            r.CodigoProducto,
            r.Precio.toString(),
            r.Bon.toString(),
            r.AlicIva.isNull() ? QStringLiteral("Null") : r.AlicIva.toString() + r.AlicIva.typeName(),
            QString::number(r.IdProducto),
            QString::number(r.IdCombinacion),
            QString::number(r.Origen),
            r.Unidad,
            r.Unidad_1,
            r.Comision.toString(),
            r.IVAVentas,
            r.GNEVENTAS,
            r.IVACompras,
            r.GNECompras,
            r.Importe.toString(),
            QString::number(r.EnFactura)};
}

// The rows keep their order, so comparing two of these lists also checks the order in which the
// grid was filled.
std::vector<QStringList> campos(const std::vector<RenglonGrillaDespachos> &filas) {
    std::vector<QStringList> todos;
    for (const RenglonGrillaDespachos &r : filas) todos.push_back(campos(r));
    return todos;
}

// Fixture for running one set of lines both ways on the same data. It adds products with unusual
// rates and origins with unusual names, and its helpers allocate the lines by either path. The
// grid rows are then compared column by column, so the per-line path serves as the reference for
// the one that reads ahead.
class AsignacionLeidaDeAntemano : public DespachosTest {
protected:
    // The base fixture loads first: the rows added here refer to product 7 and tax '1', which this
    // method does not insert itself.
    void cargar() override {
        DespachosTest::cargar();
        // Tax 2 exists but has a null Alicuota. Of the origins inserted at the end, 3 has a null
        // name and 4 an empty one, while the name for 9 is filed under another Tabla, so origin 9
        // must still count as unnamed.
        ejecutar({"INSERT INTO Impuestos (Numero, Alicuota, IVA) VALUES ('2', NULL, 'G')",
                  "INSERT INTO Impuestos (Numero, Alicuota, IVA) VALUES ('3', 10.5, 'G')",
                  // 8: a rate without a number; 9: no combination row; 10: another company's;
                  // 11: two combinations of different rates.
                  "INSERT INTO Productos (IdProducto, Empresa, Numero, Nombre, ManejaDespachos) VALUES "
                  "(8, 1, 'SIN-TASA', 'Pinza', 'S')",
                  "INSERT INTO Productos (IdProducto, Empresa, Numero, Nombre, ManejaDespachos) VALUES "
                  "(9, 1, NULL, 'Lima', 'S')",
                  "INSERT INTO Productos (IdProducto, Empresa, Numero, Nombre, ManejaDespachos) VALUES "
                  "(10, 2, 'AJENO', 'Sierra', 'S')",
                  "INSERT INTO Productos (IdProducto, Empresa, Numero, Nombre, ManejaDespachos) VALUES "
                  "(11, 1, 'DOS', 'Llave', 'S')",
                  "INSERT INTO ProductosCombinacionesCabecera (IdProducto, IdCombinacion, IVAVentas) VALUES "
                  "(7, 1, '3')",
                  "INSERT INTO ProductosCombinacionesCabecera (IdProducto, IdCombinacion, IVAVentas) VALUES "
                  "(8, 0, '2')",
                  "INSERT INTO ProductosCombinacionesCabecera (IdProducto, IdCombinacion, IVAVentas) VALUES "
                  "(10, 0, '1')",
                  "INSERT INTO ProductosCombinacionesCabecera (IdProducto, IdCombinacion, IVAVentas) VALUES "
                  "(11, 0, '1')",
                  "INSERT INTO ProductosCombinacionesCabecera (IdProducto, IdCombinacion, IVAVentas) VALUES "
                  "(11, 1, '3')",
                  "INSERT INTO xEstados (Tabla, Estado, Valor) VALUES ('Despachos_Origen', 3, NULL)",
                  "INSERT INTO xEstados (Tabla, Estado, Valor) VALUES ('Despachos_Origen', 4, '')",
                  "INSERT INTO xEstados (Tabla, Estado, Valor) VALUES ('Otra_Tabla', 9, 'Ajeno')"});
    }

    // The save's lines allocated as the writer does it.
    void asignarDeAntemano(clsDespachos &d, const std::vector<Linea> &lineas, bool conCantidades = true) {
        // The order matters: the read comes before ComenzarCargaGrilla, and callers look at the
        // table only after TerminarCargaGrilla has succeeded. A line that fails is reported
        // without stopping the rest, so the comparison that follows still runs.
        leerDeAntemano(d, lineas, conCantidades);
        d.ComenzarCargaGrilla();
        for (const Linea &l : lineas) EXPECT_TRUE(asignarLinea(d, l));
        EXPECT_TRUE(d.TerminarCargaGrilla());
    }

    using Tomado = std::vector<std::pair<int, const char *>>;  // dispatch and quantity of each grid row
    // The rows a case writes (entries or exits), its lines and what they take.
    template <typename Fila>
    struct CasoDeStock {
        // Shown by SCOPED_TRACE when an expectation of the case fails.
        const char *nombre;
        // The element type is the test's own struct: one test fills it with entries, others with
        // exits.
        std::vector<Fila> filas;
        std::vector<Linea> lineas;
        // In grid order, one pair for each dispatch a line draws on. A line of 4 over 3 left in D1
        // and plenty in D2 gives {1, "3"}, {2, "1"}; a used-up dispatch has no pair.
        Tomado tomado;
    };

    // The lines allocated each reading its own take `tomado`; read at once, as the writer reads
    // them, they give the same grid rows. The reads of exits that took, with the lines' quantities.
    int tomanLoMismo(const std::vector<Linea> &lineas, const Tomado &tomado) {
        // The reference run: nothing is read ahead and no grid load is opened, so the object has
        // to find each line's data by itself.
        clsDespachos porLinea;
        porLinea.VaciarCrearGrillaDespachosTemporal();
        for (const Linea &l : lineas) EXPECT_TRUE(asignarLinea(porLinea, l));
        // Held as a copy, because the objects made below empty and refill the same grid table.
        const std::vector<RenglonGrillaDespachos> esperadas = renglones();
        std::vector<std::pair<int, Currency>> tomadas;
        for (const RenglonGrillaDespachos &r : esperadas) tomadas.emplace_back(r.IdDespacho, r.Cant);
        // The expected quantities are written with a decimal comma, so they go through cur() and
        // are compared as Currency values, not as text.
        std::vector<std::pair<int, Currency>> delCaso;
        for (const auto &[despacho, cantidad] : tomado) delCaso.emplace_back(despacho, cur(cantidad));
        EXPECT_EQ(tomadas, delCaso);

        // Set back to 0 in each pass, so the value returned is that of the last pass, the one with
        // the quantities. Swapping the order of the two passes would change what callers check.
        int lecturas = 0;
        for (const bool conCantidades : {false, true}) {
            SCOPED_TRACE(conCantidades ? "with the quantities" : "without the quantities");
            clsDespachos deAntemano;
            deAntemano.VaciarCrearGrillaDespachosTemporal();
            lecturas = 0;
            // Installed after the grid is emptied but before the read ahead, so the count covers
            // both the exits read in advance and those read later, while lines are being
            // allocated.
            conexion->setStatementHook([&lecturas](const QString &sql) {
                if (sql.contains(QStringLiteral("FROM DespachosSalidas"))) ++lecturas;
            });
            asignarDeAntemano(deAntemano, lineas, conCantidades);
            // The hook holds a reference to a local counter, so it must be gone before this method
            // returns.
            conexion->setStatementHook({});
            EXPECT_EQ(campos(renglones()), campos(esperadas));
        }
        EXPECT_TRUE(dialogos.shown().empty());
        return lecturas;
    }

    // The cases of a test share one database, so this clears the stock between them. Exits and
    // detail rows go before the headers they belong to; products, rates and origin names stay.
    void vaciarDespachos() {
        ejecutar({"DELETE FROM DespachosSalidas", "DELETE FROM DespachosDetalle",
                  "DELETE FROM DespachosEncabezado"});
    }
};

// Compares labels and whole rows between the two ways, then reads the rows back through the object
// itself. That last step matters because the object may answer from what it remembers of its own
// rows, which has to agree with the table.
TEST_P(AsignacionLeidaDeAntemano, GivesTheRowsAndLabelsOfReadingEachLine) {
    // What entered: dispatch (1 "D1" or 2 "D2", the older first), quantity, product, combination and
    // the product's origin in it.
    struct Entrada {
        int despacho;
        // Text with a decimal comma, such as "1,5".
        const char *cantidad;
        int producto;
        int combinacion;
        // Kept as text so that "NULL" can stand for a detail row without an origin.
        const char *origen;
    };
    struct Caso {
        const char *nombre;
        std::vector<Entrada> entradas;
        // Allocated in this order, so a later line sees the stock already taken by the earlier
        // ones.
        std::vector<Linea> lineas;
        std::vector<QString> descripciones;  // empty: the database's choice
    };
    // The trailing space is part of the expected label. The row that completes a line ends in a
    // space, while the earlier rows of a split line do not: 3 units over D1 and D2 give "Art
    // [Brasil - D1]" and then "Art [China - D2] ".
    const QString china = QStringLiteral("Art [China - D1] ");
    // The label normally joins the origin's name and the dispatch number. With no origin, or one
    // whose name is null or empty, only the number is left ("Art [D1] "). An origin without any
    // name row shows its code alone ("Art [9] ").
    const Caso casos[] = {
        {"the product's own origin", {{1, "5", 7, 0, "2"}}, {{7, 0, "2"}}, {"Art [Brasil - D1] "}},
        {"no origin on the rows", {{1, "5", 7, 0, "NULL"}}, {{7, 0, "2"}}, {"Art [D1] "}},
        {"two combinations that agree",
         {{1, "5", 7, 1, "2"}, {1, "5", 7, 0, "2"}},
         {{7, 0, "2"}, {7, 1, "1"}},
         {"Art [Brasil - D1] ", "Art [Brasil - D1] "}},
        // Rows that disagree: the label takes the row the database gives first, as it always did
        // (which one is the database's choice, so only the two ways are compared).
        {"two combinations that differ", {{1, "5", 7, 1, "1"}, {1, "5", 7, 0, "2"}}, {{7, 0, "2"}}, {}},
        {"a row without origin", {{1, "5", 7, 1, "NULL"}, {1, "5", 7, 0, "2"}}, {{7, 0, "2"}}, {}},
        {"one combination, two origins",
         {{1, "2", 7, 0, "2"}, {1, "3", 7, 0, "1"}},
         {{7, 0, "4"}},
         {"Art [Brasil - D1] "}},
        {"one combination, a row without origin",
         {{1, "2", 7, 0, "2"}, {1, "3", 7, 0, "NULL"}},
         {{7, 0, "4"}},
         {}},
        {"one combination, two rows that agree",
         {{1, "2", 7, 0, "2"}, {1, "3", 7, 0, "2"}},
         {{7, 0, "4"}},
         {"Art [Brasil - D1] "}},
        {"rows without origin in two combinations",
         {{1, "2", 7, 0, "NULL"}, {1, "3", 7, 1, "NULL"}, {1, "3", 7, 0, "NULL"}},
         {{7, 0, "4"}},
         {"Art [D1] "}},
        {"an origin without a name", {{1, "5", 7, 0, "9"}}, {{7, 0, "1"}}, {"Art [9] "}},
        {"an origin named Null", {{1, "5", 7, 0, "3"}}, {{7, 0, "1"}}, {"Art [D1] "}},
        {"an origin named empty", {{1, "5", 7, 0, "4"}}, {{7, 0, "1"}}, {"Art [D1] "}},
        {"no origin code", {{1, "5", 7, 0, "-1"}}, {{7, 0, "1"}}, {}},
        {"two products, a named origin and an unnamed one",
         {{1, "5", 7, 0, "2"}, {1, "5", 8, 0, "9"}, {2, "5", 8, 0, "2"}},
         {{8, 0, "6"}, {7, 0, "1"}},
         {"Art [9]", "Art [Brasil - D2] ", "Art [Brasil - D1] "}},
        // D1 keeps 1 of its 1,5 after the exit.
        {"the line spread over two dispatches of other origins",
         {{1, "1,5", 7, 0, "2"}, {2, "9", 7, 0, "1"}},
         {{7, 0, "3"}, {7, 0, "1"}},
         {"Art [Brasil - D1]", "Art [China - D2] ", "Art [China - D2] "}},
        {"rates: none as a number, no combination, another company's, per combination",
         {{1, "5", 8, 0, "1"},
          {1, "5", 9, 0, "1"},
          {1, "5", 10, 0, "1"},
          {1, "5", 11, 0, "1"},
          {1, "5", 11, 1, "1"}},
         {{8, 0, "1"}, {9, 0, "1"}, {10, 0, "1"}, {11, 0, "1"}, {11, 1, "1"}},
         {china, china, china, china, china}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Without this, stock from the previous case would add to this one and change which
        // dispatch a line takes.
        vaciarDespachos();
        despacho(1, 1, "D1");
        despacho(2, 2, "D2");
        for (const Entrada &e : caso.entradas)
            entrada(e.despacho, e.cantidad, e.producto, e.combinacion, "0", e.origen);
        // This exit applies to the other cases too: where D1 gets rows of 2 and 3, it keeps 4,5
        // and still covers a line of 4 alone.
        salida(1, "0,5");  // of product 7 in D1

        clsDespachos porLinea;
        porLinea.VaciarCrearGrillaDespachosTemporal();
        for (const Linea &l : caso.lineas) EXPECT_TRUE(asignarLinea(porLinea, l));
        const std::vector<RenglonGrillaDespachos> esperadas = renglones();
        std::vector<QString> descripciones;
        for (const RenglonGrillaDespachos &r : esperadas) descripciones.push_back(r.Descripcion);
        // Where the database chooses the label, no text is fixed here; the two ways are still
        // compared with each other below.
        if (!caso.descripciones.empty()) {
            EXPECT_EQ(descripciones, caso.descripciones);
        }
        // A case without expected labels has lines that each fit in one dispatch, so it must give
        // as many rows as lines.
        EXPECT_EQ(esperadas.size(),
                  caso.descripciones.empty() ? caso.lineas.size() : caso.descripciones.size());

        // A new object, so nothing the first one remembered can help it. It empties the grid first
        // and its rows are numbered from 1 again, which the comparison of Contador depends on.
        clsDespachos deAntemano;
        deAntemano.VaciarCrearGrillaDespachosTemporal();
        asignarDeAntemano(deAntemano, caso.lineas);
        EXPECT_EQ(campos(renglones()), campos(esperadas));
        // What the object gives back of its rows is what the table holds, marked for the voucher.
        ASSERT_EQ(deAntemano.UltimoRenglonGrilla(), static_cast<std::int32_t>(esperadas.size()));
        std::vector<RenglonGrillaDespachos> leidas;
        for (std::int32_t contador = 1; contador <= deAntemano.UltimoRenglonGrilla(); ++contador) {
            // Reading a row also writes to it: the second argument is stored as its EnFactura. The
            // value returned already carries 77, and the table is checked for the same mark below.
            const auto r = deAntemano.LeerRenglonGrilla(contador, 77);
            ASSERT_TRUE(r.has_value());
            leidas.push_back(*r);
        }
        // One past the last row gives an empty result and, as the check on dialogs below shows, no
        // message.
        EXPECT_FALSE(deAntemano.LeerRenglonGrilla(deAntemano.UltimoRenglonGrilla() + 1, 77).has_value());
        EXPECT_EQ(campos(leidas), campos(renglones()));
        for (const RenglonGrillaDespachos &r : renglones()) EXPECT_EQ(r.EnFactura, 77);
        EXPECT_TRUE(dialogos.shown().empty());
    }
}

// What a dispatch can give is what entered minus what left, for the same product and combination.
// Dispatches are drawn on by date and then by id, and those of another branch are passed over.
TEST_P(AsignacionLeidaDeAntemano, TakesTheStockLeftInEachDispatchAsEachLineReadsIt) {
    struct Salida {
        int despacho;
        // A negative quantity is a return and adds to the stock.
        const char *cantidad;
        // Exits lower the stock of their own combination alone: 3 units of combination 1 leaving
        // D1 do not touch its 3 units of combination 0.
        int combinacion;
    };
    using Caso = CasoDeStock<Salida>;
    // In the return case D1 has 3 - 3 + 1 = 1, D2 gives its 2 and D4 the last 1 of the 4 asked. In
    // the case of the other branch D1 has 3 - 2,5 = 0,5, D2 gives 2, D3 is skipped and D4 gives
    // 1,5.
    const Caso casos[] = {
        {"no exits", {}, {{7, 0, "4"}}, {{1, "3"}, {2, "1"}}},
        {"exits use up the older dispatch", {{1, "3", 0}}, {{7, 0, "4"}}, {{2, "2"}, {4, "2"}}},
        {"a return gives units back",
         {{1, "3", 0}, {1, "-1", 0}},
         {{7, 0, "4"}},
         {{1, "1"}, {2, "2"}, {4, "1"}}},
        {"another combination's exits", {{1, "3", 1}}, {{7, 0, "4"}}, {{1, "3"}, {2, "1"}}},
        {"the combination's own exits", {{1, "2", 0}, {1, "1", 1}}, {{7, 1, "3"}}, {{1, "2"}, {4, "1"}}},
        {"another branch's dispatch and exits",
         {{3, "40", 0}, {1, "2,5", 0}},
         {{7, 0, "4"}},
         {{1, "0,5"}, {2, "2"}, {4, "1,5"}}},
        {"two lines of one product", {{1, "1", 0}}, {{7, 0, "2"}, {7, 0, "2"}}, {{1, "2"}, {2, "2"}}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        vaciarDespachos();
        // D1 and D2 of one date (the lower id first), D3 of another branch, D4 the newest.
        despacho(1, 1, "D1");
        despacho(2, 1, "D2");
        // The last two arguments are company and branch. D3 is older than D4 and holds 50 units,
        // so a search that forgot the branch would take from it and fail the cases that reach D4.
        despacho(3, 2, "D3", 1, 2);
        despacho(4, 3, "D4");
        entrada(1, "3", 7, 0);
        entrada(1, "3", 7, 1);
        entrada(2, "2", 7, 0);
        entrada(3, "50", 7, 0);
        entrada(4, "10", 7, 0);
        entrada(4, "10", 7, 1);
        for (const Salida &s : caso.filas) salida(s.despacho, s.cantidad, 7, s.combinacion);

        // The number of reads returned is not checked here; this test is about the quantities
        // alone.
        tomanLoMismo(caso.lineas, caso.tomado);
    }
}

// Covers detail rows that must be added up before anything is taken, null quantities, and
// dispatches without a date, which come before dated ones.
TEST_P(AsignacionLeidaDeAntemano, SumsEachDispatchsDetailRowsAndTakesThemInDateOrder) {
    struct Entrada {
        int despacho;
        const char *cantidad;  // "NULL" for none
        int producto;
        int combinacion;
    };
    using Caso = CasoDeStock<Entrada>;
    // In the case with other products in between, combination 0 of product 7 has 1 + 1 = 2 in D1
    // and takes its third unit from D2. Combination 1 takes 3 from D1 and 1 from D2, and product 8
    // takes 2 from D1. The four-decimal case needs an exact sum: 0,3333 + 0,3333 + 0,3334 must be
    // 1, with no trace of rounding that would shift the split.
    const Caso casos[] = {
        {"two rows of one combination add up",
         {{1, "2", 7, 0}, {1, "1,5", 7, 0}, {2, "9", 7, 0}},
         {{7, 0, "4"}},
         {{1, "3,5"}, {2, "0,5"}}},
        {"a row without quantity counts nothing",
         {{1, "NULL", 7, 0}, {1, "2", 7, 0}, {2, "9", 7, 0}},
         {{7, 0, "3"}},
         {{1, "2"}, {2, "1"}}},
        {"rows all without quantity leave the dispatch empty",
         {{1, "NULL", 7, 0}, {1, "NULL", 7, 0}, {2, "9", 7, 0}},
         {{7, 0, "3"}},
         {{2, "3"}}},
        {"quantities of four decimals add up exactly",
         {{1, "0,3333", 7, 0}, {1, "0,3333", 7, 0}, {1, "0,3334", 7, 0}, {2, "9", 7, 0}},
         {{7, 0, "1,5"}},
         {{1, "1"}, {2, "0,5"}}},
        {"a dispatch without date goes first",
         {{1, "2", 7, 0}, {5, "2", 7, 0}},
         {{7, 0, "3"}},
         {{5, "2"}, {1, "1"}}},
        {"two dispatches without date, the lower id first",
         {{6, "2", 7, 0}, {5, "2", 7, 0}, {1, "9", 7, 0}},
         {{7, 0, "5"}},
         {{5, "2"}, {6, "2"}, {1, "1"}}},
        {"other products and combinations between the rows",
         {{1, "1", 7, 0}, {1, "4", 8, 0}, {1, "3", 7, 1}, {1, "1", 7, 0}, {2, "9", 7, 1}, {2, "9", 7, 0}},
         {{7, 0, "3"}, {7, 1, "4"}, {8, 0, "2"}},
         {{1, "2"}, {2, "1"}, {1, "3"}, {2, "1"}, {1, "2"}}},
        {"the same product in two lines over summed rows",
         {{1, "1", 7, 0}, {1, "1", 7, 0}, {2, "1", 7, 0}, {2, "2", 7, 0}},
         {{7, 0, "1"}, {7, 0, "2"}},
         {{1, "1"}, {1, "1"}, {2, "1"}}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        vaciarDespachos();
        // D1 older than D2; D5 and D6 without a date.
        despacho(1, 2, "D1");
        despacho(2, 20, "D2");
        despacho(5, 1, "D5");
        despacho(6, 1, "D6");
        // The headers are inserted with a day and lose it here. D5 and D6 then share a null date,
        // which leaves the id to decide between them.
        ejecutar({"UPDATE DespachosEncabezado SET Fecha = NULL WHERE IdDespacho IN (5, 6)"});
        // The rows go in as listed, so a case can put D6 before D5, or other products between two
        // rows to be summed, and show that the insertion order does not count.
        for (const Entrada &e : caso.filas)
            entrada(e.despacho, e.cantidad, e.producto, e.combinacion, "0", "1");

        tomanLoMismo(caso.lineas, caso.tomado);
    }
}

// Counts the reads of exits as well as checking the stock. With the quantities known, the first
// read needs the exits of just the oldest dispatches whose entries cover the lines; a further read
// is due only when exits have used up so much that a line goes beyond them.
TEST_P(AsignacionLeidaDeAntemano, ReadsTheExitsOfTheDispatchesPastTheCoveringOnesOnlyWhenReached) {
    struct Salida {
        int despacho;
        // Negative for a return, as with "-2" below.
        const char *cantidad;
        int producto;
        int combinacion;
    };
    struct Caso {
        // The lines and the rows they should take, in the form tomanLoMismo works with.
        CasoDeStock<Salida> stock;
        int lecturas;  // of exits, as the writer reads them
    };
    // For a line of 2, D1 entered 3 and covers it, so one read is enough. If 3 units have left D1,
    // the line moves on to D2, whose exits were not read yet, and the count becomes 2. Two lines
    // of 2 need 4, covered by D1 and D2 with 3 + 2, again one read unless exits push them on to
    // D3. Cover is judged for each product apart, but one read can serve two products.
    const Caso casos[] = {
        {{"the oldest dispatch covers the line", {{2, "1", 7, 0}, {3, "2", 7, 0}}, {{7, 0, "2"}}, {{1, "2"}}},
         1},
        {{"exits used the oldest up", {{1, "3", 7, 0}}, {{7, 0, "2"}}, {{2, "2"}}}, 2},
        {{"exits used part of the oldest", {{1, "2", 7, 0}}, {{7, 0, "2"}}, {{1, "1"}, {2, "1"}}}, 2},
        {{"a return gives units back", {{1, "3", 7, 0}, {1, "-2", 7, 0}}, {{7, 0, "2"}}, {{1, "2"}}}, 1},
        {{"two lines over the dispatches read",
          {},
          {{7, 0, "2"}, {7, 0, "2"}},
          {{1, "2"}, {1, "1"}, {2, "1"}}},
         1},
        {{"two lines past the dispatches read",
          {{2, "2", 7, 0}},
          {{7, 0, "2"}, {7, 0, "2"}},
          {{1, "2"}, {1, "1"}, {3, "1"}}},
         2},
        {{"another branch's and company's dispatches",
          {{4, "40", 7, 0}, {5, "40", 7, 0}},
          {{7, 0, "3"}},
          {{1, "3"}}},
         1},
        {{"another combination's exits", {{1, "3", 7, 1}}, {{7, 0, "3"}}, {{1, "3"}}}, 1},
        {{"two products in one read", {{1, "1", 8, 0}}, {{7, 0, "2"}, {8, 0, "4"}}, {{1, "2"}, {1, "4"}}}, 1},
        {{"a product past its own dispatches, though another's reached further",
          {{1, "3", 8, 0}, {3, "1", 8, 0}},
          {{7, 0, "6"}, {8, 0, "3"}},
          {{1, "3"}, {2, "2"}, {3, "1"}, {1, "2"}, {3, "1"}}},
         2},
        {{"two products past their oldest dispatches, read together",
          {{1, "3", 7, 0}, {1, "5", 8, 0}},
          {{7, 0, "2"}, {8, 0, "4"}},
          {{2, "2"}, {3, "4"}}},
         2},
        {{"a covering dispatch without exits beside one with them",
          {{2, "1", 7, 0}},
          {{7, 0, "4"}},
          {{1, "3"}, {2, "1"}}},
         1},
        {{"a return that brings a dispatch's exits to nothing",
          {{1, "3", 7, 0}, {1, "-3", 7, 0}},
          {{7, 0, "3"}},
          {{1, "3"}}},
         1},
        {{"several covering dispatches of one product, each with exits",
          {{1, "1", 7, 0}, {2, "1", 7, 0}, {3, "2", 7, 0}, {3, "1", 7, 1}},
          {{7, 0, "9"}},
          {{1, "2"}, {2, "1"}, {3, "6"}}},
         1},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.stock.nombre);
        vaciarDespachos();
        // D1 the oldest; D4 of another branch and D5 of another company, older still.
        despacho(1, 2, "D1");
        despacho(2, 3, "D2");
        despacho(3, 4, "D3");
        despacho(4, 1, "D4", 1, 2);
        despacho(5, 1, "D5", 2, 1);
        // For combination 0 of product 7 the usable stock is 3 in D1, 2 in D2 and 10 in D3. The 50
        // units in D4 and in D5 are older but belong to another branch and another company, so
        // they must neither be taken nor count towards the cover.
        for (const auto &[id, cantidad] :
             std::vector<std::pair<int, const char *>>{{1, "3"}, {2, "2"}, {3, "10"}, {4, "50"}, {5, "50"}})
            entrada(id, cantidad, 7, 0);
        entrada(1, "3", 7, 1);
        // Product 8 has nothing in D2, so going past D1 takes it straight to D3.
        entrada(1, "5", 8, 0);
        entrada(3, "5", 8, 0);
        for (const Salida &s : caso.stock.filas) salida(s.despacho, s.cantidad, s.producto, s.combinacion);
        // The count comes from the pass with the quantities; the pass without them is compared by
        // its rows alone.
        EXPECT_EQ(tomanLoMismo(caso.stock.lineas, caso.stock.tomado), caso.lecturas);
    }
}

// Checks the rates brought by the read ahead against fixed values, limits that read to three
// statements, and then compares the rows with those of the per-line way.
TEST_P(AsignacionLeidaDeAntemano, TheRatesComeWithTheProductsAsEachLineReadsThem) {
    // 12: a combination whose tax is not in Impuestos; 13 (SQLite alone: MySQL refuses it) a rate
    // stored as a text that is not a number, which a money column reads as 0.
    const bool jet = GetParam() == Base::Jet;
    ejecutar(
        {"INSERT INTO Productos (IdProducto, Empresa, Numero, Nombre, ManejaDespachos) VALUES "
         "(12, 1, 'SIN-IMPUESTO', 'Cinta', 'S')",
         "INSERT INTO ProductosCombinacionesCabecera (IdProducto, IdCombinacion, IVAVentas) VALUES "
         "(12, 0, '99')"});
    // Product 13 is added only here, so the loop that builds the lines has to leave it out for the
    // other database.
    if (jet)
        ejecutar({"INSERT INTO Impuestos (Numero, Alicuota, IVA) VALUES ('4', 'x', 'G')",
                  "INSERT INTO Productos (IdProducto, Empresa, Numero, Nombre, ManejaDespachos) VALUES "
                  "(13, 1, 'TEXTO', 'Clavo', 'S')",
                  "INSERT INTO ProductosCombinacionesCabecera (IdProducto, IdCombinacion, IVAVentas) VALUES "
                  "(13, 0, '4')"});
    // Tax 2 has no Alicuota, yet product 8 is expected to get 21. The rate is Null for product 9
    // (no combination row), 10 (another company's) and 12 (a tax that does not exist). Product 11
    // shows that the rate follows the combination: 21 for 0 and 10.5 for 1.
    const struct {
        int producto;
        int combinacion;
        const char *tasa;  // nullptr: Null
    } casos[] = {{7, 0, "21"},  {7, 1, "10.5"},  {8, 0, "21"},     {9, 0, nullptr}, {10, 0, nullptr},
                 {11, 0, "21"}, {11, 1, "10.5"}, {12, 0, nullptr}, {13, 0, "0"}};
    despacho(1, 1, "D1");
    std::vector<Linea> lineas;
    // Filled together with lineas, so that position i in both speaks of the same line.
    std::vector<const char *> tasas;
    for (const auto &c : casos)
        if (jet || c.producto != 13) {
            // Each line asks for 1 of these 5 units and so gives exactly one grid row, which lets
            // rows and lines be matched by position.
            entrada(1, "5", c.producto, c.combinacion, "0", "1");
            lineas.push_back({c.producto, c.combinacion, "1"});
            tasas.push_back(c.tasa);
        }

    clsDespachos d;
    d.VaciarCrearGrillaDespachosTemporal();
    QStringList lecturas;
    // The hook is set just around the read ahead, so statements sent while the lines are allocated
    // are not counted here.
    conexion->setStatementHook([&lecturas](const QString &sql) { lecturas << sql; });
    leerDeAntemano(d, lineas);
    conexion->setStatementHook({});
    // The products with their rates, their dispatches, their exits.
    EXPECT_EQ(lecturas.size(), 3) << lecturas.join(QLatin1Char('\n')).toStdString();
    // All the rates come in one statement, however many products and combinations the lines name.
    EXPECT_EQ(lecturas.filter(QStringLiteral("Impuestos")).size(), 1);
    d.ComenzarCargaGrilla();
    for (const Linea &l : lineas) EXPECT_TRUE(asignarLinea(d, l));
    EXPECT_TRUE(d.TerminarCargaGrilla());
    const std::vector<RenglonGrillaDespachos> filas = renglones();
    // The loop below uses the row's position to index tasas, so the test stops here if the sizes
    // differ.
    ASSERT_EQ(filas.size(), lineas.size());
    for (size_t i = 0; i < filas.size(); ++i) {
        // The trace shows product and combination as one number: combination 1 of product 11
        // appears as 111.
        SCOPED_TRACE(filas[i].IdProducto * 10 + filas[i].IdCombinacion);
        // A missing rate must stay Null and not turn into 0, which is the value expected for the
        // text rate of product 13.
        if (!tasas[i])
            EXPECT_TRUE(filas[i].AlicIva.isNull()) << filas[i].AlicIva.toString().toStdString();
        else
            EXPECT_EQ(filas[i].AlicIva, QVariant(QString::fromLatin1(tasas[i]).toDouble()));
    }

    // The per-line run comes second here, after the rows of the first were copied into filas.
    clsDespachos porLinea;
    porLinea.VaciarCrearGrillaDespachosTemporal();
    for (const Linea &l : lineas) EXPECT_TRUE(asignarLinea(porLinea, l));
    EXPECT_EQ(campos(renglones()), campos(filas));
    EXPECT_TRUE(dialogos.shown().empty());
}

// A line whose product the read ahead left out has to fall back to a read of its own for the rate,
// instead of getting none.
TEST_P(AsignacionLeidaDeAntemano, AProductNotTakenForDispatchesReadsItsRateAsEachLine) {
    // The read takes the rates of the products flagged "S" alone; a line of another is still given
    // its rate.
    ejecutar(
        {"INSERT INTO Productos (IdProducto, Empresa, Numero, Nombre, ManejaDespachos) VALUES "
         "(14, 1, 'SIN-DESPACHO', 'Tenaza', 's')",
         "INSERT INTO ProductosCombinacionesCabecera (IdProducto, IdCombinacion, IVAVentas) VALUES "
         "(14, 0, '3')"});
    despacho(1, 1, "D1");
    entrada(1, "5", 7, 0, "0", "1");
    entrada(1, "5", 14, 0, "0", "1");
    const std::vector<Linea> lineas = {{7, 0, "1"}, {14, 0, "1"}};
    clsDespachos d;
    d.VaciarCrearGrillaDespachosTemporal();
    asignarDeAntemano(d, lineas);
    // The flag is the lower-case 's', which must not count as 'S' on either database, though a
    // comparison made by MySQL may ignore case.
    EXPECT_FALSE(d.ProductoManejaDespachos(14));
    const std::vector<RenglonGrillaDespachos> filas = renglones();
    ASSERT_EQ(filas.size(), 2u);
    EXPECT_EQ(filas[0].AlicIva, QVariant(21.0));
    // 10.5 is the rate of tax 3, found although product 14 is not among those the read took.
    EXPECT_EQ(filas[1].AlicIva, QVariant(10.5));
}

// With no tax table the rates cannot be read, but that must not spoil the rest: the flags still
// arrive, the line is still allocated, and its rate is Null as in the per-line way.
TEST_P(AsignacionLeidaDeAntemano, ADatabaseWithoutRatesGivesTheFlagsAndNoRate) {
    despacho(1, 1, "D1");
    entrada(1, "5", 7, 0, "0", "1");
    // Dropped before either object is made, so both ways meet the same database.
    ejecutar({"DROP TABLE Impuestos"});
    clsDespachos porLinea;
    porLinea.VaciarCrearGrillaDespachosTemporal();
    EXPECT_TRUE(asignarLinea(porLinea, {7, 0, "2"}));
    const std::vector<RenglonGrillaDespachos> esperadas = renglones();
    ASSERT_EQ(esperadas.size(), 1u);
    EXPECT_TRUE(esperadas.front().AlicIva.isNull());

    clsDespachos d;
    d.VaciarCrearGrillaDespachosTemporal();
    // Product 99 does not exist; it is asked for along with 7 to show that an unknown product is
    // answered with "not handled" and does not disturb the known one.
    leerDeAntemano(d, {{7, 0, "2"}, {99, 0, "1"}});
    // The rates that could not be read must leave no error number behind for later code to find.
    EXPECT_EQ(platform::ErrorState::number(), 0);
    EXPECT_TRUE(d.ProductoManejaDespachos(7));
    EXPECT_FALSE(d.ProductoManejaDespachos(99));
    EXPECT_TRUE(asignarLinea(d, {7, 0, "2"}));
    EXPECT_EQ(campos(renglones()), campos(esperadas));
}

// By entries alone D1 to D299 cover the 299 units, but D1 is used up and the line goes on to D300.
// Unlike in the small cases, that step costs no second read, because one read already brought the
// exits of them all.
TEST_P(AsignacionLeidaDeAntemano, ALineOverMoreDispatchesThanOneReadTakesReadsAllTheirExitsAtOnce) {
    // One unit in each of 300 dispatches of one date, the lower id first; the oldest used up.
    constexpr int cuantos = 300;
    for (int id = 1; id <= cuantos; ++id) {
        // The temporary byte array lives until the call ends, so the pointer from constData() is
        // valid only inside despacho.
        despacho(id, 1, QStringLiteral("D%1").arg(id).toUtf8().constData());
        entrada(id, "1", 7, 0, "0", "1");
    }
    salida(1, "1");
    Tomado tomado;
    // D1 gives nothing, so the 299 rows expected start at D2 and end at D300.
    for (int id = 2; id <= cuantos; ++id) tomado.emplace_back(id, "1");
    EXPECT_EQ(tomanLoMismo({{7, 0, "299"}}, tomado), 1);
}

// The object keeps track of the rows it wrote. This test changes the grid by other calls, a row
// added by hand and a deletion, and checks that row numbers and remaining stock still follow the
// table.
TEST_P(AsignacionLeidaDeAntemano, RowsAddedOrDeletedAroundTheAllocationAreCountedFromTheTable) {
    despacho(1, 1, "D1");
    despacho(2, 2, "D2");
    entrada(1, "3", 7, 0, "0", "1");
    entrada(2, "10", 7, 0, "0", "1");
    clsDespachos d;
    d.VaciarCrearGrillaDespachosTemporal();
    // The row is for another product, so although it names D1 it takes nothing from product 7,
    // which still gets all 3 units there.
    ASSERT_TRUE(d.AgregarRegistroAGrillaDespachos("A mano", Currency(2), 1, "D1", "SIN-TASA", Currency(10),
                                                  Currency(0), Currency(21), 8, 1));
    // The grid is not empty when the load begins: the hand-made row is number 1, so the two rows
    // of this line must be 2 and 3.
    asignarDeAntemano(d, {{7, 0, "4"}});
    std::vector<Fila> filas;
    for (const RenglonGrillaDespachos &r : renglones())
        filas.push_back({r.IdDespacho, r.Cant, r.Descripcion});
    EXPECT_EQ(filas, (std::vector<Fila>{{1, Currency(2), "A mano"},
                                        {1, Currency(3), "Art [China - D1]"},
                                        {2, Currency(1), "Art [China - D2] "}}));
    ASSERT_EQ(d.UltimoRenglonGrilla(), 3);
    // Read into a variable first, because the call also marks the row with voucher 5 and the table
    // has to be read after that for the two to agree.
    const QStringList primera = campos(*d.LeerRenglonGrilla(1, 5));
    EXPECT_EQ(primera, campos(renglones().at(0)));
    // Deleting rows leaves the object to read the table again.
    ASSERT_TRUE(d.EliminarProductoDeGrilla(7, 0, 2));
    // The deletion removed the row taken from D2, number 3, and left the hand-made one and the one
    // from D1.
    EXPECT_EQ(d.UltimoRenglonGrilla(), 2);
    EXPECT_FALSE(d.LeerRenglonGrilla(3, 5).has_value());
    EXPECT_TRUE(asignarLinea(d, {7, 0, "1"}));
    // The new row is number 4 although the last one left was 2: the deleted number 3 is not used
    // again.
    EXPECT_EQ(d.UltimoRenglonGrilla(), 4);
    EXPECT_EQ(renglones().back().IdDespacho, 2);  // D1 is used up by the row left
    const QStringList nueva = campos(*d.LeerRenglonGrilla(4, 5));
    EXPECT_EQ(nueva, campos(renglones().back()));
}

// Counts statements on both connections. After a read ahead, allocating the lines must send
// nothing to the main database, and in both ways the object must answer for its own grid rows
// without a SELECT.
TEST_P(AsignacionLeidaDeAntemano, LinesReadNothingOfTheirOwn) {
    for (int id = 1; id <= 3; ++id) {
        despacho(id, id, QStringLiteral("D%1").arg(id).toUtf8().constData());
        for (int producto : {7, 8, 11}) entrada(id, "2", producto, 0, "0", "1");
    }
    // Products come back in later lines and some lines split. Product 8 takes 1 from D1 and later
    // needs 4 more, which are the 1 left there, 2 from D2 and 1 from D3, so the stock used so far
    // has to be known without asking again.
    const std::vector<Linea> lineas = {{7, 0, "3"}, {8, 0, "1"}, {11, 0, "2"}, {7, 0, "1"}, {8, 0, "4"}};
    for (const bool deAntemano : {false, true}) {
        SCOPED_TRACE(deAntemano);
        clsDespachos d;
        // The object takes the session's temporary connection, on which the grid is counted.
        int temporal = 0;
        int lecturasTemporal = 0;
        // Every statement is counted, but SELECTs also on their own, since writing rows to the
        // grid is expected and reading them back is not.
        BaseTemporalGrilla::DeLaSesion()->conexion.setStatementHook([&](const QString &sql) {
            ++temporal;
            if (sql.startsWith(QStringLiteral("SELECT"), Qt::CaseInsensitive)) ++lecturasTemporal;
        });
        d.VaciarCrearGrillaDespachosTemporal();
        // Shows that the hook sits on the connection the object really uses; otherwise a count of
        // 0 reads further down would prove nothing.
        ASSERT_GT(temporal, 0);
        // Done before the main connection gets its hook, so the statements of the read ahead are
        // not held against the lines.
        if (deAntemano) leerDeAntemano(d, lineas);
        int principal = 0;
        conexion->setStatementHook([&principal](const QString &) { ++principal; });
        // Drops whatever emptying the grid may have read; only the lines and the reading back
        // count from here.
        lecturasTemporal = 0;
        for (const Linea &l : lineas) {
            ASSERT_TRUE(asignarLinea(d, l));
            // Asked after each line without using the result, just to show that the question sends
            // no SELECT.
            d.UltimoRenglonGrilla();
        }
        for (std::int32_t contador = 1; contador <= d.UltimoRenglonGrilla(); ++contador)
            ASSERT_TRUE(d.LeerRenglonGrilla(contador, 3).has_value());
        conexion->setStatementHook({});
        // The hook refers to counters local to this pass, so it is removed before they go out of
        // scope.
        BaseTemporalGrilla::DeLaSesion()->conexion.setStatementHook({});
        // The grid's rows are known to the object that wrote them.
        EXPECT_EQ(lecturasTemporal, 0);
        // Without the read ahead the check is a lower bound, not an exact number: 2 for each of
        // the 5 lines and 2 for each of the 3 products, 16 in all. It shows that the 0 of the
        // other way is a real saving.
        if (deAntemano)
            EXPECT_EQ(principal, 0);  // the origin's name came with the dispatches
        else
            EXPECT_GE(principal, 2 * 5 + 2 * 3);  // each line its exits, each product its code and rate...
    }
}

// Each test above runs once per database, and nombreBase gives the run its name. A case that holds
// for one database alone has to check GetParam(), as the rates test does for product 13.
INSTANTIATE_TEST_SUITE_P(Bases, AsignacionLeidaDeAntemano, ::testing::Values(Base::Jet, Base::MySql),
                         consultastest::nombreBase);

}  // namespace
