// scripts/check-layers on a scratch tree of its own: a copy of the script beside a src/ folder that
// holds one file of each case, so each case tells alone whether the check passes it.
#include "support/Golden.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

struct Caso {
    const char *archivo;  // under src/
    const char *texto;
    const char *falla;  // what the check says of it; nullptr when it passes
};

// clang-format off
const Caso kCasos[] = {
    // Outside platform/db the engines are reached through the factory and the shared interfaces.
    {"data/Instalar.cpp", "#include \"platform/db/sqlite/SqliteFile.h\"\n",
     "of an engine folder from outside platform/db"},
    {"app/Copiar.cpp", "#include \"platform/db/mysql/MySqlNames.h\"\n",
     "of an engine folder from outside platform/db"},
    {"app/Copiar.cpp", "#include \"platform/db/DriverFactory.h\"\n", nullptr},
    // The shared files of platform/db include no engine folder and never test the dialect.
    {"platform/db/Paginas.cpp", "#include \"platform/db/mysql/MySqlNames.h\"\n", "of an engine folder"},
    {"platform/db/Paginas.cpp", "if (m_connection.dialect() == Dialect::MySql) return;\n",
     "tests which engine it has"},
    {"platform/db/Paginas.cpp", "const bool jet = d != platform::db::Dialect::Jet;\n", "tests which engine it has"},
    {"platform/db/Paginas.h", "return Dialect::MySql == dialecto ? a : b;\n", "tests which engine it has"},
    {"platform/db/Paginas.cpp", "switch (connection.dialect()) {\n", "tests which engine it has"},
    {"platform/db/Paginas.cpp", "case Dialect::Jet:\n", "tests which engine it has"},
    {"platform/db/Conexion.cpp", "return m_driver ? m_driver->dialect() : Dialect::Jet;\n", nullptr},
    // The factory picks an engine by the dialect; an engine folder may name its own.
    {"platform/db/DriverFactory.h", "return dialect == Dialect::MySql ? mySqlSyntax() : sqliteSyntax();\n",
     nullptr},
    {"platform/db/mysql/Sintaxis.cpp", "if (dialect() == Dialect::MySql) return;\n", nullptr},
    {"platform/db/odbc/Driver.cpp", "#include \"platform/db/mysql/MySqlNames.h\"\n", nullptr},
};
// clang-format on

TEST(CheckLayers, AnEngineFolderIsReachedFromPlatformDbAloneAndItsSharedFilesNeverTestTheDialect) {
    for (const Caso &caso : kCasos) {
        testsupport::TempDir raiz;
        ASSERT_TRUE(QDir().mkpath(raiz.file("scripts")));
        const QString guion = raiz.file("scripts/check-layers");
        ASSERT_TRUE(QFile::copy(testsupport::carpetaDePruebas() + "/../scripts/check-layers", guion));
        const QString ruta = raiz.file(QStringLiteral("src/") + caso.archivo);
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
            continue;
        }
        EXPECT_EQ(proceso.exitCode(), 1) << contexto;
        EXPECT_TRUE(salida.contains(QString::fromUtf8(caso.archivo) + ":1:")) << contexto;
        EXPECT_TRUE(salida.contains(QLatin1String(caso.falla))) << contexto;
    }
}

}  // namespace
