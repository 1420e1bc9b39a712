// Copies of the program that start at once write the same option rows.
#include "data/DatosFixture.h"

#include "common/SesionDeCopia.h"
#include "common/fnGeneralesADO.h"
#include "support/CopiasSimultaneas.h"
#include "support/OdbcTestDatabase.h"

namespace {

constexpr int kCopias = 8;
constexpr int kFilas = 40;
const char *const VariableConexion = "TRAMVALE_OPCIONES_CONEXION";

// One of the writers: started by the tests below as a copy of this binary, never on its own.
TEST(OpcionesConcurrentes, DISABLED_Escritor) {
    platform::ScriptedDialogService dialogos;
    const auto conexion = consultastest::abrirSesionDeCopiaDelEntorno(VariableConexion);
    ASSERT_TRUE(conexion);
    testsupport::esperarSalidaComun();
    for (int empresa = 1; empresa <= kFilas; ++empresa) {
        int sucursal = 0;
        EXPECT_TRUE(
            fnGeneralesADO::SetOption("GenerarAsientosPorPeriodo", "S", empresa, sucursal, false, true));
    }
    EXPECT_TRUE(dialogos.shown().empty()) << dialogos.texts().join(" | ").toStdString();
    mMainTramvale::ReiniciarSesion();
}

// Runs the writers at once on the database of `texto` and checks the rows they leave.
void escribirAlMismoTiempo(const QString &texto) {
    EXPECT_EQ(testsupport::correrCopiasAlMismoTiempo("OpcionesConcurrentes.DISABLED_Escritor", kCopias,
                                                     {{VariableConexion, texto}}),
              std::vector<int>(kCopias, 0));
    platform::db::Connection conexion;
    conexion.open(texto);
    platform::db::Recordset rs;
    rs.open("SELECT Count(*), Count(DISTINCT Empresa) FROM Opciones WHERE GenerarAsientosPorPeriodo = 'S'",
            conexion);
    EXPECT_EQ(rs.field(0).value().toInt(), kFilas);
    EXPECT_EQ(rs.field(1).value().toInt(), kFilas);
}

TEST(OpcionesConcurrentes, EightCopiesWritingTheSameMissingRowsLeaveOneEachWithoutAMessage) {
    testsupport::TempDir dir;
    const QString ruta = dir.file("SS.mdb");
    {
        platform::db::Connection c;
        schema::createJetDatabase(c, ruta);
        schema::createFamilyDatabase(c);
    }
    escribirAlMismoTiempo(platform::db::jetConnectionText(ruta));
}

TEST(OpcionesConcurrentes, EightCopiesOnMySqlLeaveOneRowEachWithoutAMessage) {
    if (!testsupport::OdbcTestDatabase::available()) GTEST_SKIP() << "TRAMVALE_TEST_DSN no definido";
    testsupport::OdbcTestDatabase base;
    const QString texto = testsupport::OdbcTestDatabase::connectionText() + ";DATABASE=" + base.name() + ";";
    {
        platform::db::Connection c;
        c.open(texto);
        schema::createFamilyDatabase(c);
    }
    escribirAlMismoTiempo(texto);
}

}  // namespace
