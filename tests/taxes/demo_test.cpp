#include "common/basVornCommonDecimales.h"
#include "platform/dialogs/ScriptedDialogService.h"
#include "platform/runtime/Conversions.h"
#include "session/EstadoSesion.h"
#include "support/FamilyDatabase.h"
#include "support/TempDir.h"
#include "taxes/clsRetencionesPercepcionesIIBB.h"

#include <gtest/gtest.h>

namespace {

using platform::Currency;
using Provincias = std::vector<std::pair<int, Currency>>;

Provincias percibir(int empresa, int cliente, Currency base, Currency &total) {
    mMainTramvale::Sesion().EmpresaActual = empresa;
    clsRetencionesPercepcionesIIBB percepcion;
    Provincias provincias;
    for (const auto &p : percepcion.CalcularPercepcionesProvincias(cliente, base, total))
        provincias.emplace_back(p.IdProvincia, p.IIBB);
    std::sort(provincias.begin(), provincias.end());
    return provincias;
}

// A sale of $ 20.000 net to the winery of Mendoza: 2,5 % of the province's roll and half of the
// city's 1,5 % (convenio multilateral); to the grocer of Rosario: the province's 3 % default and
// the flat 1,5 % of Santa Fe.
TEST(DemoPercepcion, CustomersOfTheDemoArePerceivedByProvince) {
    testsupport::TempDir dir;
    std::shared_ptr<platform::db::Connection> base =
        testsupport::createFamilyDatabase(dir.file("SS.mdb"), true);
    ASSERT_TRUE(base);
    mMainTramvale::ReiniciarSesion();
    mMainTramvale::Sesion().ConexionPrincipal = base;
    basVornCommon::EstablecerDecimales(2, 2, 2, 2);
    platform::ScriptedDialogService dialogos;
    Currency total;
    EXPECT_EQ(percibir(4, 7, Currency(20000), total), (Provincias{{1, Currency(500)}, {2, Currency(150)}}));
    EXPECT_EQ(total, Currency(650));
    EXPECT_EQ(percibir(1, 1, Currency(20000), total), (Provincias{{1, Currency(600)}, {4, Currency(300)}}));
    EXPECT_EQ(total, Currency(900));
    // Below the province's minimum only the flat code of Santa Fe remains.
    EXPECT_EQ(percibir(1, 1, Currency(9000), total), (Provincias{{4, Currency(135)}}));
    EXPECT_TRUE(dialogos.shown().empty());
    mMainTramvale::ReiniciarSesion();
}

}  // namespace
