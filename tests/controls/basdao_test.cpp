/*
 * Checks the helpers that inspect and change a database structure: probing for fields and tables,
 * removing foreign keys, and recording which updates were applied. The probes answer false instead
 * of raising and show the field they look for in a shared wait window. Key removal is tested first
 * on single definitions and then on a whole file, which is prepared and inspected through direct
 * SQLite access. The register of updates lives in a table, so several register objects see the
 * same entries.
 */
#include "data/DatosFixture.h"

#include "controls/frmMess.h"
#include "data/QuitarClavesForaneas.h"
#include "data/basDAO.h"
#include "data/clsUpdateDatabase.h"
#include "support/SqliteDirecto.h"

#include <QLabel>

namespace ErrorState = platform::ErrorState;

namespace {

class Probes : public datostest::DatosTest {
protected:
    void SetUp() override {
        DatosTest::SetUp();
        ejecutar("CREATE TABLE Clientes (IdCliente LONG, Nombre TEXT(50))");
    }
};

TEST_F(Probes, FieldIsFoundWhateverTheCase) {
    for (const char *campo : {"IdCliente", "idcliente", "IDCLIENTE"})
        EXPECT_TRUE(basDAO::ExisteCampo(compartida.get(), "Clientes", campo)) << campo;
    EXPECT_FALSE(basDAO::ExisteCampo(compartida.get(), "Clientes", "Numero"));
    EXPECT_FALSE(basDAO::ExisteCampo(compartida.get(), "NoExiste", "IdCliente"));
    EXPECT_FALSE(basDAO::ExisteCampo(nullptr, "Clientes", "IdCliente"));
    // A missing field, a missing table and a null connection all end in a plain false, with no
    // error number left behind.
    EXPECT_EQ(ErrorState::number(), 0);
}

TEST_F(Probes, TheWaitWindowShowsTheFieldAsAsked) {
    const std::pair<const char *, const char *> casos[] = {
        {"IdCliente", "(Chequeando Campo Clientes.IdCliente)"},
        {"IDCLIENTE", "(Chequeando Campo Clientes.IDCLIENTE)"},
        {"Numero", "(Chequeando Campo Clientes.Numero)"}};
    for (const auto &[campo, linea] : casos) {
        basDAO::ExisteCampo(compartida.get(), "Clientes", campo);
        // The window is one shared instance and its label holds the latest probe, so it is read
        // right after the call. The name appears in the caller's own capitals, and a field that
        // does not exist is shown too.
        EXPECT_EQ(frmMess::Instancia().Label2->text(), linea);
    }
    // The line appears even with a null connection, so showing it cannot depend on the database.
    basDAO::ExisteCampo(nullptr, "NoExiste", "Id");
    EXPECT_EQ(frmMess::Instancia().Label2->text(), "(Chequeando Campo NoExiste.Id)");
}

TEST_F(Probes, TableExistsWhenItOpens) {
    EXPECT_TRUE(basDAO::ExisteTabla(compartida.get(), "CLIENTES"));
    EXPECT_FALSE(basDAO::ExisteTabla(compartida.get(), "NoExiste"));
    EXPECT_EQ(ErrorState::number(), 0);
    EXPECT_TRUE(dialogos.shown().empty());
}

struct CasoRelacion {
    const char *antes;
    const char *despues;
};

class SinRelaciones : public ::testing::TestWithParam<CasoRelacion> {};

TEST_P(SinRelaciones, DefinitionLosesOnlyItsForeignKeys) {
    EXPECT_EQ(data::QuitarClavesForaneas(GetParam().antes), GetParam().despues);
}

// A reference goes together with its constraint name, its ON DELETE or ON UPDATE action and its
// deferral words. NOT needs a look ahead: NOT DEFERRABLE belongs to the reference and goes, NOT
// NULL belongs to the column and stays. A removed table constraint takes one comma with it, while
// blanks around a removed column clause remain, as in "INTEGER , z". REFERENCES inside quotes is a
// name or a text and must survive.
INSTANTIATE_TEST_SUITE_P(
    Casos, SinRelaciones,
    ::testing::Values(
        CasoRelacion{"CREATE TABLE a (x INTEGER REFERENCES b(y), z TEXT)",
                     "CREATE TABLE a (x INTEGER , z TEXT)"},
        CasoRelacion{
            "CREATE TABLE a (x INTEGER, CONSTRAINT f FOREIGN KEY (x) REFERENCES b (y) ON DELETE SET NULL)",
            "CREATE TABLE a (x INTEGER)"},
        CasoRelacion{"CREATE TABLE a (FOREIGN KEY (x) REFERENCES b, x INTEGER)",
                     "CREATE TABLE a ( x INTEGER)"},
        CasoRelacion{
            "CREATE TABLE a (x INTEGER CONSTRAINT c REFERENCES b(y) ON UPDATE CASCADE NOT NULL DEFAULT 1)",
            "CREATE TABLE a (x INTEGER  NOT NULL DEFAULT 1)"},
        CasoRelacion{"CREATE TABLE a (x INT REFERENCES b NOT DEFERRABLE INITIALLY DEFERRED NOT NULL)",
                     "CREATE TABLE a (x INT  NOT NULL)"},
        CasoRelacion{
            "CREATE TABLE [a b] (\"REFERENCES\" TEXT DEFAULT 'REFERENCES x', CHECK (length(x) > 0))",
            "CREATE TABLE [a b] (\"REFERENCES\" TEXT DEFAULT 'REFERENCES x', CHECK (length(x) > 0))"}));

TEST(EliminarRelaciones, FileKeepsItsDataWithoutRelations) {
    testsupport::TempDir dir;
    const QString ruta = dir.file("COBROSPAGOS.MDB");
    platform::db::createJetDatabase(ruta);
    // Hijo has one relation of each form: one inside the column IdPadre and one as a named table
    // constraint on Otro.
    datostest::sqliteDirecto(
        ruta,
        "CREATE TABLE Padre (Id INTEGER PRIMARY KEY);"
        "CREATE TABLE Hijo (Id INTEGER PRIMARY KEY, IdPadre INTEGER NOT NULL REFERENCES Padre(Id) ON DELETE "
        "CASCADE,"
        " Otro INTEGER DEFAULT 0, CONSTRAINT fk_otro FOREIGN KEY (Otro) REFERENCES Padre (Id));"
        "INSERT INTO Padre VALUES (1); INSERT INTO Hijo VALUES (1, 1, 1);");
    basDAO::EliminarRelaciones(ruta, "clave");

    using testsupport::enteroEnArchivo;
    EXPECT_EQ(enteroEnArchivo(ruta, "SELECT count(*) FROM pragma_foreign_key_list('Hijo')"), 0);
    EXPECT_EQ(enteroEnArchivo(ruta, "SELECT count(*) FROM Hijo WHERE IdPadre = 1 AND Otro = 1"), 1);
    // NOT NULL stands right before the removed reference in the definition and must not go with
    // it.
    EXPECT_EQ(
        enteroEnArchivo(ruta, "SELECT \"notnull\" FROM pragma_table_info('Hijo') WHERE name = 'IdPadre'"), 1);
    EXPECT_NO_THROW(testsupport::ejecutarEnArchivo(
        ruta, "PRAGMA foreign_keys = ON; INSERT INTO Hijo VALUES (2, 99, 98)"));
}

TEST(EliminarRelaciones, MissingFileReachesTheCaller) {
    testsupport::TempDir dir;
    EXPECT_THROW(basDAO::EliminarRelaciones(dir.file("no/hay.mdb"), ""), platform::VbError);
}

using RegistroDeActualizaciones = datostest::DatosTest;

TEST_F(RegistroDeActualizaciones, NumbersEntriesOnceAndKeepsTheirState) {
    clsUpdateDatabase registro;
    EXPECT_EQ(ErrorState::number(), 0);
    EXPECT_FALSE(registro.IsUpdate("Primera"));
    // AddUpdate returns the number of the new entry, or 0 if the name is already registered. The
    // repeated call passes true, yet Primera stays false: an existing entry is not changed.
    EXPECT_EQ(registro.AddUpdate("Primera", false), 1);
    EXPECT_EQ(registro.AddUpdate("Primera", true), 0);
    // The refused repeat used up no number, so this entry gets 2.
    EXPECT_EQ(registro.AddUpdate("D'Arte", true), 2);
    EXPECT_FALSE(registro.IsUpdate("Primera"));
    EXPECT_TRUE(registro.IsUpdate("D'Arte"));
    // IsUpdate gives the recorded state, and a name that was never registered counts as false.
    EXPECT_FALSE(registro.IsUpdate("Otra"));
    EXPECT_EQ(contar("SELECT Count(*) FROM UpdateDatabase"), 2);
}

TEST_F(RegistroDeActualizaciones, CountsEntriesAddedByAnotherRegister) {
    clsUpdateDatabase primero;
    EXPECT_EQ(primero.AddUpdate("uno", true), 1);
    clsUpdateDatabase segundo;
    EXPECT_EQ(ErrorState::number(), 0);
    EXPECT_EQ(segundo.AddUpdate("dos", true), 2);
    // primero existed before segundo added its entry, so 3 shows that the number comes from the
    // table at the time of the call and not from a count kept in the object.
    EXPECT_EQ(primero.AddUpdate("tres", true), 3);
    EXPECT_TRUE(segundo.IsUpdate("uno"));
}

}  // namespace
