// The dispatches read by one save and taken by the next while nothing changed them (SQLite), and
// read again by every save on MySQL.
#include "DespachosFixture.h"

#include "dispatches/clsDespachosCandidatos.h"
#include "platform/db/Recordset.h"

#include <functional>

using namespace despachostest;
using consultastest::Base;
using platform::db::CursorType;
using platform::db::LockType;

namespace {

// A row that uses up its dispatch and leaves part of the line for the next one; its text has no
// space after the bracket. A line of 5 against D1 with 3 and D2 with 10 gives parcial(1, "3", ...)
// and then ultima(2, "2", ...).
Fila parcial(int despacho, const char *cant, const char *etiqueta) {
    return {despacho, cur(cant), QStringLiteral("Martillo [%1]").arg(QString::fromUtf8(etiqueta))};
}
// A row that completes its line, also when it is the line's sole row. The space after the bracket
// is what tells it from parcial, so it must stay in the expected text.
Fila ultima(int despacho, const char *cant, const char *etiqueta) {
    return {despacho, cur(cant), QStringLiteral("Martillo [%1] ").arg(QString::fromUtf8(etiqueta))};
}

// Saves are made one after another, each with its own clsDespachos, and their reads of the
// dispatches are counted from the SQL text passing through conexion. What is kept between saves
// outlives the object that read it, so a known starting state comes from calling Olvidar or from
// changing the tables.
class CandidatosGuardados : public DespachosTest {
protected:
    void cargar() override {
        DespachosTest::cargar();
        ejecutar(
            {"INSERT INTO Productos (IdProducto, Empresa, Numero, Nombre, ManejaDespachos) VALUES "
             "(8, 1, 'ALI002', 'Alicate', 'S')",
             "INSERT INTO ProductosCombinacionesCabecera (IdProducto, IdCombinacion, IVAVentas) VALUES "
             "(8, 0, '1')",
             "INSERT INTO ProductosCombinacionesCabecera (IdProducto, IdCombinacion, IVAVentas) VALUES "
             "(8, 1, '1')"});
        // The memory is reached through static calls and could carry over from a test that ran
        // earlier in this process, with rows of another database.
        clsDespachosCandidatos::Olvidar();
    }

    // Company 1, branch 1; D1 (the older) with 3 of product 7 and D2 with 10, both of China.
    void reiniciar() {
        // Put back first because two cases of the change table leave the session in branch 2 or in
        // company 2.
        sesion.EmpresaActual = 1;
        sesion.SucursalActual = 1;
        // The memory is not forgotten here: these deletes and inserts are themselves changes it
        // has to notice, so the first save afterwards is expected to read. Productos is left
        // alone, so products 7 and 8 stay.
        ejecutar({"DELETE FROM DespachosSalidas", "DELETE FROM DespachosDetalle",
                  "DELETE FROM DespachosEncabezado", "DELETE FROM xEstados",
                  "INSERT INTO xEstados (Tabla, Estado, Valor) VALUES ('Despachos_Origen', 1, 'China')",
                  "INSERT INTO xEstados (Tabla, Estado, Valor) VALUES ('Despachos_Origen', 2, 'Brasil')"});
        despacho(1, 2, "D1");
        despacho(2, 3, "D2");
        entrada(1, "3", 7, 0, "0", "1");
        entrada(2, "10", 7, 0, "0", "1");
    }

    // What one save did: the rows it left in the grid and the statements it sent through conexion.
    // Statements sent over another connection are not counted.
    struct Grabacion {
        std::vector<Fila> filas;
        int lecturas = 0;    // of the dispatches
        int sentencias = 0;  // all of them
    };
    // One save's allocation as the voucher writer makes it: the lines read at once, then each
    // allocated. Without stock the question is answered Cancel.
    Grabacion grabar(const std::vector<Linea> &lineas = {{7, 0, "5"}}, bool sinStock = false) {
        // Queued before the save, since the question comes up in the middle of an allocation. One
        // answer is queued, so sinStock suits a save of a single line.
        if (sinStock) dialogos.answer(platform::MsgAnswer::Cancel);
        Grabacion g;
        // The hook holds g by reference, so it is taken off before g is returned. A read of the
        // dispatches is recognised by this piece of its SQL: if the text of that join changes,
        // lecturas stays at 0.
        conexion->setStatementHook([&g](const QString &sql) {
            ++g.sentencias;
            if (sql.contains(QStringLiteral("FROM DespachosDetalle d INNER JOIN DespachosEncabezado e")))
                ++g.lecturas;
        });
        {
            clsDespachos d;
            // Emptying the grid first leaves it with the rows of this save alone. An allocation
            // uses stock within the grid, so an identical second save finds the 3 of D1 again.
            d.VaciarCrearGrillaDespachosTemporal();
            leerDeAntemano(d, lineas);
            d.ComenzarCargaGrilla();
            for (const Linea &l : lineas)
                EXPECT_EQ(asignarLinea(d, l, QStringLiteral("Martillo")), !sinStock);
            // Commits the rows allocated since ComenzarCargaGrilla; until then grilla() would not
            // see them.
            d.TerminarCargaGrilla();
        }
        conexion->setStatementHook({});
        // With sinStock, zero answers left means that the question was really asked.
        EXPECT_EQ(dialogos.pendingAnswers(), 0u);
        g.filas = grilla();
        return g;
    }
    // On MySQL each save reads the dispatches, so the expected count of a repeated save is written
    // as sinMemoria() ? 1 : 0.
    bool sinMemoria() const { return GetParam() == Base::MySql; }

    // Another connection to the same database: another copy of the program.
    std::unique_ptr<platform::db::Connection> otraConexion() {
        // It opens the same file or server database, but its writes pass neither through conexion
        // nor through its statement hook.
        auto otra = std::make_unique<platform::db::Connection>();
        otra->open(GetParam() == Base::MySql
                       ? baseMySql->databaseText()
                       : platform::db::jetConnectionText(dir.file(QStringLiteral("SS.mdb"))));
        return otra;
    }
    // A change made through a recordset open on `sql` for editing.
    std::function<void()> porRecordset(const char *sql,
                                       std::function<void(platform::db::Recordset &)> cambio) {
        // Nothing is opened until the returned function runs, because the table of cases is built
        // before reiniciar fills the tables. sql is kept as a bare pointer, so it must be a
        // literal or outlive the function.
        return [this, sql, cambio] {
            platform::db::Recordset rs;
            rs.open(QString::fromUtf8(sql), *conexion, CursorType::Keyset, LockType::Optimistic);
            cambio(rs);
        };
    }
};

TEST_P(CandidatosGuardados, ASecondSaveTakesWhatTheFirstReadAndAllocatesAsAFreshRead) {
    reiniciar();
    // Product 8: combination 0 in D2 with its own origin, combination 1 in D1 without one, and a
    // row of D2 in another branch's dispatch.
    despacho(3, 1, "D3", 1, 2);
    // The NULL origin of combination 1 gives the label D1 alone. The 50 of D3 belong to branch 2;
    // D3 is the oldest dispatch, so they would be taken first if the branch were not checked.
    entrada(2, "4", 8, 0, "0", "2");
    entrada(1, "1", 8, 1, "0", "NULL");
    entrada(3, "50", 8, 0, "0", "1");
    // Product 7 comes twice so that the last line meets what the first one took. The first takes 3
    // from D1 and 2 from D2, which leaves 8 there; D1 is used up, so the last line takes its 4
    // from D2.
    const std::vector<Linea> lineas = {{7, 0, "5"}, {8, 0, "2"}, {8, 1, "1"}, {7, 0, "4"}};
    const Grabacion primera = grabar(lineas);
    const Grabacion segunda = grabar(lineas);
    EXPECT_EQ(primera.filas, (std::vector<Fila>{parcial(1, "3", "China - D1"), ultima(2, "2", "China - D2"),
                                                ultima(2, "2", "Brasil - D2"), ultima(1, "1", "D1"),
                                                ultima(2, "4", "China - D2")}));
    EXPECT_EQ(primera.lecturas, 1);
    EXPECT_EQ(segunda.lecturas, sinMemoria() ? 1 : 0);
    EXPECT_EQ(segunda.filas, primera.filas);
    // The labels came with the dispatches: nothing was read in their place.
    EXPECT_EQ(segunda.sentencias, primera.sentencias - primera.lecturas + segunda.lecturas);

    // Forces a read of the unchanged tables, to show that the kept rows equal what the database
    // gives.
    clsDespachosCandidatos::Olvidar();
    const Grabacion fresca = grabar(lineas);
    EXPECT_EQ(fresca.lecturas, 1);
    EXPECT_EQ(fresca.filas, primera.filas);

    // A line of a product the save did not read ahead takes what was kept too.
    clsDespachos suelta;
    // Neither leerDeAntemano nor ComenzarCargaGrilla is called on this object: product 7 comes
    // from what the save above kept, and its rows are visible to grilla() at once.
    suelta.VaciarCrearGrillaDespachosTemporal();
    int lecturas = 0;
    conexion->setStatementHook([&lecturas](const QString &sql) {
        if (sql.contains(QStringLiteral("FROM DespachosDetalle d INNER JOIN"))) ++lecturas;
    });
    EXPECT_TRUE(asignar(suelta, "5"));
    conexion->setStatementHook({});
    EXPECT_EQ(lecturas, sinMemoria() ? 1 : 0);
    EXPECT_EQ(grilla(), (std::vector<Fila>{parcial(1, "3", "China - D1"), ultima(2, "2", "China - D2")}));
}

// Another copy commits while the save reads the products it does not hold: what it held of the
// others is of before that commit, and all of them are read again as one read gives them.
TEST_P(CandidatosGuardados, AChangeWhileTheMissingProductsAreReadIsSeenForEveryProduct) {
    reiniciar();
    entrada(2, "4", 8, 0, "0", "2");
    EXPECT_EQ(grabar().lecturas, 1);  // product 7 kept
    int lecturas = 0;
    conexion->setStatementHook([this, &lecturas](const QString &sql) {
        // Statements other than dispatch reads leave without being counted. The first read lets
        // the other copy's update through, and later ones stop here, so the change is made once.
        if (!sql.contains(QStringLiteral("FROM DespachosDetalle d INNER JOIN")) || ++lecturas > 1) return;
        otraConexion()->execute(
            QStringLiteral("UPDATE DespachosDetalle SET Cantidad = 8 WHERE IdDespachoEncabezado = 1"));
    });
    clsDespachos d;
    d.VaciarCrearGrillaDespachosTemporal();
    leerDeAntemano(d, {{7, 0, "5"}, {8, 0, "1"}});
    conexion->setStatementHook({});
    EXPECT_TRUE(asignarLinea(d, {7, 0, "5"}, QStringLiteral("Martillo")));
    EXPECT_TRUE(asignarLinea(d, {8, 0, "1"}, QStringLiteral("Martillo")));
    // With the 3 held from before, product 7 would come out as 3 from D1 and 2 from D2. One row of
    // 5 from D1 shows that the other copy's 8 was read.
    EXPECT_EQ(grilla(), (std::vector<Fila>{ultima(1, "5", "China - D1"), ultima(2, "1", "Brasil - D2")}));
}

// The memory holds a bounded number of products: a read of more is not kept, and one that would
// pass the bound empties it first.
TEST_P(CandidatosGuardados, KeepsABoundedNumberOfProducts) {
    if (sinMemoria()) GTEST_SKIP() << "MySQL keeps nothing";
    reiniciar();
    // Reads product 7 and cuantos - 1 others numbered from 1001, which have no entries: a product
    // without dispatches takes a place in the memory too. With cuantos = 3 the products are 7,
    // 1001 and 1002.
    const auto leerProductos = [this](std::int32_t cuantos) {
        std::vector<Linea> lineas = {{7, 0, "1"}};
        for (std::int32_t p = 1; lineas.size() < std::size_t(cuantos); ++p)
            lineas.push_back({1000 + p, 0, "1"});
        clsDespachos d;
        leerDeAntemano(d, lineas);
    };
    struct Caso {
        std::int32_t productos;
        int lecturasDespues;  // of a save of product 7 after them
    };
    const std::int32_t maximo = std::int32_t(clsDespachosCandidatos::MaximoDeProductos);
    // At the bound the whole read is kept and the save of product 7 reads nothing. One product
    // above it nothing is kept, product 7 included, so that save reads once.
    for (const Caso &caso : {Caso{maximo, 0}, Caso{maximo + 1, 1}}) {
        SCOPED_TRACE(caso.productos);
        clsDespachosCandidatos::Olvidar();
        leerProductos(caso.productos);
        EXPECT_EQ(grabar().lecturas, caso.lecturasDespues);
    }
    // Full with product 7 among the rest, one product more empties it.
    clsDespachosCandidatos::Olvidar();
    leerProductos(maximo);
    // Product 8 has no stock here, and quantity 0 lets its save go through without the question
    // while still reading it. That read finds the memory full and empties it, so product 7 must be
    // read again below.
    EXPECT_EQ(grabar({{8, 0, "0"}}).lecturas, 1);
    EXPECT_EQ(grabar().lecturas, 1);
}

TEST_P(CandidatosGuardados, EveryChangeOfTheDispatchesBetweenSavesIsReadByTheNext) {
    // One change, with the state it starts from and the grid the second save must leave. An empty
    // despues also makes the later saves expect the no-stock question, answered Cancel.
    struct Cambio {
        const char *nombre;
        std::function<void()> preparar;  // before the first save
        std::function<void()> cambiar;   // between the two
        std::vector<Fila> despues;       // the second save's rows; none: no stock left
    };
    // The statements are copied: a list's own array ends with the statement that wrote it.
    const auto sentencias = [this](std::initializer_list<const char *> sql) {
        return [this, lista = std::vector<const char *>(sql)] {
            for (const char *s : lista) ejecutar(QString::fromUtf8(s));
        };
    };
    // The line asks for 5. Without D1, D2 gives all of it; without a row for the origin in
    // xEstados, the label is the origin's number, here 1, in place of its name and the dispatch.
    const std::vector<Fila> igual = {parcial(1, "3", "China - D1"), ultima(2, "2", "China - D2")};
    const std::vector<Fila> sinD1 = {ultima(2, "5", "China - D2")};
    const std::vector<Fila> sinNombre = {parcial(1, "3", "1"), ultima(2, "2", "1")};
    // Outside the two rollback cases, the expected rows differ from those of the first save, so
    // stale data would show. An entry of 4 added to D1 makes 3 + 4 = 7, which covers the 5 in one
    // row; D3, dated before D1, makes it 1 + 3 + 1.
    const Cambio cambios[] = {
        {"an entry added", {}, [this] { entrada(1, "4", 7, 0, "0", "1"); }, {ultima(1, "5", "China - D1")}},
        {"an entry changed",
         {},
         sentencias({"UPDATE DespachosDetalle SET Cantidad = 1 WHERE IdDespachoEncabezado = 1"}),
         {parcial(1, "1", "China - D1"), ultima(2, "4", "China - D2")}},
        {"every entry changed",
         {},
         sentencias({"UPDATE DespachosDetalle SET OrigenProducto = 2"}),
         {parcial(1, "3", "Brasil - D1"), ultima(2, "2", "Brasil - D2")}},
        {"an entry deleted",
         {},
         sentencias({"DELETE FROM DespachosDetalle WHERE IdDespachoEncabezado = 1"}),
         sinD1},
        {"every entry deleted", {}, sentencias({"DELETE FROM DespachosDetalle"}), {}},
        {"the same change twice, the statement kept prepared",
         sentencias({"UPDATE DespachosDetalle SET Cantidad = Cantidad + 1 WHERE IdDespachoEncabezado = 1"}),
         sentencias({"UPDATE DespachosDetalle SET Cantidad = Cantidad + 1 WHERE IdDespachoEncabezado = 1"}),
         {ultima(1, "5", "China - D1")}},
        {"a dispatch added to entries that had none",
         [this] { entrada(3, "1", 7, 0, "0", "1"); },
         [this] { despacho(3, 1, "D3"); },
         {parcial(3, "1", "China - D3"), parcial(1, "3", "China - D1"), ultima(2, "1", "China - D2")}},
        {"a dispatch renumbered",
         {},
         sentencias({"UPDATE DespachosEncabezado SET Numero = 'X1' WHERE IdDespacho = 1"}),
         {parcial(1, "3", "China - X1"), ultima(2, "2", "China - D2")}},
        {"a dispatch moved after the other",
         {},
         sentencias({"UPDATE DespachosEncabezado SET Fecha = DateValue('01/12/2026') WHERE IdDespacho = 1"}),
         {ultima(2, "5", "China - D2")}},
        {"every dispatch renumbered",
         {},
         sentencias({"UPDATE DespachosEncabezado SET Numero = 'N'"}),
         {parcial(1, "3", "China - N"), ultima(2, "2", "China - N")}},
        {"a dispatch deleted",
         {},
         sentencias({"DELETE FROM DespachosEncabezado WHERE IdDespacho = 1"}),
         sinD1},
        {"every dispatch deleted", {}, sentencias({"DELETE FROM DespachosEncabezado"}), {}},
        {"an origin named",
         sentencias({"UPDATE DespachosDetalle SET OrigenProducto = 5"}),
         sentencias({"INSERT INTO xEstados (Tabla, Estado, Valor) VALUES ('Despachos_Origen', 5, 'Chile')"}),
         {parcial(1, "3", "Chile - D1"), ultima(2, "2", "Chile - D2")}},
        {"an origin renamed",
         {},
         sentencias({"UPDATE xEstados SET Valor = 'Japon' WHERE Estado = 1"}),
         {parcial(1, "3", "Japon - D1"), ultima(2, "2", "Japon - D2")}},
        {"every origin renamed",
         {},
         sentencias({"UPDATE xEstados SET Valor = 'Otro'"}),
         {parcial(1, "3", "Otro - D1"), ultima(2, "2", "Otro - D2")}},
        {"an origin deleted", {}, sentencias({"DELETE FROM xEstados WHERE Estado = 1"}), sinNombre},
        {"every origin deleted", {}, sentencias({"DELETE FROM xEstados"}), sinNombre},
        {"an entry added by a recordset",
         {},
         porRecordset("SELECT * FROM DespachosDetalle",
                      [](platform::db::Recordset &rs) {
                          // The new row adds 2 to the 3 of D1, and entries of the same dispatch
                          // and origin come out as a single row of 5. The values reach the table
                          // at update.
                          rs.addNew();
                          const std::pair<const char *, int> valores[] = {
                              {"IdDespachoDetalle", 90}, {"IdDespachoEncabezado", 1},
                              {"IdProducto", 7},         {"IdCombinacion", 0},
                              {"Cantidad", 2},           {"OrigenProducto", 1}};
                          for (const auto &[campo, valor] : valores)
                              rs.field(QString::fromLatin1(campo)) = valor;
                          rs.update();
                      }),
         {ultima(1, "5", "China - D1")}},
        {"a dispatch renumbered by a recordset",
         {},
         porRecordset("SELECT * FROM DespachosEncabezado WHERE IdDespacho = 2",
                      [](platform::db::Recordset &rs) {
                          // No addNew here: the field belongs to the row the recordset stands on,
                          // which its WHERE limits to D2.
                          rs.field(QStringLiteral("Numero")) = QStringLiteral("Y2");
                          rs.update();
                      }),
         {parcial(1, "3", "China - D1"), ultima(2, "2", "China - Y2")}},
        {"an origin deleted by a recordset",
         {},
         porRecordset("SELECT * FROM xEstados WHERE Estado = 1",
                      [](platform::db::Recordset &rs) { rs.deleteCurrent(); }),
         sinNombre},
        {"an entry changed by a bound write",
         {},
         [this] {
             // Called on the driver itself, not through Connection::execute or a recordset, so the
             // memory has to notice this route as well. D1 goes from 3 to 6 and covers the line
             // alone.
             conexion->driver().updateRows("DespachosDetalle", {"Cantidad"}, {6}, {"IdDespachoEncabezado"},
                                           {1});
         },
         {ultima(1, "5", "China - D1")}},
        {"a dispatch deleted by a bound write",
         {},
         [this] { conexion->driver().deleteRows("DespachosEncabezado", {"IdDespacho"}, {1}); },
         sinD1},
        {"an origin added by a bound write",
         sentencias({"UPDATE DespachosDetalle SET OrigenProducto = 6"}),
         [this] {
             // Origin 6 is in use before it has a name, so the first save reads labels without one
             // and the second must show the new name.
             conexion->driver().insertRow("xEstados", {"Tabla", "Estado", "Valor"},
                                          {QStringLiteral("Despachos_Origen"), 6, QStringLiteral("Peru")});
         },
         {parcial(1, "3", "Peru - D1"), ultima(2, "2", "Peru - D2")}},
        {"an entry changed by another copy",
         {},
         [this] {
             // conexion sends nothing for this change, so it has to be noticed through the
             // database. D1 goes from 3 to 8 and covers the 5.
             otraConexion()->execute(
                 QStringLiteral("UPDATE DespachosDetalle SET Cantidad = 8 WHERE IdDespachoEncabezado = 1"));
         },
         {ultima(1, "5", "China - D1")}},
        {"a dispatch renumbered by another copy",
         {},
         [this] {
             otraConexion()->execute(
                 QStringLiteral("UPDATE DespachosEncabezado SET Numero = 'Z1' WHERE IdDespacho = 1"));
         },
         {parcial(1, "3", "China - Z1"), ultima(2, "2", "China - D2")}},
        {"an origin renamed by another copy",
         {},
         [this] {
             otraConexion()->execute(QStringLiteral("UPDATE xEstados SET Valor = 'India' WHERE Estado = 1"));
         },
         {parcial(1, "3", "India - D1"), ultima(2, "2", "India - D2")}},
        // A save inside the transaction reads (and may keep) what the rollback then takes back.
        {"a change rolled back",
         {},
         [this] {
             conexion->beginTrans();
             ejecutar(QStringLiteral("DELETE FROM DespachosDetalle WHERE IdDespachoEncabezado = 1"));
             // Inside the transaction D1 has no entry. If these rows were still used after the
             // rollback, the second save would give 5 from D2 instead of 3 and 2.
             EXPECT_EQ(grabar().filas, (std::vector<Fila>{ultima(2, "5", "China - D2")}));
             conexion->rollbackTrans();
         },
         igual},
        {"a change of a nested transaction rolled back",
         {},
         [this] {
             conexion->beginTrans();
             // The server nests no transaction: a second begin would commit the first by itself, so
             // it is refused and the first stays open.
             const bool anidada = GetParam() != Base::MySql;
             if (anidada)
                 conexion->beginTrans();
             else
                 EXPECT_THROW(conexion->beginTrans(), platform::VbError);
             ejecutar(QStringLiteral("UPDATE xEstados SET Valor = 'Corea' WHERE Estado = 1"));
             EXPECT_EQ(grabar().filas,
                       (std::vector<Fila>{parcial(1, "3", "Corea - D1"), ultima(2, "2", "Corea - D2")}));
             // On SQLite this undoes the inner transaction and the outer one is committed below
             // with nothing changed; on MySQL it ends the single open one.
             conexion->rollbackTrans();
             if (anidada) conexion->commitTrans();
         },
         igual},
        {"another branch",
         [this] {
             // Added before the first save, which leaves it out as belonging to branch 2. Between
             // the saves no table changes, just the session, so what was read for one branch must
             // not serve another.
             despacho(4, 1, "S2", 1, 2);
             entrada(4, "9", 7, 0, "0", "2");
         },
         [this] { sesion.SucursalActual = 2; },
         {ultima(4, "5", "Brasil - S2")}},
        {"another company",
         [this] {
             // E2 is in branch 1 like D1 and D2, so the company alone tells them apart.
             despacho(5, 1, "E2", 2, 1);
             entrada(5, "9", 7, 0, "0", "2");
         },
         [this] { sesion.EmpresaActual = 2; },
         {ultima(5, "5", "Brasil - E2")}},
    };
    for (const Cambio &c : cambios) {
        SCOPED_TRACE(c.nombre);
        reiniciar();
        if (c.preparar) c.preparar();
        // The previous case ended with its product kept, but reiniciar has changed the tables
        // since, so this save reads.
        EXPECT_EQ(grabar().lecturas, 1);
        c.cambiar();
        const Grabacion segunda = grabar({{7, 0, "5"}}, c.despues.empty());
        EXPECT_EQ(segunda.lecturas, 1);
        EXPECT_EQ(segunda.filas, c.despues);
        // Nothing changed before this third save: on SQLite it must take what the second one read,
        // which shows that a change does not switch the memory off for good.
        EXPECT_EQ(grabar({{7, 0, "5"}}, c.despues.empty()).lecturas, sinMemoria() ? 1 : 0);
        // Without this the last save could be answered from memory, and despues would not be
        // checked against the tables themselves.
        clsDespachosCandidatos::Olvidar();
        EXPECT_EQ(grabar({{7, 0, "5"}}, c.despues.empty()).filas, c.despues) << "a fresh read";
    }
}

INSTANTIATE_TEST_SUITE_P(Bases, CandidatosGuardados, ::testing::Values(Base::Jet, Base::MySql),
                         consultastest::nombreBase);

}  // namespace
