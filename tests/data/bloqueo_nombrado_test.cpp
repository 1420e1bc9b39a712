#include "data/BloqueoNombrado.h"
#include "platform/db/Connection.h"
#include "platform/db/DriverFactory.h"
#include "platform/db/HeldWork.h"
#include "platform/db/Recordset.h"
#include "support/AvisoRegistrado.h"
#include "support/OdbcTestDatabase.h"
#include "support/RegistroDeEsperas.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>

namespace {

QVariant valor(platform::db::Connection &conexion, const QString &sql) {
    platform::db::Recordset rs;
    rs.open(sql, conexion);
    return rs.EOF_() ? QVariant() : rs.field(0).value();
}

// Copies of the program on one database wait for each other's lock, copies on another database of
// the server never do, and the name fits MySQL's 64 characters whatever the database's name.
TEST(BloqueoNombradoServidor, ALockIsOneForEveryCopyOnItsDatabaseAndNoneForAnotherDatabase) {
    if (!testsupport::OdbcTestDatabase::available()) GTEST_SKIP() << "TRAMVALE_TEST_DSN no definido";
    testsupport::OdbcTestDatabase larga(64), otra(60);
    ASSERT_EQ(larga.name().size(), 64);
    platform::db::Connection copia, otraCopia, otraBase;
    copia.open(larga.databaseText());
    otraCopia.open(larga.databaseText());
    otraBase.open(otra.databaseText());
    for (const char *nombre : {"Tramvale.Numeracion.Presupuestos", "ClaveNueva"}) {
        const QString expresion = data::BloqueoNombrado::nombreEnElServidor(copia, QLatin1String(nombre));
        {
            const data::BloqueoNombrado bloqueo(copia, QLatin1String(nombre));
            ASSERT_TRUE(bloqueo.tomado()) << nombre;
            EXPECT_LE(valor(copia, QStringLiteral("SELECT CHAR_LENGTH(") + expresion + ")").toInt(), 64)
                << nombre;
            EXPECT_EQ(valor(otraCopia, QStringLiteral("SELECT GET_LOCK(") + expresion + ", 0)").toInt(), 0)
                << nombre;
            EXPECT_EQ(valor(otraBase, QStringLiteral("SELECT GET_LOCK(") + expresion + ", 0)").toInt(), 1)
                << nombre;
            valor(otraBase, QStringLiteral("SELECT RELEASE_LOCK(") + expresion + ")");
        }
        EXPECT_EQ(valor(otraCopia, QStringLiteral("SELECT GET_LOCK(") + expresion + ", 0)").toInt(), 1)
            << nombre;
        valor(otraCopia, QStringLiteral("SELECT RELEASE_LOCK(") + expresion + ")");
    }
}

// A lock by name another copy keeps past the bound: the wait in turn ends at the bound, by the wall
// clock as the clerk sees it, whatever the server was told when the request left; the lock is not
// taken, and the connection goes on.
TEST(RelojBloqueoNombrado, ATurnThatOutlastsTheBoundEndsAtItAndTakesNothing) {
    if (!testsupport::OdbcTestDatabase::available()) GTEST_SKIP() << "TRAMVALE_TEST_DSN no definido";
    const testsupport::OdbcTestDatabase base;
    platform::db::Connection copia, duenia;
    copia.open(base.databaseText());
    duenia.open(base.databaseText());
    const QString expresion =
        data::BloqueoNombrado::nombreEnElServidor(copia, QStringLiteral("Numeracion.Cheques"));
    ASSERT_EQ(valor(duenia, QStringLiteral("SELECT GET_LOCK(") + expresion + ", 0)").toInt(), 1);
    const testsupport::EsperaAcotada espera(1200);
    const testsupport::RegistroDeEsperas esperas(platform::db::BoundedWait::Kind::Lock);
    QElapsedTimer reloj;
    reloj.start();
    EXPECT_FALSE(data::BloqueoNombrado::tomarEnTurno(copia, expresion));
    const qint64 ms = reloj.elapsed();
    EXPECT_GE(ms, 1200);
    EXPECT_LE(ms, 1600);
    EXPECT_EQ(esperas.vencidas(), 1);
    esperas.comprobar();
    EXPECT_EQ(
        valor(copia, QStringLiteral("SELECT IS_USED_LOCK(") + expresion + ") = CONNECTION_ID()").toInt(), 0);
    valor(duenia, QStringLiteral("SELECT RELEASE_LOCK(") + expresion + ")");
}

// On a file a lock by name takes nothing, asked for in turn or with a wait of its own: no statement
// goes to the file, nothing is held, and the writer's transaction alone keeps the copies apart.
TEST(BloqueoNombradoArchivo, OnAFileALockByNameTakesNothingAndSendsNothing) {
    const testsupport::TempDir dir;
    platform::db::createJetDatabase(dir.file(QStringLiteral("SS.mdb")));
    platform::db::Connection archivo;
    archivo.open(platform::db::jetConnectionText(dir.file(QStringLiteral("SS.mdb"))));
    QStringList enviadas;
    archivo.setStatementHook([&](const QString &sql) { enviadas << sql; });
    EXPECT_TRUE(data::BloqueoNombrado::nombreEnElServidor(archivo, QStringLiteral("ClaveNueva")).isEmpty());
    {
        const data::BloqueoNombrado exigido(archivo, QStringLiteral("Numeracion.Cheques"));
        const data::BloqueoNombrado sinExigir(archivo, QStringLiteral("ClaveNueva"),
                                              data::BloqueoNombrado::SinExigir{1});
        EXPECT_FALSE(exigido.tomado());
        EXPECT_FALSE(sinExigir.tomado());
        EXPECT_FALSE(platform::db::HeldWork::any());
    }
    EXPECT_TRUE(data::BloqueoNombrado::tomarEnTurno(
        archivo, data::BloqueoNombrado::nombreEnElServidor(archivo, QStringLiteral("Numeracion.Cheques"))));
    EXPECT_TRUE(enviadas.isEmpty()) << enviadas.join('\n').toStdString();
}

}  // namespace
