// A run the user cancels at a customs dispatch without stock leaves the family database exactly as
// it found it, on SQLite and on the MySQL test server.
#include "CorridaFixture.h"
#include "data/ProtocoloNumeracion.h"
#include "generation/DeshacerCorrida.h"
#include "support/FalloInyectado.h"
#include "support/TablasBase.h"

#include <QFile>
#include <algorithm>
#include <map>
#include <vector>

namespace {

using corridatest::CorridaTest;
namespace MsgAnswer = platform::MsgAnswer;

std::map<QString, QStringList> tablas(platform::db::Connection &conexion) {
    return testsupport::tablasDeLaBase(conexion);
}

class Deshacer : public CorridaTest {
public:
    void SetUp() override {
        CorridaTest::SetUp();
        if (IsSkipped()) return;
        pedido = pedidoDemo(101);
        sesion.ModulosActivos.set(61, true);
        v.chkAfectaStock = true;
        // The pending orders 101, 102 and 103 of the batch, one voucher each; the third meets a
        // dispatch without stock once the other two are written and their orders marked.
        v.optUno = false;
        v.OptVarios = true;
        v.chkUnoDeCada = true;
        v.FiltroSeleccionGlobal = {"0", "01/11/2026", "30/11/2026", "0", "99999999", "", "-1", ""};
        ejecutar("UPDATE Productos SET ManejaDespachos = 'S' WHERE IdProducto = 6");
        // A database this build numbered on before: the run leaves nothing else behind.
        data::ProtocoloNumeracion::Comprobar(*conexion);
        // The shared series counters move too.
        QFile ini(dir.file(QStringLiteral("Vorn.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Opciones]\r\nUtilizarFacturaMultiProposito=S\r\n");
        ini.close();
        // Delivered in part and in a state of their own before the run: the undo gives back both.
        ejecutar(
            "UPDATE Presupuestos_Articulos SET Entregado = 1 WHERE NroInterno IN (SELECT NroInterno FROM "
            "Presupuestos WHERE Tipo = 13 AND Empresa = 1 AND Sucursal = 2 AND Numero > 100)");
        ejecutar(
            "UPDATE Presupuestos SET IdEstado = 3 WHERE Tipo = 13 AND Empresa = 1 AND Sucursal = 2 AND "
            "Numero > 100");
        dialogos.onShown([this](const auto &m) {
            if (m.style == (platform::MsgStyle::RetryCancel | platform::MsgStyle::Question)) {
                dialogos.answer(MsgAnswer::Cancel);
                ++cancelaciones;
            }
        });
    }
    void TearDown() override {
        dialogos.onShown(nullptr);
        CorridaTest::TearDown();
    }
    QStringList base(const QString &sql) { return corridatest::filasTexto(*conexion, sql); }
    // Checks an origin's lines as the snapshot keeps them against the table, each value with its
    // type; the number of lines.
    std::size_t comoEnLaTabla(const DeshacerGeneracion::Previo &previo,
                              const DeshacerGeneracion::OrigenPrevio &o) {
        platform::db::Recordset rs;
        rs.open("SELECT ID, Entregado FROM Presupuestos_Articulos WHERE NroInterno = " +
                    QString::number(o.NroInterno) + " ORDER BY ID",
                *conexion);
        auto lineas = previo.lineas(o);
        std::sort(lineas.begin(), lineas.end(),
                  [](const auto &a, const auto &b) { return a.first < b.first; });
        EXPECT_EQ(long(lineas.size()), rs.recordCount()) << o.NroInterno;
        for (const auto &[id, entregado] : lineas) {
            if (rs.EOF_()) break;
            EXPECT_EQ(id, rs.value("ID").toInt()) << o.NroInterno;
            EXPECT_EQ(entregado.userType(), rs.value("Entregado").userType()) << id;
            EXPECT_EQ(entregado.isNull(), rs.value("Entregado").isNull()) << id;
            EXPECT_EQ(entregado, rs.value("Entregado")) << id;
            rs.moveNext();
        }
        return lineas.size();
    }
    int pedido = 0;
    int cancelaciones = 0;
};

TEST_P(Deshacer, ACancelAtADispatchWithoutStockLeavesEveryTableAsBeforeTheRun) {
    // Cash (cash rows) and current account (its movements).
    for (const int condicion : {0, 2}) {
        SCOPED_TRACE(condicion);
        v.cboMediodePago[0] = condicion;
        const auto antes = tablas(*conexion);
        correr();
        const auto &lista = CorridaGeneracion::NroInternosGenerados();
        // Two vouchers were written and are gone again.
        ASSERT_EQ(lista.size(), 3u) << mostrados().join('\n').toStdString();
        EXPECT_EQ(cancelaciones, condicion == 0 ? 1 : 2);
        EXPECT_EQ(ventana.llamadas.last(), "LimpiarPantalla");
        const auto despues = tablas(*conexion);
        ASSERT_EQ(despues.size(), antes.size());
        for (const auto &[tabla, filas] : antes) EXPECT_EQ(despues.at(tabla), filas) << tabla.toStdString();
    }
}

TEST_P(Deshacer, AFailingStatementUndoesNothingAndIsShown) {
    // The database refuses the undo's delete of a delivery address, which only the undo does.
    testsupport::hacerFallar(*conexion, dir.file("SS.mdb"), "DELETE", "DomiciliosEntrega");
    correr();
    const auto &lista = CorridaGeneracion::NroInternosGenerados();
    ASSERT_EQ(lista.size(), 3u) << mostrados().join('\n').toStdString();
    EXPECT_EQ(dialogos.shown().back().style, platform::MsgStyle::Exclamation);
    // The written vouchers stay whole with the marks of their orders, as the cancel left them.
    for (const auto &[n, lineas] : {std::pair{lista[1], "3"}, std::pair{lista[2], "2"}}) {
        EXPECT_EQ(base("SELECT COUNT(*) FROM Facturas_Articulos WHERE NroInterno = " + QString::number(n)),
                  QStringList{lineas});
        EXPECT_EQ(base("SELECT COUNT(*) FROM Presupuestos WHERE Siguiente = 'F" + QString::number(n) + "'"),
                  QStringList{"1"});
    }
    testsupport::dejarDeFallar(*conexion, dir.file("SS.mdb"));
}

// The state before the run is read a few hundred origins at a time: every origin of a run longer
// than one read comes back once, in the run's order, with its own lines; one that is gone is left
// out.
TEST_P(Deshacer, TheStateBeforeTheRunIsReadForEveryOriginInTheRunsOrder) {
    ejecutar("DELETE FROM Presupuestos_Articulos");
    ejecutar("DELETE FROM Presupuestos");
    conexion->beginTrans();
    std::vector<std::int32_t> origenes;
    for (int n = 1; n <= 1203; ++n) {
        ejecutar(QStringLiteral("INSERT INTO Presupuestos (NroInterno, Empresa, Sucursal, Tipo, Numero, "
                                "IdEstado, Siguiente) VALUES (%1, 1, 2, 13, %1, %2, %3)")
                     .arg(n)
                     .arg(1 + n % 3)
                     .arg(n % 7 == 0 ? QStringLiteral("NULL") : QStringLiteral("'F%1'").arg(n)));
        for (int l = 0; l < n % 3; ++l)
            ejecutar(QStringLiteral("INSERT INTO Presupuestos_Articulos (NroInterno, IdProducto, Cantidad, "
                                    "Entregado) VALUES (%1, 1, 5, %2)")
                         .arg(n)
                         .arg(l + 1));
        origenes.push_back(1204 - n);  // the run's order is not the table's
    }
    conexion->commitTrans();
    origenes.insert(origenes.begin() + 600, 99999);  // an origin that is gone

    const auto previo = DeshacerGeneracion::Leer(*conexion, QStringLiteral("Presupuestos"),
                                                 QStringLiteral("Presupuestos_Articulos"), origenes, {});

    ASSERT_EQ(previo.origenes.size(), 1203u);
    for (std::size_t i = 0; i < previo.origenes.size(); ++i) {
        const auto &o = previo.origenes[i];
        const int n = 1203 - int(i);
        ASSERT_EQ(o.NroInterno, n);
        EXPECT_EQ(previo.IdEstado(o).toInt(), 1 + n % 3) << n;
        EXPECT_EQ(previo.Siguiente(o).isNull(), n % 7 == 0) << n;
        if (n % 7 != 0) {
            EXPECT_EQ(previo.Siguiente(o).toString(), QStringLiteral("F%1").arg(n));
        }
        const auto lineas = previo.lineas(o);
        ASSERT_EQ(lineas.size(), std::size_t(n % 3)) << n;
        std::vector<int> entregados;
        for (const auto &[id, entregado] : lineas) entregados.push_back(entregado.toInt());
        std::sort(entregados.begin(), entregados.end());
        for (std::size_t l = 0; l < entregados.size(); ++l) EXPECT_EQ(entregados[l], int(l) + 1) << n;
    }
    // Each line's value comes back as a read gives it, a Null as Null.
    conexion->execute("UPDATE Presupuestos_Articulos SET Entregado = NULL WHERE NroInterno = 1202");
    const auto otraVez = DeshacerGeneracion::Leer(*conexion, QStringLiteral("Presupuestos"),
                                                  QStringLiteral("Presupuestos_Articulos"), {1202, 1201}, {});
    ASSERT_EQ(otraVez.origenes.size(), 2u);
    for (const auto &o : otraVez.origenes) comoEnLaTabla(otraVez, o);
}

// Lines are kept as stretches of IDs one after the other with one value: a stretch never runs on
// into the next origin's lines, nor over a value of another type or a Null, and an origin in the
// range of the run's numbers that is not the run's is passed over.
TEST_P(Deshacer, TheStateBeforeTheRunKeepsEachOriginsOwnLinesWhereIdsAndValuesRunOn) {
    ejecutar("DELETE FROM Presupuestos_Articulos");
    ejecutar("DELETE FROM Presupuestos");
    for (int n = 10; n <= 14; ++n)
        ejecutar(QStringLiteral("INSERT INTO Presupuestos (NroInterno, Empresa, Sucursal, Tipo, Numero, "
                                "IdEstado, Siguiente) VALUES (%1, 1, 2, 13, %1, 1, %2)")
                     .arg(n)
                     .arg(n == 13 ? QStringLiteral("NULL") : QStringLiteral("''")));
    // In the order inserted, so one after the other by ID.
    const std::vector<std::pair<int, QString>> lineas = {
        {10, "0"},    {10, "0"},    {10, "0"},    {11, "0"},    {11, "0"},   {12, "0"},
        {13, "0"},    {14, "NULL"}, {14, "NULL"}, {14, "2.5"},  {14, "2.5"}, {14, "0"},
        {14, "NULL"}, {13, "0"},    {14, "0"},    {13, "NULL"}, {13, "0"}};
    for (const auto &[n, entregado] : lineas)
        ejecutar(QStringLiteral("INSERT INTO Presupuestos_Articulos (NroInterno, IdProducto, Cantidad, "
                                "Entregado) VALUES (%1, 1, 5, %2)")
                     .arg(n)
                     .arg(entregado));

    const std::vector<std::int32_t> corrida = {14, 10, 11, 13};
    const auto previo = DeshacerGeneracion::Leer(*conexion, QStringLiteral("Presupuestos"),
                                                 QStringLiteral("Presupuestos_Articulos"), corrida, {});

    ASSERT_EQ(previo.origenes.size(), corrida.size());
    std::size_t guardadas = 0;
    for (std::size_t i = 0; i < corrida.size(); ++i) {
        const auto &o = previo.origenes[i];
        ASSERT_EQ(o.NroInterno, corrida[i]);
        EXPECT_EQ(previo.Siguiente(o).isNull(), o.NroInterno == 13) << o.NroInterno;
        EXPECT_EQ(previo.Siguiente(o).toString(), QString()) << o.NroInterno;
        guardadas += comoEnLaTabla(previo, o);
    }
    EXPECT_EQ(guardadas, lineas.size() - 1) << "the line of 12, not the run's, is not kept";
}

INSTANTIATE_TEST_SUITE_P(Bases, Deshacer,
                         ::testing::Values(consultastest::Base::Jet, consultastest::Base::MySql),
                         consultastest::nombreBase);

}  // namespace
