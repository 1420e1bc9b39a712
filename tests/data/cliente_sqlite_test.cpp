// The family database as any SQLite client (the sqlite3 shell, a browser) sees it: none of the
// functions the program registers.
#include "support/FamilyDatabase.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

QStringList names(sqlite3 *db, const char *sql) {
    QStringList out;
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    while (st && sqlite3_step(st) == SQLITE_ROW)
        out << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return out;
}

// SQLite's message when `sql` does not compile, empty when it does; triggers compile with it.
QString compileError(sqlite3 *db, const QString &sql) {
    sqlite3_stmt *st = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr);
    sqlite3_finalize(st);
    return rc == SQLITE_OK ? QString() : QString::fromUtf8(sqlite3_errmsg(db));
}

TEST(BaseFamiliaEnOtroCliente, EveryTableTakesWritesAndEveryViewReadsWithoutTheProgram) {
    testsupport::TempDir dir;
    const QString ruta = dir.file(QStringLiteral("SS.mdb"));
    auto conexion = testsupport::createFamilyDatabase(ruta, false);
    if (!conexion) GTEST_SKIP() << "no SQLite driver";
    conexion->close();
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(ruta.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    const QStringList tablas =
        names(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'");
    EXPECT_GT(tablas.size(), 20);
    for (const QString &tabla : tablas) {
        const QString nombre = '"' + tabla + '"';
        EXPECT_EQ(compileError(db, "INSERT INTO " + nombre + " DEFAULT VALUES"), "") << qPrintable(tabla);
        for (const QString &columna :
             names(db, ("SELECT name FROM pragma_table_info('" + tabla + "')").toUtf8().constData()))
            EXPECT_EQ(compileError(db, "UPDATE " + nombre + " SET \"" + columna + "\" = \"" + columna + '"'),
                      "")
                << qPrintable(tabla + '.' + columna);
    }
    for (const QString &vista : names(db, "SELECT name FROM sqlite_master WHERE type = 'view'"))
        EXPECT_EQ(compileError(db, "SELECT * FROM \"" + vista + '"'), "") << qPrintable(vista);
    sqlite3_close(db);
}

}  // namespace
