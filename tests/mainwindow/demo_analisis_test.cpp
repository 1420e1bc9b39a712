#include "TrameloFixture.h"

#include "demo/DemoData.h"
#include "mainwindow/AnalisisFacturacion.h"

#include <gtest/gtest.h>

namespace {

using tramelotest::TrameloTest;

// The pending orders of Casa Central in November, analysed against the month's purchases and sales:
// those of the analysis and the demo's other invoices of the month.
TEST_F(TrameloTest, TheDemosMonthGivesTheQuantitiesToInvoice) {
    demo::cargarDatosFamilia(*conexion);
    const struct {
        int producto;
        const char *codigo;
        qint64 centesimos;
    } pendientes[] = {{1, "ALM001", 1000}, {2, "ALM002", 2400}, {4, "BEB001", 1200}, {3, "ALM003", 600},
                      {5, "BEB002", 200},  {6, "LIB001", 300},  {2, "ALM002", 1000}};
    for (const auto &p : pendientes) fila(p.producto, p.codigo, "", p.centesimos);
    ASSERT_TRUE(AnalisisFacturacion::AnalizarFacturacion(*trabajo, "01/11/2026", "30/11/2026"));
    trabajo->execute("ALTER TABLE Tramelo ADD COLUMN Selec TEXT(1)");
    trabajo->execute("ALTER TABLE Tramelo ADD COLUMN Importe CURRENCY");
    ASSERT_TRUE(AnalisisFacturacion::AgregarRubros(*trabajo));
    EXPECT_EQ(filas("SELECT CodProdPrincipal, CantidadTotal, ComprasA, VentasA, VentasX, ComprasX, Rubro "
                    "FROM Tramelo ORDER BY CodProdPrincipal"),
              QStringList({"ALM001|7|40|33|10|20|Almacén", "ALM002|10|60|50|20|0|Almacén",
                           "ALM003|-12|0|12|0|12|Almacén", "BEB001|0|42|36|0|0|Bebidas",
                           "BEB002|10|24|12|10|0|Bebidas"}));
}

}  // namespace
