// scripts/check-layers on a scratch tree of its own: a copy of the script beside a src/ or tests/
// folder that holds one file of each case, so each case tells alone whether the check passes it.
#include "support/Golden.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

struct Caso {
    const char *archivo;  // under the root of the tree
    const char *texto;
    const char *falla;  // what the check says of it; nullptr when it passes
};

// clang-format off
const Caso kCasos[] = {
    // Outside platform/db the engines are reached through the factory and the shared interfaces.
    {"src/data/Instalar.cpp", "#include \"platform/db/sqlite/SqliteFile.h\"\n",
     "of an engine folder from outside platform/db"},
    {"src/app/Copiar.cpp", "#include \"platform/db/mysql/MySqlNames.h\"\n",
     "of an engine folder from outside platform/db"},
    {"src/app/Copiar.cpp", "#include \"platform/db/DriverFactory.h\"\n", nullptr},
    // The shared files of platform/db include no engine folder and never test the dialect.
    {"src/platform/db/Paginas.cpp", "#include \"platform/db/mysql/MySqlNames.h\"\n", "of an engine folder"},
    {"src/platform/db/Paginas.cpp", "if (m_connection.dialect() == Dialect::MySql) return;\n",
     "tests which engine it has"},
    {"src/platform/db/Paginas.cpp", "const bool jet = d != platform::db::Dialect::Jet;\n", "tests which engine it has"},
    {"src/platform/db/Paginas.h", "return Dialect::MySql == dialecto ? a : b;\n", "tests which engine it has"},
    {"src/platform/db/Paginas.cpp", "switch (connection.dialect()) {\n", "tests which engine it has"},
    {"src/platform/db/Paginas.cpp", "case Dialect::Jet:\n", "tests which engine it has"},
    {"src/platform/db/Conexion.cpp", "return m_driver ? m_driver->dialect() : Dialect::Jet;\n", nullptr},
    // The factory picks an engine by the dialect; an engine folder names its own and never tests it,
    // nor does a folder of shared files below platform/db.
    {"src/platform/db/DriverFactory.h", "return dialect == Dialect::MySql ? mySqlSyntax() : sqliteSyntax();\n",
     nullptr},
    {"src/platform/db/odbc/Driver.h", "Dialect dialect() const override { return Dialect::MySql; }\n", nullptr},
    {"src/platform/db/mysql/Sintaxis.cpp", "if (dialect() == Dialect::MySql) return;\n", "tests which engine it has"},
    {"src/platform/db/sqlite/Driver.cpp", "switch (\n    connection.dialect()) {\n", "tests which engine it has"},
    {"src/platform/db/cursores/Pagina.cpp", "if (m_connection.dialect() == Dialect::Jet) return;\n",
     "tests which engine it has"},
    {"src/platform/db/odbc/DriverFactory.h", "return dialect == Dialect::MySql ? a : b;\n", "tests which engine it has"},
    {"src/platform/db/odbc/Driver.cpp", "#include \"platform/db/mysql/MySqlNames.h\"\n", nullptr},
    // An include is read as the compiler finds it: in angle brackets, or with `..` in its name.
    {"src/data/Instalar.cpp", "#include <platform/db/sqlite/SqliteFile.h>\n",
     "of an engine folder from outside platform/db"},
    {"src/app/Copiar.cpp", "#include \"platform/../platform/db/sqlite/SqliteFile.h\"\n",
     "of an engine folder from outside platform/db"},
    {"src/platform/db/Paginas.cpp", "#include \"../db/mysql/MySqlNames.h\"\n", "of an engine folder"},
    {"src/session/Opciones.cpp", "#include <app/mMainTramvale.h>\n", "a layer above it"},
    {"src/session/Opciones.cpp", "#include \"../app/mMainTramvale.h\"\n", "a layer above it"},
    {"src/app/Copiar.cpp", "#include <platform/db/DriverFactory.h>\n", "include it in quotes"},
    {"src/app/Copiar.cpp", "#include <QString>\n#include <sys/stat.h>\n", nullptr},
    // An engine's own header, found on the system's include path in quotes as in angle brackets.
    {"src/data/Instalar.cpp", "#include \"sqlite3.h\"\n", "an engine's header outside"},
    {"src/app/Copiar.cpp", "#include \"sqlext.h\"\n", "an engine's header outside"},
    {"src/app/Copiar.cpp", "#include <odbcinst.h>\n", "an engine's header outside"},
    {"src/data/Instalar.cpp", "# include \"sqlite3ext.h\"\n", "an engine's header outside"},
    {"src/app/Copiar.cpp", "#include <unixODBC/unixodbc_conf.h>\n", "an engine's header outside"},
    // The MySQL/MariaDB client's headers belong to the MySQL engine's folders.
    {"src/data/Instalar.cpp", "#include <mysql/mysql.h>\n", "an engine's header outside"},
    {"src/data/Instalar.cpp", "#include \"mysql.h\"\n", "an engine's header outside"},
    {"src/app/Copiar.cpp", "#include <mariadb/errmsg.h>\n", "an engine's header outside"},
    {"src/app/Copiar.cpp", "#include <mysqld_error.h>\n", "an engine's header outside"},
    {"src/platform/db/Paginas.cpp", "#include <mysql.h>\n", "an engine's header outside"},
    {"src/platform/db/sqlite/Archivo.cpp", "#include <mariadb/mysql.h>\n", "an engine's header outside"},
    {"src/platform/db/mysql/Cliente.cpp", "#include <mysql.h>\n#include <mysql/errmsg.h>\n", nullptr},
    {"src/platform/db/odbc/Cliente.cpp", "#include <mysqld_error.h>\n#include <sqlext.h>\n", nullptr},
    // Qt's SQL module is no engine of the program: no folder includes it, platform/db neither.
    {"src/data/Instalar.cpp", "#include <QSqlDatabase>\n", "a header of Qt's SQL module"},
    {"src/app/Copiar.cpp", "#include <QtSql/QSqlQuery>\n", "a header of Qt's SQL module"},
    {"src/app/Copiar.cpp", "#include <QtSql>\n", "a header of Qt's SQL module"},
    {"src/platform/db/Paginas.cpp", "#include <qsqldatabase.h>\n", "a header of Qt's SQL module"},
    {"src/platform/db/odbc/Driver.cpp", "#include <QSqlError>\n", "a header of Qt's SQL module"},
    // Names that only look alike.
    {"src/data/Instalar.cpp",
     "#include <QSplitter>\n#include <QSortFilterProxyModel>\n#include \"platform/db/SqlQuote.h\"\n", nullptr},
    // A comparison split over two lines is one comparison.
    {"src/platform/db/Paginas.cpp", "if (m_connection.dialect()\n    != tipo) return;\n", "tests which engine it has"},
    {"src/platform/db/Paginas.h", "return Dialect::MySql\n    == dialecto ? a : b;\n", "tests which engine it has"},
    {"src/platform/db/Paginas.cpp", "switch (\n    connection.dialect()) {\n", "tests which engine it has"},
    {"src/platform/db/Paginas.cpp", "case\n    Dialect::Jet:\n", "tests which engine it has"},
    {"src/platform/db/Conexion.cpp", "const Dialect d =\n    m_driver->dialect();\n", nullptr},
};

// tests/<folder> keeps the layer of src/<folder>; tests/support, the demo data and the stand-in
// authoriser serve every test; the tests of an engine sit in its folder.
const Caso kCasosDePrueba[] = {
    {"tests/data/Prueba_test.cpp", "#include \"common/fnGeneralesADO.h\"\n", "a layer above it"},
    {"tests/data/Prueba_test.cpp", "#include \"../controls/Teclado.h\"\n", "a layer above it"},
    {"tests/selectors/Prueba_test.cpp", "#include \"../controls/Teclado.h\"\n", nullptr},
    {"tests/common/Prueba_test.cpp", "#include \"platform/db/sqlite/SqliteDriver.h\"\n",
     "of an engine folder from outside platform/db"},
    {"tests/common/Prueba_test.cpp", "#include <sqlite3.h>\n", "an engine's header outside"},
    {"tests/platform/db/Prueba_test.cpp", "#include \"platform/db/sqlite/SqliteDriver.h\"\n", "of an engine folder"},
    {"tests/platform/db/sqlite/Prueba_test.cpp",
     "#include \"platform/db/sqlite/SqliteDriver.h\"\n#include \"platform/db/jet/JetDialect.h\"\n#include <sqlite3.h>\n",
     nullptr},
    {"tests/platform/db/mysql/Prueba_test.cpp", "#include \"platform/db/odbc/OdbcDriver.h\"\n", "sibling engine"},
    {"tests/data/Prueba_test.cpp", "#include \"support/TempDir.h\"\n#include \"demo/DemoData.h\"\n", nullptr},
    {"tests/support/Ayuda.h",
     "#include \"platform/db/sqlite/SqliteFile.h\"\n#include \"app/EnlacesCapas.h\"\n#include <sqlite3.h>\n", nullptr},
    {"tests/tools/Prueba_test.cpp", "#include \"app/mMainTramvale.h\"\n", nullptr},
    {"tests/tools/Prueba_test.cpp", "#include \"platform/db/odbc/OdbcDriver.h\"\n",
     "of an engine folder from outside platform/db"},
    {"tests/data/Prueba_test.cpp", "#include <mysql/mysql.h>\n", "an engine's header outside"},
    {"tests/platform/db/odbc/Prueba_test.cpp", "#include <mysql.h>\n", nullptr},
    {"tests/support/Ayuda.h", "#include <QSqlQuery>\n", "a header of Qt's SQL module"},
};
// clang-format on

void revisar(const Caso &caso) {
    {
        testsupport::TempDir raiz;
        ASSERT_TRUE(QDir().mkpath(raiz.file("scripts")));
        const QString guion = raiz.file("scripts/check-layers");
        ASSERT_TRUE(QFile::copy(testsupport::carpetaDePruebas() + "/../scripts/check-layers", guion));
        const QString ruta = raiz.file(QString::fromUtf8(caso.archivo));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(ruta).absolutePath()));
        QFile archivo(ruta);
        ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
        archivo.write(caso.texto);
        archivo.close();

        QProcess proceso;
        proceso.setProcessChannelMode(QProcess::MergedChannels);
        proceso.start(QStringLiteral("bash"), {guion});
        ASSERT_TRUE(proceso.waitForFinished(30000));
        const QString salida = QString::fromUtf8(proceso.readAll());
        const std::string contexto = std::string(caso.archivo) + ": " + caso.texto + salida.toStdString();
        if (!caso.falla) {
            EXPECT_EQ(proceso.exitCode(), 0) << contexto;
            return;
        }
        EXPECT_EQ(proceso.exitCode(), 1) << contexto;
        EXPECT_TRUE(salida.contains(QString::fromUtf8(caso.archivo) + ":1:")) << contexto;
        EXPECT_TRUE(salida.contains(QLatin1String(caso.falla))) << contexto;
    }
}

TEST(CheckLayers, AnEngineFolderIsReachedFromPlatformDbAloneAndNoFileThereTestsTheDialect) {
    for (const Caso &caso : kCasos) revisar(caso);
}

TEST(CheckLayers, EachTestFolderKeepsTheLayerOfTheFolderItMirrors) {
    for (const Caso &caso : kCasosDePrueba) revisar(caso);
}

}  // namespace
