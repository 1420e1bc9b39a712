// The origin lines the run reads and loads into Tramelo: by number or by batch, in a fixed order,
// with their defaults, on SQLite and on the MySQL test server.
#include "CorridaFixture.h"
#include "demo/DemoRows.h"
#include "generation/CargaTramelo.h"
#include "generation/GruposTramelo.h"
#include "generation/SeleccionOrigen.h"
#include "generation/TablasTrabajo.h"
#include "platform/db/Connection.h"
#include "platform/db/ErrorCodes.h"
#include "platform/db/ForwardQuery.h"

namespace {

using corridatest::CorridaTest;

class Carga : public CorridaTest {
protected:
    void SetUp() override {
        CorridaTest::SetUp();
        if (IsSkipped()) return;
        // Inserted first, so that its lines come before those of 9001 in the table.
        pedido(9002, 556);
        linea(9002, 4, 100, QVariant(), "Agua", 5000);
        pedido(9001, 555);
        idHarina = linea(9001, 2, 500, demo::importe(200), "Harina 'especial'", 10000);
        idYerba = linea(9001, 1, 250, QVariant(), QVariant(), QVariant());
        v.chkRevisarArt = true;
        respuestaRevision = RevisionGeneracion::Cancelar;  // the run stops right after the loading
    }

    void pedido(int nroInterno, int numero) {
        demo::insertar(*conexion, "Presupuestos",
                       {{"NroInterno", nroInterno},
                        {"Empresa", 1},
                        {"Sucursal", 2},
                        {"Tipo", 13},
                        {"Letra", "X"},
                        {"Boca", 3},
                        {"Numero", numero},
                        {"Fecha", QDateTime(QDate(2026, 11, 29), QTime())},
                        {"IdCliente", 1},
                        {"IdVendedor", QVariant()},
                        {"IdLista", 1},
                        {"IVA_Tipo", 0},
                        {"DescuentoTotal", "10+5"},
                        {"Anulada", "N"}});
    }
    int linea(int nroInterno, int producto, qint64 cantidad, const QVariant &entregado,
              const QVariant &detalle, const QVariant &precio) {
        demo::insertar(*conexion, "Presupuestos_Articulos",
                       {{"NroInterno", nroInterno},
                        {"IdProducto", producto},
                        {"IdCombinacion", 0},
                        {"Cantidad", demo::importe(cantidad)},
                        {"Entregado", entregado},
                        {"Detalle", detalle},
                        {"PRECIO", precio.isNull() ? QVariant() : demo::importe(precio.toLongLong())},
                        {"Alic_IVA", demo::importe(2100)}});
        return consultar("SELECT MAX(Id) FROM Presupuestos_Articulos").toInt();
    }
    QStringList tramelo() {
        return enTrabajo(
            "SELECT Numero, Tipo, Boca, Letra, idVendedor, CantidadTotal, Precio, Alic_Iva, NroInterno, "
            "idCliente, "
            "Descuento, DescuentoTexto, Comision, CodProdPrincipal, DescuentoTotal, DescuentoPorc, id2, "
            "Detalle, "
            "PresupuestoConIva FROM Tramelo ORDER BY Id");
    }
    void lote(const QString &campo, const QString &valor) {
        v.optUno = false;
        v.OptVarios = true;
        v.FiltroSeleccionGlobal = {"1", "01/11/2026", "30/11/2026", "555", "556", "", campo, valor};
    }

    // An origin whose lines group by the first 6 characters of their codes and their ending.
    void agrupable() {
        for (const auto &[id, codigo] : {std::pair{9101, "TOR00012345"}, std::pair{9102, "TOR00099345"}})
            demo::insertar(*conexion, "Productos", {{"IdProducto", id}, {"Empresa", 1}, {"Numero", codigo}});
        pedido(9003, 557);
        linea(9003, 9101, 300, QVariant(), "uno", 1000);
        linea(9003, 9102, 200, demo::importe(100), "dos", 1000);
        linea(9003, 1, 100, QVariant(), "yerba", 1000);
        v.ibxNroComprobanteTag = "9003";
        v.ibxAgruparLenCod = "6";
    }

    int idHarina = 0;
    int idYerba = 0;
};

TEST_P(Carga, OneOriginByNumberWithItsRemainingQuantitiesAndDefaults) {
    v.ibxNroComprobanteTag = "9001";
    correr();
    const QString h = QString::number(idHarina), y = QString::number(idYerba);
    EXPECT_EQ(tramelo(),
              QStringList({"555|13|3|X|-1|3|100|21|9001|1|0||0|ALM002|14.5|0|" + h + "|Harina _especial_|N",
                           "555|13|3|X|-1|2.5|0|21|9001|1|0||0|ALM001|14.5|0|" + y + "||N"}));
    EXPECT_TRUE(barra.contains("1:Código: ALM002"));
    EXPECT_TRUE(barra.contains("1:Código: ALM001"));
    EXPECT_EQ(ventana.itemsPorComprobante, "-1");
}

// Every value the run reads back keeps its stored type: whole numbers, amounts to four decimals,
// texts with quotes, and the defaults of Null fields.
TEST_P(Carga, EachColumnKeepsItsStoredTypeAndValue) {
    demo::insertar(*conexion, "Presupuestos_Articulos",
                   {{"NroInterno", 9001},
                    {"IdProducto", 3},
                    {"IdCombinacion", 0},
                    {"Cantidad", 1.2345},
                    {"Entregado", 0.0001},
                    {"Detalle", "O'Brien \"x\" ''"},
                    {"PRECIO", 12.3456},
                    {"Alic_IVA", 10.5}});
    v.ibxNroComprobanteTag = "9001";
    correr();
    QStringList columnas;
    // Every column the loading writes but the origin line's Id, which the fixture does not fix.
    QStringList nombres = CargaTramelo::Columnas(false);
    nombres.removeOne("id2");
    for (const QString &c : nombres << "ultimoscaracteres")
        columnas << QStringLiteral("typeof(%1) || ':' || quote(%1)").arg(c);
    const QStringList filas = enTrabajo("SELECT " + columnas.join(", ") + " FROM Tramelo ORDER BY Id");
    EXPECT_EQ(
        filas,
        QStringList(
            {// clang-format off
        R"(integer:555|integer:13|integer:3|text:'X'|integer:1|integer:0|integer:2|integer:0|integer:-1|integer:3|integer:100|integer:21|integer:9001|integer:1|integer:0|text:''|text:'ALM002'|integer:0|real:14.5|text:'Harina _especial_'|text:'N'|null:NULL)",
        R"(integer:555|integer:13|integer:3|text:'X'|integer:1|integer:0|integer:1|integer:0|integer:-1|real:2.5|integer:0|integer:21|integer:9001|integer:1|integer:0|text:''|text:'ALM001'|integer:0|real:14.5|text:''|text:'N'|null:NULL)",
        R"(integer:555|integer:13|integer:3|text:'X'|integer:1|integer:0|integer:3|integer:0|integer:-1|real:1.2344|real:12.3456|real:10.5|integer:9001|integer:1|integer:0|text:''|text:'ALM003'|integer:0|real:14.5|text:'O_Brien "x" __'|text:'N'|null:NULL)"}))
             // clang-format on
        << filas.join('\n').toStdString();
}

// On the server the plain item query reads its quantity with the server's own functions and its
// headers first: every column of every line reads the same value, of the same type and in the same
// order, as through the Jet text and its stored IIF, for one origin and for a batch. Amounts a
// double holds only nearly, negative ones and the largest are among them.
TEST_P(Carga, OnTheServerTheItemQueryReadsWhatItsJetTextReads) {
    if (GetParam() == consultastest::Base::Jet) GTEST_SKIP() << "la consulta de Jet es la misma";
    const char *montos[][2] = {{"0.3", "0.1"},
                               {"0.1", "0.2"},
                               {"1.2345", "0.0001"},
                               {"7", "NULL"},
                               {"NULL", "5"},
                               {"5", "7.5"},
                               {"-0.0001", "-123.4567"},
                               {"999999999999999.9999", "-999999999999999.9999"},
                               {"922337203685477.5807", "0.0003"},
                               {"9007199254740.9931", "900719925474.0993"}};
    int origen = 9002;
    for (const auto &[cantidad, entregado] : montos) {
        origen = origen == 9001 ? 9002 : 9001;
        const int id = linea(origen, 3, 0, QVariant(), "monto", 100);
        conexion->execute(QStringLiteral("UPDATE Presupuestos_Articulos SET Cantidad = %1, Entregado = %2 "
                                         "WHERE Id = %3")
                              .arg(cantidad, entregado)
                              .arg(id));
    }
    SeleccionOrigen::Entrada uno;
    uno.optUno = true;
    uno.nroInterno = "9001";
    uno.tablaOrigen = "Presupuestos pre";
    uno.tablaOrigenArticulos = "Presupuestos_Articulos pa";
    SeleccionOrigen::Entrada lote = uno;
    lote.optUno = false;
    lote.filtro = {"1", "01/11/2026", "30/11/2026", "555", "556", "", "-1", ""};
    lote.tipo = 13;
    lote.empresa = 1;
    lote.sucursal = 2;
    for (const auto &[entrada, filas] : {std::pair{uno, 7}, std::pair{lote, 13}}) {
        SCOPED_TRACE(entrada.optUno ? "uno" : "lote");
        const QString condicion = SeleccionOrigen::Seleccionar(*conexion, entrada).CondicionOrigen;
        // Each line as its columns' names, types and values, a double to all its digits.
        const auto leer = [&](platform::db::Dialect dialecto) {
            platform::db::ForwardQuery items(
                *conexion, SeleccionOrigen::ConsultaItems(entrada, condicion, 0, 2, dialecto));
            QStringList leidas;
            while (items.next()) {
                QStringList fila;
                for (int c = 0; c < int(items.columns().size()); ++c) {
                    const QVariant valor = items.value(c);
                    fila << items.columns()[size_t(c)].name + ':' + valor.metaType().name() + ':' +
                                (valor.typeId() == QMetaType::Double
                                     ? QString::number(valor.toDouble(), 'g', 17)
                                     : valor.toString());
                }
                leidas << fila.join('|');
            }
            return leidas;
        };
        const QStringList jet = leer(platform::db::Dialect::Jet);
        ASSERT_EQ(jet.size(), filas);
        ASSERT_TRUE(jet[2].contains("CantidadTotal:double:0.19999999999999998")) << jet[2].toStdString();
        EXPECT_EQ(leer(platform::db::Dialect::MySql), jet);
    }
}

TEST_P(Carga, ABatchIsReadInOriginThenLineOrder) {
    lote("-1", "");
    correr();
    const QStringList filas = enTrabajo("SELECT NroInterno, CodProdPrincipal FROM Tramelo ORDER BY Id");
    EXPECT_EQ(filas, QStringList({"9001|ALM002", "9001|ALM001", "9002|BEB001"}));
}

// An origin's seller goes in as its number; an origin without one, as -1.
TEST_P(Carga, TheSellerOfEachOriginAsItsNumber) {
    conexion->execute(QStringLiteral("UPDATE Presupuestos SET IdVendedor = 7 WHERE NroInterno = 9002"));
    lote("-1", "");
    correr();
    EXPECT_EQ(
        enTrabajo("SELECT NroInterno, typeof(idVendedor) || ':' || idVendedor FROM Tramelo ORDER BY Id"),
        QStringList({"9001|integer:-1", "9001|integer:-1", "9002|integer:7"}));
}

// Each origin's header discount, as the one percentage, on every line of that origin alone: the
// next origin's chain, or its Null, is worked out again.
TEST_P(Carga, EachOriginsLinesCarryItsOwnHeaderDiscount) {
    conexion->execute(
        QStringLiteral("UPDATE Presupuestos SET DescuentoTotal = Null WHERE NroInterno = 9002"));
    pedido(9003, 557);
    linea(9003, 3, 100, QVariant(), QVariant(), 1000);
    conexion->execute(
        QStringLiteral("UPDATE Presupuestos SET DescuentoTotal = '20' WHERE NroInterno = 9003"));
    v.FiltroSeleccionGlobal = {"1", "01/11/2026", "30/11/2026", "555", "557", "", "-1", ""};
    v.optUno = false;
    v.OptVarios = true;
    correr();
    EXPECT_EQ(enTrabajo("SELECT NroInterno, typeof(DescuentoTotal) || ':' || DescuentoTotal FROM Tramelo "
                        "ORDER BY Id"),
              QStringList({"9001|real:14.5", "9001|real:14.5", "9002|integer:0", "9003|integer:20"}));
}

TEST_P(Carga, TheAdditionalFieldRestrictsTheLinesToo) {
    demo::insertar(
        *conexion, "ComodinesValores",
        {{"IdComodin", 1}, {"Tabla", "COMPROBANTES"}, {"IdCampo", 9002}, {"IdCampo2", 0}, {"Valor", "V'1"}});
    lote("1", "V'1");
    correr();
    EXPECT_EQ(enTrabajo("SELECT NroInterno, CodProdPrincipal FROM Tramelo ORDER BY Id"),
              QStringList{"9002|BEB001"});
}

TEST_P(Carga, ALineThatCannotBeLoadedStopsTheLoadingAndLeavesNoRow) {
    // The second line of the order cannot go in (one row per number): the first is undone too.
    platform::db::Connection trabajo;
    trabajo.open(schema::jetConnectionText(sesion.RutaBaseTemporal));
    TablasTrabajo::Preparar(trabajo, false);
    trabajo.execute("CREATE UNIQUE INDEX UnoPorNumero ON Tramelo (Numero)");
    SeleccionOrigen::Entrada entrada;
    entrada.optUno = true;
    entrada.nroInterno = "9001";
    entrada.tablaOrigen = "Presupuestos pre";
    entrada.tablaOrigenArticulos = "Presupuestos_Articulos pa";
    const auto seleccion = SeleccionOrigen::Seleccionar(*conexion, entrada);
    platform::db::Recordset items;
    items.open(SeleccionOrigen::ConsultaItems(entrada, seleccion.CondicionOrigen, 0, 2), *conexion);
    try {
        CargaTramelo::Cargar(trabajo, items, false);
        ADD_FAILURE() << "se esperaba un error";
    } catch (const platform::VbError &error) {
        EXPECT_TRUE(error.description().startsWith(
            "No se pudo cargar la línea del producto ALM001 del comprobante de "
            "origen: "))
            << error.description().toStdString();
    }
    platform::db::Recordset rs;
    rs.open("SELECT COUNT(*) FROM Tramelo", trabajo);
    EXPECT_EQ(rs.field(0).value().toInt(), 0);
}

// The lines are written as they are read: a read that fails after some of them undoes the loading
// as a line that cannot go in does, and tells the read's own cause.
TEST_P(Carga, AReadThatFailsOnTheWayUndoesTheLoadingAndLeavesNoRow) {
    if (GetParam() == consultastest::Base::MySql)
        GTEST_SKIP() << "el cliente del servidor lee todo el resultado antes de la primera fila";
    platform::db::Connection trabajo;
    trabajo.open(schema::jetConnectionText(sesion.RutaBaseTemporal));
    TablasTrabajo::Preparar(trabajo, false);
    // Yerba's line has no price: its Id cannot be read, after every line before it was. Read in
    // the table's order, with nothing to sort, the rows come as they are read.
    platform::db::ForwardQuery items(
        *conexion,
        "SELECT 'N' AS presupuestoconiva, '' AS DescuentoTexto, '' AS Detalle, 13 AS Tipo, 1 AS Boca, "
        "0 AS DescuentoPorc, '0' AS descuentototal, 1 AS numero, 'X' AS letra, 1 AS IdLista, 0 AS IVA_Tipo, "
        "pa.IdProducto AS idproducto, 0 AS Comision, 1 AS idvendedor, 1 AS CantidadTotal, 1 AS Precio, "
        "21 AS Alic_Iva, pa.NroInterno AS nrointerno, 1 AS idcliente, 0 AS descuento, "
        "CLng(IIF(pa.NroInterno = 9001, pa.PRECIO, 0)) AS id, 'C' AS CodProdPrincipal "
        "FROM Presupuestos_Articulos pa");
    const int antes =
        consultar("SELECT COUNT(*) FROM Presupuestos_Articulos WHERE Id < " + QString::number(idYerba))
            .toInt();
    ASSERT_GT(antes, 1);
    try {
        CargaTramelo::Cargar(trabajo, items, false);
        ADD_FAILURE() << "se esperaba un error";
    } catch (const CargaTramelo::LecturaFallida &error) {
        EXPECT_EQ(error.description(), "Uso no válido de Null");
    }
    EXPECT_EQ(items.rowsRead(), antes);
    EXPECT_FALSE(trabajo.inTransaction());
    platform::db::Recordset rs;
    rs.open("SELECT COUNT(*) FROM Tramelo", trabajo);
    EXPECT_EQ(rs.field(0).value().toInt(), 0);
}

// A batch of more origins than one statement reads: origins numbered out of step with their
// vouchers' numbers, lines inserted across origins, one origin with many lines at a slice's edge.
class CargaPorTramos : public Carga {
protected:
    static constexpr int Origenes = 1203;
    static int nroInterno(int i) { return 60000 - 3 * i; }

    void SetUp() override {
        Carga::SetUp();
        if (IsSkipped()) return;
        conexion->beginTrans();
        for (int i = 0; i < Origenes; ++i)
            ejecutar(
                QStringLiteral("INSERT INTO Presupuestos (NroInterno, Empresa, Sucursal, Tipo, Letra, Boca, "
                               "Numero, Fecha, IdCliente, IdLista, IVA_Tipo, DescuentoTotal, Anulada, "
                               "Siguiente) VALUES (%1, 1, 2, 13, 'X', 3, %2, DATEVALUE('29/11/2026'), 1, 1, "
                               "0, '%3', 'N', '')")
                    .arg(nroInterno(i))
                    .arg(1000 + i)
                    .arg(i % 2 == 0 ? QStringLiteral("10+5") : QStringLiteral("3")));
        // The origin that closes the first slice (the 500th number from the lowest) has many lines.
        const int enElBorde = Origenes - 500;
        for (int vuelta = 0; vuelta < 12; ++vuelta)
            for (int i = 0; i < Origenes; ++i)
                if (vuelta < 1 + i % 3 || i == enElBorde)
                    ejecutar(
                        QStringLiteral("INSERT INTO Presupuestos_Articulos (NroInterno, IdProducto, "
                                       "IdCombinacion, Cantidad, Entregado, PRECIO, Alic_IVA) VALUES (%1, "
                                       "%2, 0, %3, %4, 100, 21)")
                            .arg(nroInterno(i))
                            .arg(1 + (i + vuelta) % 6)
                            .arg(2 + vuelta)
                            .arg(vuelta == 0 ? QStringLiteral("NULL") : QStringLiteral("1")));
        conexion->commitTrans();
        v.optUno = false;
        v.OptVarios = true;
        v.FiltroSeleccionGlobal = {"1", "01/11/2026", "30/11/2026", "1000", "9999", "", "-1", ""};
    }

    // The item query's statements the run sends.
    void contarConsultas() {
        conexion->setStatementHook([this](const QString &sql) {
            if (sql.contains(QStringLiteral("as CodProdPrincipal"))) consultas << sql;
        });
    }
    void TearDown() override {
        if (conexion) conexion->setStatementHook(nullptr);
        Carga::TearDown();
    }

    QStringList consultas;
};

// Read a slice at a time, the lines load exactly as one statement over the whole batch loads them.
TEST_P(CargaPorTramos, ABatchReadInSlicesLoadsTheRowsOneStatementLoads) {
    contarConsultas();
    correr();
    conexion->setStatementHook(nullptr);
    EXPECT_EQ(consultas.size(), 3) << "1,203 origins, 500 a statement";
    const QString columnas = QStringLiteral(
        "SELECT Numero, Tipo, Boca, Letra, idLista, IVA_Tipo, IdProducto, Comision, idVendedor, "
        "CantidadTotal, "
        "Precio, Alic_Iva, NroInterno, idCliente, Descuento, DescuentoTexto, CodProdPrincipal, "
        "DescuentoPorc, "
        "DescuentoTotal, Detalle, id2, PresupuestoConIva FROM Tramelo ORDER BY Id");
    const QStringList porTramos = enTrabajo(columnas);

    platform::db::Connection enteros;
    schema::createTemporalTemplate(dir.file("Entera.mdb"));
    enteros.open(schema::jetConnectionText(dir.file("Entera.mdb")));
    TablasTrabajo::Preparar(enteros, false);
    SeleccionOrigen::Entrada entrada;
    entrada.filtro = {"1", "01/11/2026", "30/11/2026", "1000", "9999", "", "-1", ""};
    entrada.tipo = 13;
    entrada.empresa = 1;
    entrada.sucursal = 2;
    entrada.tablaOrigen = "Presupuestos pre";
    entrada.tablaOrigenArticulos = "Presupuestos_Articulos pa";
    const auto seleccion = SeleccionOrigen::Seleccionar(*conexion, entrada);
    ASSERT_EQ(seleccion.NroInternosOrigen.size(), std::size_t(Origenes));
    platform::db::ForwardQuery items(
        *conexion, SeleccionOrigen::ConsultaItems(entrada, seleccion.CondicionOrigen, 0, 2));
    const int cargadas = CargaTramelo::Cargar(enteros, items, false);
    EXPECT_EQ(cargadas,
              consultar("SELECT COUNT(*) FROM Presupuestos_Articulos WHERE NroInterno > 50000").toInt());
    EXPECT_EQ(porTramos.size(), cargadas);
    const QStringList deUna = corridatest::filasTexto(enteros, columnas);
    ASSERT_EQ(porTramos.size(), deUna.size());
    for (qsizetype i = 0; i < deUna.size(); ++i) ASSERT_EQ(porTramos[i], deUna[i]) << "fila " << i;
}

// A slice that cannot be read after others were loaded undoes the whole loading, as a read that
// fails at once: nothing pending, and nothing written.
TEST_P(CargaPorTramos, ASliceThatFailsAfterOthersLeavesNothingLoaded) {
    v.chkRevisarArt = false;
    conexion->setStatementHook([this](const QString &sql) {
        if (!sql.contains(QStringLiteral("as CodProdPrincipal"))) return;
        consultas << sql;
        if (consultas.size() == 3)
            throw platform::VbError(platform::db::ErrorCode::ProviderFailure,
                                    QStringLiteral("Se perdió la conexión con la base de datos."));
    });
    const QString facturas = consultar("SELECT COUNT(*) FROM Facturas").toString();
    correr();
    conexion->setStatementHook(nullptr);
    EXPECT_EQ(consultas.size(), 3);
    EXPECT_EQ(enTrabajo("SELECT COUNT(*) FROM Tramelo"), QStringList{"0"});
    EXPECT_EQ(dialogos.texts(), QStringList{CorridaGeneracion::MensajeSinPendientes});
    EXPECT_EQ(consultar("SELECT COUNT(*) FROM Facturas").toString(), facturas);
}

INSTANTIATE_TEST_SUITE_P(Bases, CargaPorTramos,
                         ::testing::Values(consultastest::Base::Jet, consultastest::Base::MySql),
                         consultastest::nombreBase);

TEST_P(Carga, EachGroupIsReadThroughAnIndexOnItsNumberInTheOrderOfItsRows) {
    platform::db::Connection trabajo;
    trabajo.open(schema::jetConnectionText(sesion.RutaBaseTemporal));
    // The second time over the tables the first left behind.
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        TablasTrabajo::Preparar(trabajo, false);
        platform::db::Recordset plan;
        plan.open("EXPLAIN QUERY PLAN " + GruposTramelo::ConsultaGrupo(7), trabajo);
        QStringList pasos;
        for (; !plan.EOF_(); plan.moveNext()) pasos << plan.field(3).value().toString();
        // One search of the index, no scan and no sorting of its own.
        EXPECT_EQ(pasos, QStringList{"SEARCH Tramelo USING INDEX Tramelo_PorNumero (Numero=?)"});
    }
}

TEST_P(Carga, GroupedByTheCodesPrefixAndEnding) {
    if (GetParam() == consultastest::Base::Jet) GTEST_SKIP() << "agrupar por codigo es solo de MySQL";
    agrupable();
    correr();
    EXPECT_EQ(
        enTrabajo(
            "SELECT CodProdPrincipal, CantidadTotal, Tipo, Boca FROM Tramelo ORDER BY CodProdPrincipal"),
        QStringList({"ALM00100|1|<null>|<null>", "TOR00000345|5|<null>|<null>"}));
}

// Without a review the run checks the generic products over the codes it loaded, not over a read
// of Tramelo: the message names the first code in the table's order that has no product.
TEST_P(Carga, AMissingGenericProductOfTheLoadedCodesStopsTheRun) {
    if (GetParam() == consultastest::Base::Jet) GTEST_SKIP() << "agrupar por codigo es solo de MySQL";
    agrupable();
    v.chkRevisarArt = false;
    correr();
    QString primero;
    for (const QString &codigo : enTrabajo("SELECT CodProdPrincipal FROM Tramelo ORDER BY Id"))
        if (primero.isEmpty() && consultar("SELECT COUNT(*) FROM Productos WHERE Numero = '" + codigo +
                                           "' AND Empresa = " + QString::number(v.cboEmpresa))
                                         .toInt() == 0)
            primero = codigo;
    ASSERT_FALSE(primero.isEmpty());
    EXPECT_EQ(mostrados(), QStringList{"64||No se encuentra el producto generico " + primero +
                                       " y es necesario para generar el comprobante. Carguelo y vuelva a "
                                       "intentar."});
}

INSTANTIATE_TEST_SUITE_P(Bases, Carga,
                         ::testing::Values(consultastest::Base::Jet, consultastest::Base::MySql),
                         consultastest::nombreBase);

}  // namespace
