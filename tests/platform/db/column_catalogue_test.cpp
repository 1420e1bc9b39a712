// The column catalogue of a SQLite file: every table and view, tables by name without regard to
// case, columns in the order they were declared.
#include "JetFile.h"
#include "platform/db/ErrorCodes.h"
#include "platform/runtime/ErrorState.h"

#include <gtest/gtest.h>

using namespace platform::db;

namespace {

QStringList Entradas(const std::vector<CatalogueColumn> &catalogo) {
    QStringList entradas;
    for (const CatalogueColumn &c : catalogo) entradas << c.table + '.' + c.column;
    return entradas;
}

TEST(ColumnCatalogue, TablesByNameColumnsInDeclarationOrder) {
    dbtest::JetFile f;
    f.run({"CREATE TABLE marcas (Nombre TEXT(50), IdMarca LONG, Codigo TEXT(10))",
           "CREATE TABLE Clientes (Numero TEXT(15), Nombre TEXT(50), Contacto TEXT(50), Tipo TEXT(1))",
           "CREATE TABLE [Raro Nombre] ([Col Con Blanco] TEXT(5), Zeta LONG)",
           "CREATE VIEW VistaClientes AS SELECT Numero, Nombre FROM Clientes"});
    EXPECT_EQ(Entradas(f.connection.columnCatalogue()),
              QStringList({"Clientes.Numero", "Clientes.Nombre", "Clientes.Contacto", "Clientes.Tipo",
                           "marcas.Nombre", "marcas.IdMarca", "marcas.Codigo", "Raro Nombre.Col Con Blanco",
                           "Raro Nombre.Zeta", "VistaClientes.Numero", "VistaClientes.Nombre"}));
    // A column added later comes last in its table; a dropped table is gone.
    f.run({"ALTER TABLE marcas ADD COLUMN Origen TEXT(20)", "DROP TABLE [Raro Nombre]"});
    const QStringList despues = Entradas(f.connection.columnCatalogue());
    EXPECT_EQ(despues.indexOf("marcas.Origen"), despues.indexOf("marcas.Codigo") + 1);
    EXPECT_FALSE(despues.contains("Raro Nombre.Zeta"));
}

TEST(ColumnCatalogue, AnEmptyFileHasNoColumnsAndAClosedConnectionFails) {
    dbtest::JetFile f;
    EXPECT_TRUE(f.connection.columnCatalogue().empty());
    Connection cerrada;
    try {
        cerrada.columnCatalogue();
        ADD_FAILURE() << "a closed connection gave a catalogue";
    } catch (const platform::VbError &e) {
        EXPECT_EQ(e.number(), ErrorCode::ObjectClosed);
    }
}

}  // namespace
