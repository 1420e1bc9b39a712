// The column catalogue over the MySQL data source, against the one of a SQLite file of the same
// schema: the same columns, in the same order.
#include "data/SchemaInstaller.h"
#include "platform/db/Connection.h"
#include "support/OdbcTestDatabase.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <map>

using namespace platform::db;
using testsupport::OdbcTestDatabase;

namespace {

// "table.column", the table in small letters: the server keeps table names so.
QStringList Entradas(const std::vector<CatalogueColumn> &catalogo) {
    QStringList entradas;
    for (const CatalogueColumn &c : catalogo) entradas << c.table.toLower() + '.' + c.column;
    return entradas;
}

// The columns of each table in the catalogue's order; the tables by name. The two engines order
// table names apart ("_" before or after letters), never the columns of one table.
std::map<QString, QStringList> PorTabla(const std::vector<CatalogueColumn> &catalogo) {
    std::map<QString, QStringList> tablas;
    for (const CatalogueColumn &c : catalogo) tablas[c.table.toLower()] << c.column;
    return tablas;
}

TEST(OdbcColumnCatalogue, TheFamilySchemaOffersTheSameColumnsInTheSameOrderAsSqlite) {
    if (!OdbcTestDatabase::available()) GTEST_SKIP() << "TRAMVALE_TEST_DSN is not set";
    OdbcTestDatabase servidor;
    Connection mysql;
    mysql.open(servidor.databaseText());
    schema::createFamilyDatabase(mysql);
    testsupport::TempDir dir;
    Connection jet;
    schema::createJetDatabase(jet, dir.file(QStringLiteral("SS.mdb")));
    schema::createFamilyDatabase(jet);

    const std::vector<CatalogueColumn> catalogoMysql = mysql.columnCatalogue();
    const auto tablasMysql = PorTabla(catalogoMysql), tablasJet = PorTabla(jet.columnCatalogue());
    ASSERT_FALSE(tablasJet.empty());
    EXPECT_EQ(tablasMysql.size(), tablasJet.size());
    for (const auto &[tabla, columnas] : tablasJet) {
        const auto enMysql = tablasMysql.find(tabla);
        ASSERT_NE(enMysql, tablasMysql.end()) << tabla.toStdString();
        EXPECT_EQ(enMysql->second.join(','), columnas.join(',')) << tabla.toStdString();
    }
    const QStringList deMysql = Entradas(catalogoMysql);
    // The columns the filter presets look for, in the order the tables declare them.
    const qsizetype numero = deMysql.indexOf("clientes.Numero");
    ASSERT_GE(numero, 0);
    EXPECT_LT(numero, deMysql.indexOf("clientes.Nombre"));
    EXPECT_TRUE(deMysql.contains("marcas.Nombre"));
    // Another database of the server is not listed.
    EXPECT_EQ(deMysql.filter(QStringLiteral("odbct_")).size(), 0);
}

TEST(OdbcColumnCatalogue, ANewTableComesInWithItsColumnsInOrder) {
    if (!OdbcTestDatabase::available()) GTEST_SKIP() << "TRAMVALE_TEST_DSN is not set";
    OdbcTestDatabase servidor;
    Connection mysql;
    mysql.open(servidor.databaseText());
    EXPECT_TRUE(mysql.columnCatalogue().empty());
    mysql.execute(
        QStringLiteral("CREATE TABLE Marcas (Nombre VARCHAR(50), IdMarca INT, Codigo VARCHAR(10))"));
    EXPECT_EQ(Entradas(mysql.columnCatalogue()),
              QStringList({"marcas.Nombre", "marcas.IdMarca", "marcas.Codigo"}));
}

}  // namespace
