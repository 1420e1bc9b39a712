/*
 * Checks how module flags are set from the defaults and from set.ini, which indexes are valid, and
 * how the session builds its company filters. The flags live in one global session, so the tests
 * that use it reset it first and then let InicializarModulos or ModulosPorDefecto work on it. The
 * default tests compare the whole range from 0 to 100, so a flag changed by mistake shows up as
 * well as one left out.
 */
#include "platform/runtime/ErrorState.h"
#include "session/EstadoSesion.h"
#include "session/basRef.h"
#include "support/ProgramFolderScope.h"

#include <gtest/gtest.h>
#include <QFile>
#include <set>

using namespace mMainTramvale;

namespace {

class ModulosTest : public ::testing::Test {
protected:
    void SetUp() override { ReiniciarSesion(); }
    void TearDown() override { ReiniciarSesion(); }
    void setIni(const QByteArray &content) {
        // Opening with WriteOnly alone truncates the file, so each content replaces the one
        // before.
        QFile f(home.file("set.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    bool flag(int i) { return Sesion().ModulosActivos[i]; }
    testsupport::ProgramFolderScope home;
};

TEST_F(ModulosTest, DefaultsAreWrittenAndEverythingElseStaysOff) {
    InicializarModulos();
    const std::set<int> on = {13, 16, 18, 23, 33, 35, 44, 48, 52, 60};
    for (int i = 0; i <= 100; ++i) EXPECT_EQ(flag(i), on.count(i) == 1) << "flag " << i;
}

TEST_F(ModulosTest, DefaultsTurnOffTheirModulesByName) {
    // All flags start on, so any flag found off afterwards was turned off by the defaults and was
    // not merely left untouched.
    for (int i = 0; i <= 100; ++i) Sesion().ModulosActivos.set(i, true);
    basRef::ModulosPorDefecto();
    const std::set<int> off = {0, 38, 49, 50, 51, 53, 54, 55, 57, 59, 61, 62, 66, 67, 68};
    for (int i = 0; i <= 100; ++i) EXPECT_EQ(flag(i), off.count(i) == 0) << "flag " << i;
}

// Only the exact value "S" counts: "s" and "SI" leave a flag off, as does the right key in another
// section. The section name may be in any case.
TEST_F(ModulosTest, SetIniDecidesFlagsSqlAndDespachos) {
    struct Case {
        const char *content;
        bool sql, des;
    } cases[] = {
        {"", false, false},
        {"[MODULOS]\r\nSQL=S\r\nDES=S\r\n", true, true},
        {"[modulos]\r\ndes=S\r\n", false, true},
        {"[MODULOS]\r\nDES=s\r\nSQL=SI\r\n", false, false},
        {"[OTRA]\r\nDES=S\r\n", false, false},
    };
    for (const Case &c : cases) {
        // The first row writes nothing and so covers a missing set.ini.
        if (*c.content) setIni(c.content);
        // Turned on beforehand, so the rows that expect false prove that the start-up really
        // switches it off.
        Sesion().ModulosActivos.set(basRef::ModuloDespachos, true);
        InicializarModulos();
        EXPECT_EQ(flag(70), c.sql) << c.content;
        EXPECT_EQ(flag(61), c.des) << c.content;
        EXPECT_FALSE(flag(73));
    }
}

TEST_F(ModulosTest, IndexOutsideTheTableRaisesError9) {
    // These are the nearest indexes outside the table, which runs from 0 to 100. Reading and
    // writing must both raise the error.
    for (int i : {-1, 101}) {
        try {
            (void)flag(i);
            ADD_FAILURE() << i;
        } catch (const platform::VbError &e) {
            EXPECT_EQ(e.number(), 9);
        }
        EXPECT_THROW(Sesion().ModulosActivos.set(i, true), platform::VbError);
    }
}

TEST(EstadoSesion, ValuesBeforeStartUpAndTheFilters) {
    ReiniciarSesion();
    EstadoSesion &s = Sesion();
    EXPECT_TRUE(s.TipoBase.isEmpty());
    EXPECT_EQ(s.IdUsuarioActual, 0);
    EXPECT_EQ(s.MonedaCorrienteActual, 0);
    EXPECT_FALSE(s.ConexionPrincipal);
    EXPECT_EQ(s.LogActividad, nullptr);

    s.EmpresaActual = 3;
    s.SucursalActual = 2;
    s.ArmarFiltroEmpresaSucursal();
    s.ArmarFiltroEmpresa();
    EXPECT_EQ(s.FiltroEmpresaSucursal, " Empresa = 3 AND Sucursal = 2 ");
    EXPECT_EQ(s.FiltroEmpresa, " Empresa = 3");
    // The filters are stored texts, not computed on reading. After the company changes to 5, only
    // the filter that is built again follows; the other still says 3.
    s.EmpresaActual = 5;
    s.ArmarFiltroEmpresaSucursal();
    EXPECT_EQ(s.FiltroEmpresaSucursal, " Empresa = 5 AND Sucursal = 2 ");
    EXPECT_EQ(s.FiltroEmpresa, " Empresa = 3");
    ReiniciarSesion();
    EXPECT_TRUE(Sesion().FiltroEmpresa.isEmpty());
}

TEST(EstadoSesion, FamilyPasswordIsASettingWithTheFamilyDefault) {
    // The environment belongs to the whole process, so the old value is kept and put back at the
    // end for the tests that follow.
    const QByteArray old = qgetenv("TRAMVALE_JET_PASSWORD");
    qunsetenv("TRAMVALE_JET_PASSWORD");
    EXPECT_EQ(PasswordBaseFamilia().size(), 13);
    EXPECT_EQ(PasswordBaseFamilia(), "TREMOLINO7385");
    qputenv("TRAMVALE_JET_PASSWORD", "otra");
    EXPECT_EQ(PasswordBaseFamilia(), "otra");
    if (old.isEmpty())
        qunsetenv("TRAMVALE_JET_PASSWORD");
    else
        qputenv("TRAMVALE_JET_PASSWORD", old);
}

}  // namespace
