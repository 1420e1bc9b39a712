/*
 * Checks two look-ups, the symbol of a currency code and whether a company has a customers'
 * delivery-address field listed, against a Jet database built in a temporary directory for each
 * test. The fixture tests hand their own connection to the look-ups, while the last test calls the
 * overloads that take connection and company from the session. That session state outlives a test,
 * so the last test resets it before and after its own work.
 */
#include "common/mMainTramvaleConsultas.h"
#include "platform/db/Connection.h"
#include "platform/db/DriverFactory.h"
#include "platform/runtime/ErrorState.h"
#include "session/EstadoSesion.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// A family database with the two tables the look-ups read.
class ConsultasTest : public ::testing::Test {
protected:
    // Company 1 has a longer field name, company 3 a lower-case one, and company 2 the right name
    // under PROVEEDORES but only 'Domicilio' under CLIENTES.
    void SetUp() override {
        platform::db::createJetDatabase(path);
        conexion.open(platform::db::jetConnectionText(path));
        for (const char *sql : {
                 "CREATE TABLE Monedas (Codigo INTEGER, Simbolo TEXT(10))",
                 "INSERT INTO Monedas (Codigo, Simbolo) VALUES (1, '$')",
                 "INSERT INTO Monedas (Codigo, Simbolo) VALUES (2, 'U$S')",
                 "INSERT INTO Monedas (Codigo, Simbolo) VALUES (3, NULL)",
                 "INSERT INTO Monedas (Codigo, Simbolo) VALUES (4, '<E>')",
                 "CREATE TABLE Comodines (IdComodin INTEGER, Tabla TEXT(50), Nombre TEXT(50), "
                 "PermiteModificar TEXT(1), Empresa INTEGER)",
                 "INSERT INTO Comodines VALUES (1, 'CLIENTES', 'DomicilioEntrega2', 'S', 1)",
                 "INSERT INTO Comodines VALUES (2, 'CLIENTES', 'domicilioentrega', 'S', 3)",
                 "INSERT INTO Comodines VALUES (3, 'PROVEEDORES', 'DomicilioEntrega', 'S', 2)",
                 "INSERT INTO Comodines VALUES (4, 'CLIENTES', 'Domicilio', 'S', 2)",
             })
            conexion.execute(sql);
    }
    testsupport::TempDir dir;
    // Members are built in declaration order, so dir must come before path, which is made from it.
    // The connection comes last and is therefore destroyed first, before the directory that holds
    // its file.
    QString path = dir.file("SS.mdb");
    platform::db::Connection conexion;
};

}  // namespace

TEST_F(ConsultasTest, SimboloMonedaReadsTheSymbolOrGivesEmpty) {
    // Code 3 has a NULL symbol and code 9 has no row, and both give an empty text. The stored
    // '<E>' comes back as "_E_", with the angle brackets replaced.
    const std::pair<int, const char *> cases[] = {{1, "$"}, {2, "U$S"}, {3, ""}, {4, "_E_"}, {9, ""}};
    for (const auto &[codigo, simbolo] : cases)
        EXPECT_EQ(mMainTramvale::SimboloMoneda(conexion, codigo), simbolo) << codigo;
}

TEST_F(ConsultasTest, SimboloMonedaOnAClosedConnectionIsEmpty) {
    conexion.close();
    // Cleared so that the error found below can only come from this look-up.
    platform::ErrorState::clear();
    EXPECT_EQ(mMainTramvale::SimboloMoneda(conexion, 1), "");
    EXPECT_TRUE(platform::ErrorState::isSet());
}

TEST_F(ConsultasTest, UsaDomicilioEntregaLooksForTheCustomersFieldOfTheCompany) {
    const std::pair<long, bool> cases[] = {{1, true}, {3, true}, {2, false}, {5, false}};
    for (const auto &[empresa, usa] : cases)
        EXPECT_EQ(mMainTramvale::UsaDomicilioEntrega(conexion, empresa), usa) << empresa;
}

TEST(ConsultasDeSesion, UseTheSessionConnectionAndCompany) {
    mMainTramvale::ReiniciarSesion();
    // Without a connection the symbol look-up answers with an empty text, but the address look-up
    // lets the error reach its caller.
    EXPECT_EQ(mMainTramvale::SimboloMoneda(1), "") << "no connection yet";
    EXPECT_THROW(mMainTramvale::UsaDomicilioEntrega(), platform::VbError);
    testsupport::TempDir dir;
    const QString path = dir.file("SS.mdb");
    platform::db::createJetDatabase(path);
    auto conexion = std::make_shared<platform::db::Connection>();
    conexion->open(platform::db::jetConnectionText(path));
    conexion->execute("CREATE TABLE Monedas (Codigo INTEGER, Simbolo TEXT(10))");
    conexion->execute("INSERT INTO Monedas (Codigo, Simbolo) VALUES (2, 'U$S')");
    conexion->execute(
        "CREATE TABLE Comodines (IdComodin INTEGER, Tabla TEXT(50), Nombre TEXT(50), Empresa INTEGER)");
    conexion->execute("INSERT INTO Comodines VALUES (1, 'CLIENTES', 'DOMICILIOENTREGA', 7)");
    mMainTramvale::Sesion().ConexionPrincipal = conexion;
    EXPECT_EQ(mMainTramvale::SimboloMoneda(2), "U$S");
    mMainTramvale::Sesion().EmpresaActual = 7;
    EXPECT_TRUE(mMainTramvale::UsaDomicilioEntrega());
    mMainTramvale::Sesion().EmpresaActual = 1;
    EXPECT_FALSE(mMainTramvale::UsaDomicilioEntrega());
    // Otherwise the session would keep its connection to a file in this test's directory and hand
    // company 1 to later tests.
    mMainTramvale::ReiniciarSesion();
}
