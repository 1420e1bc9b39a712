// Copies that wait for a numbering another copy holds get it in the order they began to wait: none
// waits behind copies that came after it, however long the wait and whatever the copies' rhythm.
#include "data/BloqueoNombrado.h"
#include "platform/db/Connection.h"
#include "platform/db/DriverFactory.h"
#include "platform/db/HeldWork.h"
#include "platform/db/Recordset.h"
#include "support/AvisoRegistrado.h"
#include "support/OdbcTestDatabase.h"
#include "support/TempDir.h"
#include "vouchers/BloqueoSerie.h"

#include <gtest/gtest.h>

#include <QScopeGuard>
#include <QThread>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using platform::db::Connection;

QVariant valor(Connection &conexion, const QString &sql) {
    platform::db::Recordset rs;
    rs.open(sql, conexion);
    return rs.EOF_() ? QVariant() : rs.field(0).value();
}

// Waits until `cumplido` holds, ten seconds at most.
bool esperarQue(const std::function<bool()> &cumplido) {
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!cumplido()) {
        if (std::chrono::steady_clock::now() >= limite) return false;
        QThread::msleep(10);
    }
    return true;
}

// On a file the numbering has no lock by name: it is taken at once, alone or within a run, with
// nothing sent and nothing held that would keep the clerk from being asked.
TEST(TurnoNumeracion, OnAFileTheNumberingTakesNothingAndSendsNothing) {
    const testsupport::TempDir dir;
    platform::db::createJetDatabase(dir.file(QStringLiteral("SS.mdb")));
    Connection archivo;
    archivo.open(platform::db::jetConnectionText(dir.file(QStringLiteral("SS.mdb"))));
    QStringList enviadas;
    archivo.setStatementHook([&](const QString &sql) { enviadas << sql; });
    ASSERT_TRUE(BloqueoSerie::Tomar(archivo, QStringLiteral("Facturas")));
    EXPECT_FALSE(platform::db::HeldWork::any());
    BloqueoSerie::Soltar(archivo, QStringLiteral("Facturas"));
    {
        const BloqueoSerie::Corrida corrida;
        ASSERT_TRUE(BloqueoSerie::Tomar(archivo, QStringLiteral("Remitos")));
        EXPECT_FALSE(platform::db::HeldWork::any());
        BloqueoSerie::Soltar(archivo, QStringLiteral("Remitos"));
    }
    EXPECT_FALSE(platform::db::HeldWork::any());
    EXPECT_TRUE(enviadas.isEmpty()) << enviadas.join('\n').toStdString();
}

TEST(TurnoNumeracion, CopiesWaitingForANumberingGetItInTheOrderTheyCame) {
    if (!testsupport::OdbcTestDatabase::available()) GTEST_SKIP() << "TRAMVALE_TEST_DSN no definido";
    const testsupport::OdbcTestDatabase base;
    const struct {
        const char *numeracion;
        QString nombre;                                            // the lock's name in the program
        std::function<std::function<void()>(Connection &)> tomar;  // takes it; gives what lets it go
    } casos[] = {
        {"serie de comprobantes", QStringLiteral("Tramvale.Numeracion.Facturas"),
         [](Connection &c) -> std::function<void()> {
             if (!BloqueoSerie::Tomar(c, QStringLiteral("Facturas"))) return {};
             return [&c] { BloqueoSerie::Soltar(c, QStringLiteral("Facturas")); };
         }},
        {"contador compartido", QStringLiteral("Numeracion.Cheques"),
         [](Connection &c) -> std::function<void()> {
             auto bloqueo = std::make_shared<data::BloqueoNombrado>(c, QStringLiteral("Numeracion.Cheques"));
             return [bloqueo] { bloqueo->soltar(); };
         }},
    };
    constexpr int Copias = 3;
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.numeracion);
        Connection duenia, mirada;
        duenia.open(base.databaseText());
        mirada.open(base.databaseText());
        const QString expresion = data::BloqueoNombrado::nombreEnElServidor(duenia, caso.nombre);
        ASSERT_EQ(
            valor(duenia, QStringLiteral("SELECT GET_LOCK(") + expresion + QStringLiteral(", 0)")).toInt(),
            1);
        const testsupport::SinAvisoDeEspera sinAviso;  // the copies wait on threads of their own
        std::mutex mutex;
        std::vector<int> orden;
        std::atomic<long long> sesiones[Copias] = {};
        std::atomic<bool> adelante[Copias] = {};
        std::vector<std::thread> copias;
        const QString soltarDuenia = QStringLiteral("SELECT RELEASE_LOCK(") + expresion + QStringLiteral(")");
        // However the case ends, an assertion that failed too, the copies go on and are joined.
        const auto alFinal = qScopeGuard([&] {
            for (std::atomic<bool> &sigue : adelante) sigue = true;
            valor(duenia, soltarDuenia);
            for (std::thread &copia : copias)
                if (copia.joinable()) copia.join();
        });
        for (int numero = 0; numero < Copias; ++numero) {
            copias.emplace_back([&, numero] {
                Connection conexion;
                conexion.open(base.databaseText());
                sesiones[numero] = valor(conexion, QStringLiteral("SELECT CONNECTION_ID()")).toLongLong();
                while (!adelante[numero]) QThread::msleep(5);
                std::function<void()> soltar;
                try {
                    soltar = caso.tomar(conexion);
                } catch (const platform::VbError &) {
                }
                {
                    const std::lock_guard lock(mutex);
                    orden.push_back(soltar ? numero : -1 - numero);
                }
                // The numbers it takes, and the voucher's end.
                QThread::msleep(100);
                if (soltar) soltar();
            });
            ASSERT_TRUE(esperarQue([&] { return sesiones[numero] != 0; }));
            adelante[numero] = true;
            // It waits in the server for the lock before the next one comes.
            const QString esperando =
                QStringLiteral(
                    "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = %1 AND STATE = "
                    "'User lock'")
                    .arg(sesiones[numero].load());
            ASSERT_TRUE(esperarQue([&] { return valor(mirada, esperando).toInt() == 1; })) << numero;
            // Half a second apart: a copy that asked again at every second would go behind those that
            // came after it while the holder keeps the numbering.
            QThread::msleep(500);
        }
        valor(duenia, soltarDuenia);
        for (std::thread &copia : copias) copia.join();
        EXPECT_EQ(orden, std::vector<int>({0, 1, 2}));
    }
}

}  // namespace
