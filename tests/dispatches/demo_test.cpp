/*
 * Checks against the demo database that one order line is split over two dispatches, the older one
 * first. The test points the global session at a fresh main database and a temporary one, then has
 * clsDespachos empty the grid, allocate product 7 and give back the rows it wrote. The session is
 * filled before the object is made, because the object is handed no connection of its own. No
 * dialog may appear along the way.
 */
#include "data/SchemaInstaller.h"
#include "dispatches/clsDespachos.h"
#include "platform/dialogs/ScriptedDialogService.h"
#include "platform/runtime/Conversions.h"
#include "session/EstadoSesion.h"
#include "support/FamilyDatabase.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using platform::Currency;

// The demo's pending order 101 of Mendoza Centro asks for 4 hammers: 3 are left in the older
// dispatch, the fourth comes from the newer one.
TEST(DemoDespachos, PendingOrderTakesTheOlderDispatchFirst) {
    testsupport::TempDir dir;
    std::shared_ptr<platform::db::Connection> base =
        testsupport::createFamilyDatabase(dir.file("SS.mdb"), true);
    ASSERT_TRUE(base);
    mMainTramvale::ReiniciarSesion();
    mMainTramvale::EstadoSesion &sesion = mMainTramvale::Sesion();
    sesion.ConexionPrincipal = base;
    sesion.EmpresaActual = 4;
    sesion.SucursalActual = 5;
    sesion.RutaBaseTemporal = dir.file("Temporal.mdb");
    schema::createTemporalTemplate(sesion.RutaBaseTemporal);
    platform::ScriptedDialogService dialogos;
    {
        // The inner block destroys despachos before the session it works on is reset.
        clsDespachos despachos;
        ASSERT_TRUE(despachos.ProductoManejaDespachos(7));
        EXPECT_FALSE(despachos.ProductoManejaDespachos(8));
        EXPECT_EQ(despachos.StockProducto(7, 0), Currency(23));
        despachos.VaciarCrearGrillaDespachosTemporal();
        EXPECT_TRUE(despachos.CargarProductoAGrillaPEPS(101, 7, 0, Currency(4), "Martillo carpintero 25 mm",
                                                        Currency(12800), Currency(0)));
        const auto primera = despachos.LeerRenglonGrilla(1, 1);
        const auto segunda = despachos.LeerRenglonGrilla(2, 1);
        ASSERT_TRUE(primera && segunda);
        EXPECT_EQ(primera->Descripcion, "Martillo carpintero 25 mm [China - 25001IC04010253M]");
        EXPECT_EQ(primera->Cant, Currency(3));
        EXPECT_EQ(segunda->Descripcion, "Martillo carpintero 25 mm [Alemania - 25001IC04018842P] ");
        EXPECT_EQ(segunda->Cant, Currency(1));
        // 3 + 1 units complete the 4 ordered, so the allocation stops at two rows though 23 were
        // in stock.
        EXPECT_FALSE(despachos.LeerRenglonGrilla(3, 1));
    }
    EXPECT_TRUE(dialogos.shown().empty());
    mMainTramvale::ReiniciarSesion();
}

}  // namespace
