/*
 * Checks the SQL schema files as text and then the databases created from them. A small DDL reader
 * turns statements into a comparable shape of tables, columns, keys and indexes, which lets the
 * Jet and MySQL files be compared without a server. The installer tests run the same files on
 * fresh databases and compare the resulting columns with that shape. Tests that need a driver or a
 * server skip themselves when it is unavailable.
 */
#include "data/SchemaInstaller.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlQuote.h"
#include "platform/files/Paths.h"
#include "platform/runtime/ErrorState.h"
#include "support/FamilyDatabase.h"
#include "support/OdbcTestDatabase.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <QFileInfo>
#include <QRegularExpression>
#include <map>

namespace {

// Sorted maps make the comparison independent of statement order, while each column list keeps its
// order and so must match exactly. Column types are not recorded, since they differ between
// dialects.
struct SchemaShape {
    std::map<QString, QStringList> tables;   // table -> columns in order
    std::map<QString, QString> indexes;      // index -> "table(columns)"
    std::map<QString, QString> primaryKeys;  // table -> key columns, or the COUNTER column
};

// Removes quoting characters anywhere in the text, so a whole key list can be passed, and [Id] and
// `Id` compare equal.
QString unquote(QString name) {
    return name.remove('[').remove(']').remove('`');
}

// Reads the tables, columns, keys and indexes out of the DDL of one schema file.
SchemaShape shapeOf(const QStringList &statements) {
    // The body runs over several lines, so the dot must match line breaks too. The greedy group
    // ends at the last closing parenthesis, which keeps types such as TEXT(10) inside the body and
    // leaves trailing table options out.
    static const QRegularExpression createTable(R"(^CREATE TABLE (\S+) \((.*)\)[^)]*$)",
                                                QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression createIndex(R"(^CREATE INDEX (\S+) ON (\S+) \((.*)\)$)");
    static const QRegularExpression primaryKey(R"(PRIMARY KEY \((.*)\))");
    SchemaShape shape;
    for (const QString &statement : statements) {
        // Indexes are tried first because they would not match the table pattern and would be
        // reported as failures below.
        if (auto m = createIndex.match(statement); m.hasMatch()) {
            shape.indexes[m.captured(1)] = m.captured(2) + '(' + unquote(m.captured(3)) + ')';
            continue;
        }
        auto m = createTable.match(statement);
        EXPECT_TRUE(m.hasMatch()) << qPrintable(statement);
        // EXPECT records the failure without leaving the function, so the statement has to be
        // skipped before its captures are used.
        if (!m.hasMatch()) continue;
        const QString table = m.captured(1);
        EXPECT_EQ(shape.tables.count(table), 0u) << "table twice: " << qPrintable(table);
        QStringList &columns = shape.tables[table];
        // The reader relies on one column per line: "(x LONG, y LONG)" written on a single line
        // would yield just x.
        for (const QString &raw : m.captured(2).split('\n')) {
            const QString line = raw.trimmed();
            if (line.isEmpty()) continue;
            if (line.startsWith("CONSTRAINT")) {
                // A line such as "CONSTRAINT pk PRIMARY KEY ([A], [B])" is stored as "A, B", so
                // spacing and column order inside the key count in comparisons.
                shape.primaryKeys[table] = unquote(primaryKey.match(line).captured(1));
                continue;
            }
            const QString column = unquote(line.section(' ', 0, 0));
            columns << column;
            // An inline key and a COUNTER column both count as the table's key. The entry is
            // overwritten by later lines, so a CONSTRAINT after the columns takes precedence.
            if (line.contains(" COUNTER") || line.contains("PRIMARY KEY")) shape.primaryKeys[table] = column;
        }
    }
    return shape;
}

// A separator is a line holding nothing but a semicolon and optional spaces, so the one in 'a;' at
// the end of a line does not split the literal. Whole comment lines go, a comment after code
// stays, empty statements vanish, and the last statement needs no terminator.
TEST(SchemaFiles, StatementsSplitOnSemicolonLinesAndDropComments) {
    struct Case {
        const char *text;
        QStringList expected;
    } cases[] = {
        {"CREATE TABLE a (x LONG)\n;\nCREATE TABLE b (y LONG)\n;\n",
         {"CREATE TABLE a (x LONG)", "CREATE TABLE b (y LONG)"}},
        {"-- a comment; with a semicolon\nCREATE TABLE a (\n  x LONG\n)\n;",
         {"CREATE TABLE a (\n  x LONG\n)"}},
        {"CREATE TABLE a (x TEXT(5)) -- the last one has no terminator",
         {"CREATE TABLE a (x TEXT(5)) -- the last one has no terminator"}},
        {"\n;\n   ;  \n\n", {}},
        {"INSERT INTO t VALUES ('a;\nb')\n;", {"INSERT INTO t VALUES ('a;\nb')"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(schema::splitStatements(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(SchemaFiles, JetAndMySqlFamilyFilesDescribeTheSameTablesColumnsKeysAndIndexes) {
    const SchemaShape jet = shapeOf(schema::readStatements("jet/family.sql"));
    const SchemaShape mysql = shapeOf(schema::readStatements("mysql/family.sql"));
    // Guards against a false pass: two files that yielded no tables would otherwise compare equal.
    ASSERT_GE(jet.tables.size(), 13u);
    EXPECT_EQ(jet.tables, mysql.tables);
    EXPECT_EQ(jet.indexes, mysql.indexes);
    EXPECT_EQ(jet.primaryKeys, mysql.primaryKeys);
}

TEST(SchemaFiles, EveryTableHasAKeySoRecordsetsCanWriteRowsBack) {
    for (const char *file : {"jet/family.sql", "jet/idiomas.sql"}) {
        const SchemaShape shape = shapeOf(schema::readStatements(file));
        // The MySQL file is not listed because the comparison test already requires its keys to
        // equal those of the Jet file.
        for (const auto &[table, columns] : shape.tables)
            EXPECT_TRUE(shape.primaryKeys.count(table)) << file << ": " << qPrintable(table);
    }
}

TEST(SchemaFiles, FamilyFileHoldsTheTablesAndColumnsTheProgramUses) {
    const SchemaShape jet = shapeOf(schema::readStatements("jet/family.sql"));
    // These are minimum requirements: the check looks for each name, so a table may hold further
    // columns in any order.
    const std::map<QString, QStringList> required = {
        {"Opciones",
         {"Empresa", "Sucursal", "EmpresaLetra", "EmpresaLetraNoInscripto", "EmpresaLetraExento",
          "EmpresaLetraMonotributo", "CalculaIVA", "MonedaDefault"}},
        {"Empresas", {"CodEmpresa", "Nombre", "Referencia"}},
        {"Log", {"ID", "UserName", "Action", "ActionDateTime", "Description", "MachineName"}},
        {"ImpresorasFiscales", {"ImpresoraID", "Nombre"}},
        {"Clientes",
         {"IdCliente", "Numero", "Tipo", "Nombre", "IVA_Tipo", "Empresa", "FechaALTA", "FechaMOD", "UserALTA",
          "UserMOD", "Activo", "CUIT"}},
        {"Vendedores", {"IdVendedor", "Numero", "Nombre", "Comision", "Empresa"}},
        {"Productos", {"IdProducto", "Numero", "Empresa", "Nombre", "BajaStock", "Rubro", "SubRubro"}},
        {"Facturas",
         {"NroInterno", "Empresa", "Sucursal", "Tipo", "Letra", "Boca", "Numero", "Fecha", "Siguiente",
          "Anterior", "AfectaStock", "Anulada", "MontoComprobante", "CAE", "CAE_Vencimiento", "IdEstado",
          "PresupuestoConIva", "YaSeImprimio"}},
        {"Facturas_Articulos",
         {"Id", "NroInterno", "IdProducto", "IdCombinacion", "Detalle", "Cantidad", "PRECIO", "Descuento",
          "DescuentoTexto", "Importe", "Alic_IVA", "GNE", "Entregado", "Despacho"}},
        {"EstadoDeComprobantes", {"IdEstado", "Nombre"}},
        {"xNumeradores", {"LockedText", "Numerador", "Empresa", "Sucursal"}},
    };
    for (const auto &[table, columns] : required) {
        // Stops the test here when a table is missing, because at() below would throw.
        ASSERT_TRUE(jet.tables.count(table)) << qPrintable(table);
        for (const QString &column : columns)
            EXPECT_TRUE(jet.tables.at(table).contains(column)) << qPrintable(table + "." + column);
    }
    // Quotations and orders are copied to and from Facturas by column name.
    EXPECT_EQ(jet.tables.at("Presupuestos"), jet.tables.at("Facturas"));
    EXPECT_EQ(jet.tables.at("Presupuestos_Articulos"), jet.tables.at("Facturas_Articulos"));
}

TEST(SchemaInstaller, EmptyJetFileIsARealDatabaseAndAnExistingFileIsNeverReplaced) {
    testsupport::TempDir dir;
    const QString path = dir.file("Nueva.mdb");
    schema::createEmptyJetFile(path);
    EXPECT_GT(QFileInfo(path).size(), 0);
    try {
        schema::createEmptyJetFile(path);
        FAIL() << "an existing file must not be replaced";
    } catch (const platform::VbError &e) {
        // 58 is the Visual Basic error number for a file that already exists.
        EXPECT_EQ(e.number(), 58);
    }
}

TEST(SchemaInstaller, MissingSchemaFileReportsItsPath) {
    // The schema folder is shared by the whole process, so it must be put back before the test
    // ends or later tests would read from this path.
    schema::setSchemaFolder("/nonexistent/schema");
    try {
        schema::readStatements("jet/family.sql");
        // ADD_FAILURE lets the test continue to the line that restores the folder, whereas FAIL
        // would return at once. The expected 53 is the Visual Basic number for a file not found.
        ADD_FAILURE() << "a missing file must be reported";
    } catch (const platform::VbError &e) {
        EXPECT_EQ(e.number(), 53);
        EXPECT_TRUE(e.description().contains("/nonexistent/schema/jet/family.sql"));
    }
    schema::setSchemaFolder({});
    EXPECT_EQ(schema::schemaFolder(), platform::Paths::schemaFolder());
}

// Every table of a file is created with exactly the columns the file names, in order.
void expectTablesLikeFile(platform::db::Connection &connection, const QString &file) {
    // The loop binds to a member of the temporary shape, which keeps the whole shape alive until
    // the loop ends.
    for (const auto &[table, columns] : shapeOf(schema::readStatements(file)).tables) {
        // The condition is false for every row, so the query returns the column names without any
        // data.
        const platform::db::QueryResult result =
            connection.driver().query("SELECT * FROM " + table + " WHERE 1=2");
        QStringList names;
        for (const auto &column : result.columns) names << column.name;
        EXPECT_EQ(names, columns) << qPrintable(table);
    }
}

TEST(SchemaInstaller, FamilySchemaRunsOnAFreshJetFile) {
    testsupport::TempDir dir;
    auto connection = testsupport::createFamilyDatabase(dir.file("SS.mdb"), false);
    if (!connection) GTEST_SKIP() << "no SQLite driver";
    expectTablesLikeFile(*connection, "jet/family.sql");
    // The counter of a line table numbers new rows by itself.
    connection->execute("INSERT INTO Facturas_Articulos (NroInterno, Detalle) VALUES (7, 'Línea')");
    // Neither insert names Id and the table starts empty, so a highest Id of 2 shows that the
    // counter gave 1 and 2.
    connection->execute("INSERT INTO Facturas_Articulos (NroInterno, Detalle) VALUES (7, 'Otra línea')");
    EXPECT_EQ(testsupport::scalar(*connection, "SELECT MAX(Id) FROM Facturas_Articulos").toInt(), 2);
}

TEST(SchemaInstaller, TemporalTemplateAndIdiomasHoldTheirTables) {
    testsupport::TempDir dir;
    try {
        schema::createTemporalTemplate(dir.file("Temporal.mdb"));
        schema::createIdiomas(dir.file("IDIOMAS.MDB"));
    } catch (const platform::VbError &e) {
        GTEST_SKIP() << "no SQLite driver: " << qPrintable(e.description());
    }
    for (const auto &[file, sql] :
         {std::pair{"Temporal.mdb", "jet/temporal.sql"}, std::pair{"IDIOMAS.MDB", "jet/idiomas.sql"}}) {
        // Each file is opened again through a new connection, so the check reads what was actually
        // stored on disk.
        platform::db::Connection connection;
        connection.open(schema::jetConnectionText(dir.file(file)));
        expectTablesLikeFile(connection, sql);
    }
}

TEST(SchemaInstaller, MySqlSchemaRunsOnTheServer) {
    if (!testsupport::OdbcTestDatabase::available()) GTEST_SKIP() << "TRAMVALE_TEST_DSN not set";
    testsupport::OdbcTestDatabase base;
    platform::db::Connection connection;
    connection.open(base.databaseText());
    ASSERT_EQ(connection.dialect(), platform::db::Dialect::MySql);
    schema::createFamilyDatabase(connection);
    expectTablesLikeFile(connection, "mysql/family.sql");
    // The family schema also installs stored routines, which the column comparison cannot see, so
    // they are counted in the server's catalogue for this test database.
    EXPECT_GT(testsupport::scalar(connection,
                                  "SELECT COUNT(*) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = " +
                                      platform::db::SqlQuote::text(base.name()))
                  .toInt(),
              0);
}

}  // namespace
