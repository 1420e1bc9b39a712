// The record of the numbering protocol on the family database, on SQLite and on the MySQL test
// server: an older build is refused and writes nothing, the same or a newer one raises the record,
// a database without one gets it at the first write, and no answer kept from an earlier look lets
// a build number after a newer one raised the record.
#include "ConexionAmbasBases.h"
#include "data/BloqueoNombrado.h"
#include "data/ProtocoloNumeracion.h"
#include "data/TransaccionAnidada.h"
#include "platform/db/BoundedWait.h"
#include "platform/db/ErrorCodes.h"
#include "platform/db/Recordset.h"
#include "support/AvisoRegistrado.h"
#include "support/SqlCapture.h"

#include <QThread>
#include <atomic>
#include <chrono>
#include <list>
#include <optional>
#include <thread>

namespace {

using datostest::Base;
using platform::db::Connection;
namespace Protocolo = data::ProtocoloNumeracion;

const QString Clave = QStringLiteral(
    " WHERE Tabla = 'TRAMVALE' AND Campo = 'ProtocoloNumeracion' AND "
    "Empresa = 0 AND Sucursal = 0");

class ProtocoloNumeracionTest : public datostest::ConexionAmbasBases {
protected:
    void SetUp() override {
        ConexionAmbasBases::SetUp();
        if (IsSkipped()) return;
        schema::createFamilyDatabase(conexion);
    }
    // The record as another terminal leaves it; nothing: no record.
    static void dejar(Connection &c, const std::optional<QString> &valor) {
        c.execute(QStringLiteral("DELETE FROM Defaults") + Clave);
        if (valor)
            c.execute(QStringLiteral("INSERT INTO Defaults (Tabla, Campo, Empresa, Sucursal, Valor) VALUES "
                                     "('TRAMVALE', 'ProtocoloNumeracion', 0, 0, '") +
                      *valor + QStringLiteral("')"));
    }
    QStringList registro() {
        platform::db::Recordset rs;
        rs.open(QStringLiteral("SELECT Valor FROM Defaults") + Clave, conexion);
        QStringList valores;
        for (; !rs.EOF_(); rs.moveNext()) valores << rs.field(0).value().toString();
        return valores;
    }
    // Another terminal on the same database.
    void abrirOtra(Connection &otra) {
        if (GetParam() == Base::MySql)
            otra.open(baseMySql->databaseText());
        else
            otra.open(dir.file(QStringLiteral("SS.mdb")));
    }
    // Comprobar's refusal, or an empty text when it let the work go on.
    QString comprobar(Connection &c) {
        try {
            Protocolo::Comprobar(c);
            return QString();
        } catch (const platform::VbError &e) {
            return e.description();
        }
    }
};

TEST_P(ProtocoloNumeracionTest, AnOlderBuildIsRefusedAndTheSameOrANewerOneRaisesTheRecord) {
    const QString actual = QString::number(Protocolo::Actual);
    const QString nuevo = QString::number(Protocolo::Actual + 1);
    struct Caso {
        std::optional<QString> antes;
        QString queda;
        bool rechazada;
    } casos[] = {
        {std::nullopt, actual, false},  // every database before the record: the first write records it
        {QStringLiteral("0"), actual, false},
        {actual, actual, false},
        {QStringLiteral(" ") + actual + QStringLiteral(" "),
         QStringLiteral(" ") + actual + QStringLiteral(" "), false},
        {QStringLiteral("-3"), actual, false},
        // No whole number: a build this one does not know wrote it, and it stays as it is.
        {QStringLiteral("basura"), QStringLiteral("basura"), true},
        {QStringLiteral("2.1"), QStringLiteral("2.1"), true},
        {nuevo, nuevo, true},
        {QStringLiteral("37"), QStringLiteral("37"), true},
    };
    // Each case as a terminal that never looked at this database before.
    std::list<Connection> terminales;
    for (const bool enTransaccion : {false, true}) {
        for (const Caso &c : casos) {
            const QString nombre = c.antes.value_or(QStringLiteral("<ninguno>")) +
                                   (enTransaccion ? QStringLiteral(" en transacción") : QString());
            Connection &terminal = terminales.emplace_back();
            abrirOtra(terminal);
            dejar(conexion, c.antes);
            std::optional<TransaccionAnidada> unidad;
            if (enTransaccion) unidad.emplace(terminal);
            const QString dicho = comprobar(terminal);
            if (unidad) unidad->confirmar();
            unidad.reset();
            EXPECT_EQ(registro(), QStringList{c.queda}) << nombre.toStdString();
            EXPECT_EQ(dicho, c.rechazada ? Protocolo::MensajeRechazo(c.queda) : QString())
                << nombre.toStdString();
        }
    }
    // The clerk is told the database's protocol and this build's.
    EXPECT_TRUE(Protocolo::MensajeRechazo(Protocolo::Actual + 1)
                    .contains(QStringLiteral("numeración versión ") + nuevo));
    EXPECT_TRUE(Protocolo::MensajeRechazo(Protocolo::Actual + 1)
                    .contains(QStringLiteral("numeración versión ") + actual));
    EXPECT_TRUE(
        Protocolo::MensajeRechazo(Protocolo::Actual + 1).contains(QStringLiteral("actualice Tramvale")));
    EXPECT_TRUE(
        Protocolo::MensajeRechazo(QStringLiteral("2.1")).contains(QStringLiteral("numeración versión 2.1")));
}

// A transaction begun by a "BEGIN" statement is a transaction too: the record is read again in it,
// and a raise by a newer build since the last look stops the numbering there.
TEST_P(ProtocoloNumeracionTest, ATransactionBegunByAStatementReadsTheRecordAgain) {
    std::list<Connection> terminales;  // each a terminal that never looked at this database before
    for (const datostest::Exterior exterior :
         {datostest::Exterior::DeLaConexion, datostest::Exterior::SentenciaBegin}) {
        Connection &terminal = terminales.emplace_back();
        abrirOtra(terminal);
        dejar(conexion, QString::number(Protocolo::Actual));
        Protocolo::Comprobar(terminal);
        dejar(conexion, QString::number(Protocolo::Actual + 1));
        if (exterior == datostest::Exterior::DeLaConexion)
            terminal.beginTrans();
        else
            terminal.execute(QStringLiteral("BEGIN"));
        EXPECT_EQ(comprobar(terminal), Protocolo::MensajeRechazo(Protocolo::Actual + 1))
            << (exterior == datostest::Exterior::SentenciaBegin ? "BEGIN" : "beginTrans");
        if (exterior == datostest::Exterior::DeLaConexion)
            terminal.rollbackTrans();
        else
            terminal.execute(QStringLiteral("ROLLBACK"));
    }
}

// Three copies that meet a database without the record, or with an older one, each inside the
// transaction of a voucher, raise it at once: each voucher is saved, once, and the record is this
// build's. On a server the copies take turns at the record, each keeping its turn until its
// transaction ends, as the row it wrote stays locked until then; a copy that waits does so within
// the bound of every lock's wait, however long the copies before it hold their transactions.
TEST_P(ProtocoloNumeracionTest, ThreeCopiesRaisingTheRecordInTheirTransactionsAllSaveTheirVoucher) {
    constexpr int Copias = 3;
    const bool mySql = GetParam() == Base::MySql;
    // The record's turn is part of the numbering protocol: every build names it so.
    const QString turno =
        data::BloqueoNombrado::nombreEnElServidor(conexion, QStringLiteral("Numeracion.Protocolo"));
    for (const std::optional<QString> &antes : {std::optional<QString>(), std::optional<QString>("0")}) {
        SCOPED_TRACE(antes.value_or(QStringLiteral("<ninguno>")).toStdString());
        dejar(conexion, antes);
        conexion.execute(QStringLiteral("DELETE FROM Defaults WHERE Tabla = 'PRUEBA'"));
        const testsupport::SinAvisoDeEspera sinAviso;  // the copies wait on threads of their own
        std::atomic<int> listas{0};
        QStringList fallas[Copias];
        bool conSuTurno[Copias] = {};
        const auto copia = [&](int numero) {
            try {
                Connection terminal;
                abrirOtra(terminal);
                // They begin together.
                ++listas;
                const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                while (listas < Copias && std::chrono::steady_clock::now() < limite) QThread::msleep(5);
                TransaccionAnidada unidad(terminal);
                Protocolo::Comprobar(terminal);
                if (mySql) {
                    platform::db::Recordset rs;
                    rs.open(QStringLiteral("SELECT IS_USED_LOCK(") + turno +
                                QStringLiteral(") = CONNECTION_ID()"),
                            terminal);
                    conSuTurno[numero] = rs.field(0).value().toInt() == 1;
                }
                // The rest of the voucher, while the others wait.
                QThread::msleep(300);
                terminal.execute(
                    QStringLiteral("INSERT INTO Defaults (Tabla, Campo, Empresa, Sucursal, Valor) "
                                   "VALUES ('PRUEBA', 'Comprobante%1', 0, 0, 'x')")
                        .arg(numero));
                unidad.confirmar();
            } catch (const platform::VbError &e) {
                fallas[numero] << e.description();
            }
        };
        std::vector<std::thread> hilos;
        for (int numero = 0; numero < Copias; ++numero) hilos.emplace_back(copia, numero);
        for (std::thread &hilo : hilos) hilo.join();
        for (int numero = 0; numero < Copias; ++numero) {
            EXPECT_EQ(fallas[numero], QStringList()) << numero;
            platform::db::Recordset rs;
            rs.open(QStringLiteral(
                        "SELECT COUNT(*) FROM Defaults WHERE Tabla = 'PRUEBA' AND Campo = 'Comprobante%1'")
                        .arg(numero),
                    conexion);
            EXPECT_EQ(rs.field(0).value().toInt(), 1) << numero;
            if (mySql) {
                EXPECT_TRUE(conSuTurno[numero]) << numero;
            }
        }
        EXPECT_EQ(registro(), QStringList{QString::number(Protocolo::Actual)});
        // Every turn went with its transaction.
        if (mySql) {
            platform::db::Recordset rs;
            rs.open(QStringLiteral("SELECT IS_FREE_LOCK(") + turno + QStringLiteral(")"), conexion);
            EXPECT_EQ(rs.field(0).value().toInt(), 1);
        }
    }
}

// A copy waiting for the record's turn waits as for any lock another copy holds: the wait is shown,
// the windows are kept painted, and it ends at the bound of every such wait, with nothing written.
TEST_P(ProtocoloNumeracionTest, AWaitForTheRecordsTurnIsShownAndEndsAtTheBoundOfEveryLockWait) {
    if (GetParam() != Base::MySql) GTEST_SKIP() << "turno con nombre del servidor";
    const QString turno =
        data::BloqueoNombrado::nombreEnElServidor(conexion, QStringLiteral("Numeracion.Protocolo"));
    dejar(conexion, QStringLiteral("0"));
    Connection otra;
    abrirOtra(otra);
    platform::db::Recordset tomado;
    tomado.open(QStringLiteral("SELECT GET_LOCK(") + turno + QStringLiteral(", 0)"), otra);
    ASSERT_EQ(tomado.field(0).value().toInt(), 1);
    QString dicho;
    {
        testsupport::AvisoRegistrado aviso;
        const testsupport::EsperaAcotada espera(platform::db::BoundedWait::kNoticeAfterMs + 700);
        Connection terminal;
        abrirOtra(terminal);
        TransaccionAnidada unidad(terminal);
        dicho = comprobar(terminal);
        EXPECT_EQ(aviso.eventos, QStringList({QStringLiteral("mostrar"), QStringLiteral("ocultar")}));
        EXPECT_GT(aviso.servidos, 0);
    }
    EXPECT_TRUE(dicho.startsWith(QString::fromUtf8(platform::db::ErrorCode::LockedText)))
        << dicho.toStdString();
    EXPECT_EQ(registro(), QStringList{QStringLiteral("0")});
}

// What a terminal learnt of a connection never passes to a connection opened later at the same
// place in memory: the new one looks at the record, and finds a newer build's raise.
TEST_P(ProtocoloNumeracionTest, AConnectionOpenedWhereAnotherWasLooksAtTheRecordAgain) {
    for (const bool enTransaccion : {false, true}) {
        SCOPED_TRACE(enTransaccion);
        dejar(conexion, QString::number(Protocolo::Actual));
        std::optional<Connection> terminal;
        terminal.emplace();
        abrirOtra(*terminal);
        EXPECT_EQ(comprobar(*terminal), QString());
        const Connection *donde = &*terminal;
        terminal.reset();
        dejar(conexion, QString::number(Protocolo::Actual + 1));
        terminal.emplace();
        ASSERT_EQ(&*terminal, donde);
        abrirOtra(*terminal);
        std::optional<TransaccionAnidada> unidad;
        if (enTransaccion) unidad.emplace(*terminal);
        EXPECT_EQ(comprobar(*terminal), Protocolo::MensajeRechazo(Protocolo::Actual + 1));
    }
}

INSTANTIATE_TEST_SUITE_P(Bases, ProtocoloNumeracionTest, ::testing::Values(Base::Jet, Base::MySql),
                         datostest::nombreBase);

}  // namespace
