/*
 * Proves that two processes can insert into the same table at once without losing rows or
 * repeating keys. The parent test creates the database, starts two copies of its own binary and
 * passes them the file path and a writer number through environment variables. Each copy runs only
 * the disabled test, which inserts its rows through CrearTurno, and the parent then reads the
 * table back and checks keys and contents.
 */
#include "DatosFixture.h"

#include "data/clsObjetoDB.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <set>

namespace {

constexpr int FilasPorProceso = 1000;
const char *const VariableArchivo = "TRAMVALE_DATOS_INSERCION_ARCHIVO";
const char *const VariableProceso = "TRAMVALE_DATOS_INSERCION_PROCESO";

// One of the two writers: started by the test below as a copy of this binary, never on its own.
TEST(InsercionConcurrente, DISABLED_Escritor) {
    const QString ruta = qEnvironmentVariable(VariableArchivo);
    const int proceso = qEnvironmentVariableIntValue(VariableProceso);
    // Stops here when the disabled test is run by hand without the variables, before a connection
    // is opened.
    ASSERT_FALSE(ruta.isEmpty());
    mMainTramvale::ReiniciarSesion();
    auto conexion = std::make_shared<platform::db::Connection>();
    conexion->open(platform::db::jetConnectionText(ruta));
    mMainTramvale::Sesion().ConexionPrincipal = conexion;
    int fallidas = 0;
    for (int i = 0; i < FilasPorProceso; ++i) {
        // Both strings are made anew on every pass because CrearTurno writes its normalised text
        // back into them.
        QString tipo = QStringLiteral("T");
        QString obs = QStringLiteral("%1-%2").arg(proceso).arg(i);
        if (ObjetoDB().CrearTurno(proceso, tipo, QDateTime(QDate(2024, 1, 2), QTime(0, 0)), i, obs) == 0) {
            ++fallidas;
            ADD_FAILURE() << platform::ErrorState::description().toStdString();
        }
    }
    // A failed expectation gives this process a non-zero exit code, which is how the parent learns
    // of it.
    EXPECT_EQ(fallidas, 0);
    mMainTramvale::ReiniciarSesion();
}

TEST(InsercionConcurrente, TwoProcessesInsertingUnderNewIdsLoseNothing) {
    testsupport::TempDir dir;
    const QString ruta = dir.file(QStringLiteral("SS.mdb"));
    auto conexion = datostest::abrirBaseNueva(ruta);
    conexion->execute(
        "CREATE TABLE Turnos (NroInterno LONG, Tipo TEXT(5), IdUsuario LONG, Fecha DATETIME, "
        "Empresa LONG, nrocaja LONG, Obs TEXT(255), Sucursal LONG, "
        "CONSTRAINT pk_Turnos PRIMARY KEY (NroInterno))");

    std::vector<std::unique_ptr<QProcess>> escritores;
    // Both writers are started before either is waited for; waiting inside this loop would run
    // them one after the other and test no contention.
    for (int proceso = 1; proceso <= 2; ++proceso) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(VariableArchivo, ruta);
        entorno.insert(VariableProceso, QString::number(proceso));
        p->setProcessEnvironment(entorno);
        p->setProcessChannelMode(QProcess::ForwardedChannels);
        p->start(
            QCoreApplication::applicationFilePath(),
            {"--gtest_filter=InsercionConcurrente.DISABLED_Escritor", "--gtest_also_run_disabled_tests"});
        escritores.push_back(std::move(p));
    }
    for (auto &p : escritores) {
        ASSERT_TRUE(p->waitForFinished(-1));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0);
    }

    platform::db::Recordset rs;
    rs.open("SELECT NroInterno, IdUsuario, nrocaja, Obs FROM Turnos", *conexion);
    std::set<long long> claves;
    std::set<QString> filas;
    for (; !rs.EOF_(); rs.moveNext()) {
        claves.insert(rs.field(0).value().toLongLong());
        const QString obs = rs.field(3).value().toString();
        // The note repeats the writer and the counter stored in two other columns, so a row mixing
        // values from two inserts would show up here.
        EXPECT_EQ(obs,
                  QStringLiteral("%1-%2").arg(rs.field(1).value().toInt()).arg(rs.field(2).value().toInt()));
        filas.insert(obs);
    }
    EXPECT_EQ(rs.recordCount(), 2 * FilasPorProceso);
    EXPECT_EQ(claves.size(), 2u * FilasPorProceso);
    EXPECT_EQ(filas.size(), 2u * FilasPorProceso);
    EXPECT_EQ(*claves.begin(), 1);
    // With 2000 distinct keys, a lowest of 1 and a highest of 2000 leave no room for a gap.
    EXPECT_EQ(*claves.rbegin(), 2 * FilasPorProceso);
    mMainTramvale::ReiniciarSesion();
}

}  // namespace
