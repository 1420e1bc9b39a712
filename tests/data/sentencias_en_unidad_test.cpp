// Steps that stay or go together: the unit is kept only when none failed. Named steps are every one
// tried, and their failures, each after what it concerns, handed over once the transaction has ended;
// plain steps end at the first that fails.
#include "ConexionAmbasBases.h"
#include "DatosFixture.h"

#include "data/SentenciasEnUnidad.h"
#include "data/TransaccionAnidada.h"
#include "platform/db/ErrorCodes.h"
#include "platform/db/ErrorTranslation.h"
#include "platform/db/HeldWork.h"
#include "support/AvisoRegistrado.h"
#include "support/OtraTerminal.h"
#include "support/VbErrorOf.h"

#include <QThread>
#include <chrono>
#include <optional>
#include <thread>

namespace {

using datostest::DatosTest;

class SentenciasEnUnidadTest : public DatosTest {
protected:
    void SetUp() override {
        DatosTest::SetUp();
        ejecutar(
            QStringLiteral("CREATE TABLE Estados (NroInterno LONG PRIMARY KEY, IdEstado LONG NOT NULL)"));
        for (const char *fila : {"(1, 0)", "(2, 0)", "(3, 0)"})
            ejecutar(QStringLiteral("INSERT INTO Estados VALUES ") + QLatin1String(fila));
    }
    static SentenciasEnUnidad::Paso Cambiar(int nroInterno, const char *estado) {
        return SentenciasEnUnidad::Sentencia(
            QStringLiteral("UPDATE Estados SET IdEstado = %1 WHERE NroInterno = %2")
                .arg(QLatin1String(estado))
                .arg(nroInterno),
            QStringLiteral("Comprobante %1").arg(nroInterno));
    }
};

TEST_F(SentenciasEnUnidadTest, KeepsEveryStepOrNoneAndTellsTheFailuresOnceTheUnitHasEnded) {
    const struct {
        const char *segundo;  // the second step's new state; NULL is refused
        bool hecho;
        long long cambiados;
        int fallas;
    } casos[] = {{"5", true, 3, 0}, {"NULL", false, 0, 1}};
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.segundo);
        ejecutar(QStringLiteral("UPDATE Estados SET IdEstado = 0"));
        QStringList dichas;
        bool retenido = true;
        const bool hecho = SentenciasEnUnidad::Ejecutar(
            {Cambiar(1, "5"), Cambiar(2, caso.segundo), Cambiar(3, "5")}, [&](const QStringList &fallas) {
                dichas = fallas;
                retenido = platform::db::HeldWork::any();
            });
        EXPECT_EQ(hecho, caso.hecho);
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Estados WHERE IdEstado = 5")), caso.cambiados);
        ASSERT_EQ(dichas.size(), caso.fallas);
        if (caso.fallas == 0) continue;
        EXPECT_TRUE(dichas.front().startsWith(QStringLiteral("Comprobante 2: ")))
            << dichas.front().toStdString();
        EXPECT_GT(dichas.front().size(), QStringLiteral("Comprobante 2: ").size());
        EXPECT_FALSE(retenido);
    }
}

// Inside the caller's transaction the unit undoes only its own steps, after trying each of them;
// the caller's work goes on and is kept by its commit.
TEST_F(SentenciasEnUnidadTest, AFailedUnitInsideTheCallersTransactionUndoesOnlyItsOwnSteps) {
    compartida->beginTrans();
    ejecutar(QStringLiteral("UPDATE Estados SET IdEstado = 9 WHERE NroInterno = 3"));
    QStringList dichas;
    EXPECT_FALSE(SentenciasEnUnidad::Ejecutar({Cambiar(1, "NULL"), Cambiar(2, "5"), Cambiar(3, "NULL")},
                                              [&](const QStringList &fallas) { dichas = fallas; }));
    ASSERT_EQ(dichas.size(), 2);
    EXPECT_TRUE(dichas[0].startsWith(QStringLiteral("Comprobante 1: "))) << dichas[0].toStdString();
    EXPECT_TRUE(dichas[1].startsWith(QStringLiteral("Comprobante 3: "))) << dichas[1].toStdString();
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Estados WHERE IdEstado = 5")), 0);
    ASSERT_TRUE(compartida->inTransaction());
    compartida->commitTrans();
    EXPECT_EQ(contar(QStringLiteral("SELECT IdEstado FROM Estados WHERE NroInterno = 3")), 9);
}

TEST_F(SentenciasEnUnidadTest, PlainStepsEndAtTheFirstFailureAndUndoTheOthers) {
    int hechos = 0;
    const auto contado = [&hechos](SentenciasEnUnidad::Paso paso) {
        return [&hechos, paso] {
            ++hechos;
            return paso.hacer();
        };
    };
    EXPECT_FALSE(SentenciasEnUnidad::Ejecutar(
        {contado(Cambiar(1, "5")), contado(Cambiar(2, "NULL")), contado(Cambiar(3, "5"))}));
    EXPECT_EQ(hechos, 2);
    EXPECT_FALSE(platform::ErrorState::description().isEmpty());
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Estados WHERE IdEstado = 5")), 0);
    EXPECT_TRUE(SentenciasEnUnidad::Ejecutar({contado(Cambiar(1, "5")), contado(Cambiar(3, "5"))}));
    EXPECT_EQ(hechos, 4);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Estados WHERE IdEstado = 5")), 2);
}

// On the server, a deadlock ends the whole transaction of the copy it undoes. A unit inside the
// caller's transaction that meets one throws it, whoever began that transaction: the caller's work
// is gone, and nothing the caller then sends as part of it runs outside it (nor counts as kept).
class SentenciasEnUnidadServidor : public datostest::ConexionAmbasBases {
protected:
    void SetUp() override {
        ConexionAmbasBases::SetUp();
        if (IsSkipped()) return;
        conexion.execute("CREATE TABLE Filas (Id INT PRIMARY KEY, Valor INT NOT NULL) ENGINE=InnoDB");
        testsupport::AbrirComoOtraTerminal(otra, baseMySql->databaseText());
    }
    long long valor(int id) {
        platform::db::Recordset rs;
        rs.open(QStringLiteral("SELECT Valor FROM Filas WHERE Id = %1").arg(id), otra);
        return rs.EOF_() ? -1 : rs.field(0).value().toLongLong();
    }
    long long leer(platform::db::Connection &c, const QString &sql) {
        platform::db::Recordset rs;
        rs.open(sql, c);
        return rs.field(0).value().toLongLong();
    }
    platform::db::Connection otra;
};

TEST_P(SentenciasEnUnidadServidor, ADeadlockInsideTheCallersTransactionIsThrownAndNothingFollowsOutsideIt) {
    using datostest::Exterior;
    const testsupport::SinAvisoDeEspera sinAviso;  // the other copy waits on a thread of its own
    const long long nuestra = leer(conexion, QStringLiteral("SELECT CONNECTION_ID()"));
    for (const auto exterior : {Exterior::DeLaConexion, Exterior::SentenciaBegin}) {
        SCOPED_TRACE(exterior == Exterior::DeLaConexion ? "beginTrans" : "BEGIN");
        conexion.execute("DELETE FROM Filas");
        // The other copy writes more rows: the server undoes the smaller transaction, this one.
        conexion.execute(
            "INSERT INTO Filas VALUES (1, 0), (2, 0), (3, 0), (4, 0), (5, 0), (6, 0), (7, 0), (8, 0)");
        empezar(exterior);
        conexion.execute("UPDATE Filas SET Valor = 1 WHERE Id = 1");  // the caller's own work
        otra.beginTrans();
        otra.execute("UPDATE Filas SET Valor = 2 WHERE Id >= 2");
        // Once this copy waits for row 2, the other asks for row 1, which this one holds.
        std::thread cruce([&] {
            const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (leer(otra, QStringLiteral("SELECT COUNT(*) FROM information_schema.INNODB_TRX WHERE "
                                             "trx_mysql_thread_id = %1 AND trx_state = 'LOCK WAIT'")
                                  .arg(nuestra)) == 0 &&
                   std::chrono::steady_clock::now() < limite)
                QThread::msleep(10);
            otra.execute("UPDATE Filas SET Valor = 2 WHERE Id = 1");
            otra.commitTrans();
        });
        bool devolvio = false;
        QString falla;
        const long numero = testsupport::vbErrorNumberOf(
            [&] {
                devolvio = SentenciasEnUnidad::Ejecutar(
                    conexion, {[&] {
                        conexion.execute("UPDATE Filas SET Valor = 1 WHERE Id = 2");
                        return true;
                    }});
            },
            &falla);
        cruce.join();
        EXPECT_FALSE(devolvio);
        EXPECT_EQ(numero,
                  platform::db::ErrorTranslation::number(platform::db::ErrorTranslation::Failure::Deadlock));
        EXPECT_EQ(falla,
                  platform::db::ErrorTranslation::text(platform::db::ErrorTranslation::Failure::Deadlock));
        // What the caller would send next as part of its transaction is refused, a commit too.
        QString despues;
        EXPECT_NE(testsupport::vbErrorNumberOf([&] { conexion.execute("INSERT INTO Filas VALUES (9, 1)"); },
                                               &despues),
                  0);
        EXPECT_EQ(despues, QString::fromUtf8(platform::db::ErrorCode::TransactionUndoneText));
        QString confirmacion;
        EXPECT_NE(testsupport::vbErrorNumberOf([&] { terminar(exterior, true); }, &confirmacion), 0);
        EXPECT_EQ(confirmacion, QString::fromUtf8(platform::db::ErrorCode::TransactionUndoneText));
        EXPECT_FALSE(conexion.inTransaction());
        // The other copy's work stays; none of this one's.
        EXPECT_EQ(valor(1), 2);
        EXPECT_EQ(valor(9), -1);
        // The connection goes on: the next transaction is one of its own.
        empezar(exterior);
        conexion.execute("UPDATE Filas SET Valor = 3 WHERE Id = 1");
        terminar(exterior, true);
        EXPECT_EQ(valor(1), 3);
    }
}

// Deadlocks between sessions are the server's.
INSTANTIATE_TEST_SUITE_P(Bases, SentenciasEnUnidadServidor, ::testing::Values(datostest::Base::MySql),
                         datostest::nombreBase);

}  // namespace
