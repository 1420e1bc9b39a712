/*
 * Runs price updates and the delivery mark on the demo's data with the main window loaded, on both
 * databases. The price classes are not handed the window, yet its status panel 2 is checked after
 * they run. Results are read back by SQL, not from the objects.
 */
#include "mainwindow/VentanaFixture.h"

#include "platform/runtime/Conversions.h"
#include "products/clsListasPrecios.h"
#include "products/clsPreciosVenta.h"

using namespace ventanatest;

namespace {

using PreciosEnLaVentana = VentanaAmbasBases;

// The demo's list of cost plus 35 % of company 1 (list 7) re-priced from the main window's session:
// panel 2 of the window's own status bar shows the progress and gets its text back.
TEST_P(PreciosEnLaVentana, RepricingGivesTheWindowsStatusTextBack) {
    frmMain &v = cargar();
    sesion.EmpresaActual = 1;
    v.SetPanelText(2, "Modulos: DES");
    clsPreciosVenta precios;
    EXPECT_TRUE(precios.ActualizarPreciosDeVenta(1, 0, platform::CCur(QString("2000")), "Yerba", 1, true));
    EXPECT_EQ(v.PanelText(2), "Modulos: DES");
    // The new cost of 2000 plus 35 % gives 2000 × 1.35 = 2700.
    EXPECT_EQ(consultar("SELECT Precio FROM Precios_Venta WHERE IdLista = 7 AND IdProducto = 1").toDouble(),
              2700.0);
    EXPECT_EQ(consultar("SELECT COUNT(*) FROM LogPrecios").toInt(), 1);
    // The demo's linked lists follow a new main-list price: +15 % and + $1.500.
    EXPECT_TRUE(precios.AsignarPrecio(1, 1, 0, platform::CCur(QString("3000")), -1, -1, "M", {}, {}, -1));
    // From the main-list price of 3000, list 5 gets 3000 × 1.15 = 3450 and list 6 gets 3000 + 1500
    // = 4500.
    for (const auto &[lista, precio] : {std::pair{5, 3450.0}, std::pair{6, 4500.0}})
        EXPECT_EQ(
            consultar(QStringLiteral("SELECT Precio FROM Precios_Venta WHERE IdProducto = 1 AND IdLista = %1")
                          .arg(lista))
                .toDouble(),
            precio);
    clsListasPrecios::AbrirProductosDeLaEmpresa();
    EXPECT_TRUE(clsListasPrecios().ActualizarCostosYListasEnlazadas(0, -1));
    // The products opened above are held statically, so they are released here and not left for
    // the next test.
    clsListasPrecios::EstablecerProductosAActualizar(nullptr);
    EXPECT_EQ(v.PanelText(2), "");
}

TEST_P(PreciosEnLaVentana, WindowMarksAnOrderAsDelivered) {
    frmMain &v = cargar();
    // Takes the lowest-numbered order instead of a fixed number, so the test does not depend on
    // how the demo numbers them.
    const int pedido = consultar("SELECT MIN(NroInterno) FROM Presupuestos WHERE Tipo = 13").toInt();
    v.MarcarComoEntregado(13, pedido);
    EXPECT_EQ(
        consultar(QStringLiteral("SELECT Siguiente FROM Presupuestos WHERE NroInterno = %1").arg(pedido))
            .toString(),
        "F");
    // Counts the order's lines whose delivered quantity differs from the ordered one; none may
    // remain.
    EXPECT_EQ(
        consultar(QStringLiteral("SELECT COUNT(*) FROM Presupuestos_Articulos WHERE NroInterno = %1 AND "
                                 "Entregado <> Cantidad")
                      .arg(pedido))
            .toInt(),
        0);
}

INSTANTIATE_TEST_SUITE_P(Bases, PreciosEnLaVentana, ::testing::Values(Base::Jet, Base::MySql),
                         consultastest::nombreBase);

}  // namespace
