// The family database as any SQLite client (the sqlite3 shell, a browser) sees it: none of the
// functions the program registers.
#include "platform/db/DriverFactory.h"
#include "platform/runtime/ErrorState.h"
#include "support/FamilyDatabase.h"
#include "support/SqliteDirecto.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

TEST(BaseFamiliaEnOtroCliente, EveryTableTakesWritesAndEveryViewReadsWithoutTheProgram) {
    testsupport::TempDir dir;
    const QString ruta = dir.file(QStringLiteral("SS.mdb"));
    auto conexion = testsupport::createFamilyDatabase(ruta, false);
    if (!conexion) GTEST_SKIP() << "no SQLite driver";
    conexion->close();
    testsupport::ClienteSqlite db(ruta);
    ASSERT_TRUE(db.abierto());
    const QStringList tablas =
        db.columna("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'");
    EXPECT_GT(tablas.size(), 20);
    for (const QString &tabla : tablas) {
        const QString nombre = '"' + tabla + '"';
        EXPECT_EQ(db.errorAlPreparar("INSERT INTO " + nombre + " DEFAULT VALUES"), "") << qPrintable(tabla);
        for (const QString &columna : db.columna("SELECT name FROM pragma_table_info('" + tabla + "')"))
            EXPECT_EQ(
                db.errorAlPreparar("UPDATE " + nombre + " SET \"" + columna + "\" = \"" + columna + '"'), "")
                << qPrintable(tabla + '.' + columna);
    }
    for (const QString &vista : db.columna("SELECT name FROM sqlite_master WHERE type = 'view'"))
        EXPECT_EQ(db.errorAlPreparar("SELECT * FROM \"" + vista + '"'), "") << qPrintable(vista);
}

// A read that fails after its first rows is a failure, never the rows it gave before it.
TEST(BaseFamiliaEnOtroCliente, AReadThatFailsPartWayThrowsInsteadOfGivingItsFirstRows) {
    testsupport::TempDir dir;
    const QString ruta = dir.file(QStringLiteral("Lectura.mdb"));
    platform::db::createJetDatabase(ruta);
    testsupport::ClienteSqlite db(ruta);
    ASSERT_TRUE(db.abierto());
    // The first row reads; abs() of the smallest integer overflows at the second.
    const QString lectura = QStringLiteral(
        "WITH t(v) AS (VALUES (1), (2)) SELECT CASE WHEN v = 2 THEN abs(v - 9223372036854775807 - 3) "
        "ELSE v END FROM t");
    try {
        const QStringList filas = db.columna(lectura);
        ADD_FAILURE() << "read " << filas.size() << " rows";
    } catch (const platform::VbError &e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("overflow"))) << qPrintable(e.description());
    }
}

}  // namespace
