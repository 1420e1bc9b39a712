// The start-up's check of the family database's indexes: a database made by an earlier schema gains
// the indexes of the current one, once, on SQLite and on the MySQL test server, also after a start
// killed in the middle of it.
#include "common/ConsultasFixture.h"
#include "data/IndicesAlDia.h"
#include "support/ColumnasDeIndice.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <cstdio>

namespace {

using consultastest::Base;

const char *const VariableBase = "TRAMVALE_INDICES_BASE";
const char *const VariablePausa = "TRAMVALE_INDICES_PAUSA";
const char *const Pausa = "pausa en el indice";

class IndicesAlDia : public consultastest::ConsultasAmbasBases {
protected:
    bool mySql() const { return GetParam() == Base::MySql; }

    // The database as the earlier schema left it: the voucher's cash rows indexed by the voucher
    // alone, and no index of the customers by name.
    void AlEsquemaAnterior() {
        ejecutar({"DROP INDEX ix_Caja_Factura ON Caja", "CREATE INDEX ix_Caja_Factura ON Caja (IdFactura)",
                  "DROP INDEX ix_Clientes_Nombre ON Clientes"});
    }

    QString Columnas(const QString &tabla, const QString &indice) {
        return testsupport::ColumnasDeIndice(*conexion, tabla, indice);
    }

    // Every index of the schema that the database holds otherwise, as "table.index".
    QStringList Distintos() {
        QStringList distintos;
        for (const data::IndiceFamilia &i : data::IndicesDefinidos(conexion->dialect()))
            if (Columnas(i.tabla, i.nombre).compare(i.columnas.join(','), Qt::CaseInsensitive) != 0)
                distintos << i.tabla + '.' + i.nombre;
        return distintos;
    }

    void CajaConFilas() {
        for (int i = 1; i <= 3; ++i)
            ejecutar(QStringLiteral(
                         "INSERT INTO Caja (CodCaja, IdFactura, IdCobroPago, Tipo) VALUES (%1, %1, -1, 'E')")
                         .arg(i));
    }
};

TEST_P(IndicesAlDia, AnEarlierDatabaseGainsTheCurrentIndexesOnceAndKeepsItsRows) {
    CajaConFilas();
    ASSERT_TRUE(Distintos().isEmpty()) << Distintos().join(' ').toStdString();
    AlEsquemaAnterior();
    EXPECT_EQ(Distintos(), QStringList({"Clientes.ix_Clientes_Nombre", "Caja.ix_Caja_Factura"}));

    EXPECT_EQ(data::PonerIndicesAlDia(*conexion), QStringList({"ix_Clientes_Nombre", "ix_Caja_Factura"}));
    EXPECT_TRUE(Distintos().isEmpty()) << Distintos().join(' ').toStdString();
    EXPECT_EQ(Columnas("Caja", "ix_Caja_Factura"), "IdFactura,IdCobroPago,Tipo");
    EXPECT_EQ(consultar("SELECT COUNT(*) FROM Caja WHERE IdCobroPago = -1").toInt(), 3);

    // Again: every index already as defined, nothing is changed.
    QStringList sentencias;
    conexion->setStatementHook([&](const QString &sql) { sentencias << sql; });
    EXPECT_TRUE(data::PonerIndicesAlDia(*conexion).isEmpty());
    conexion->setStatementHook({});
    for (const QString &sql : sentencias)
        for (const char *cambio : {"CREATE", "DROP", "ALTER"})
            EXPECT_FALSE(sql.startsWith(QLatin1String(cambio), Qt::CaseInsensitive)) << sql.toStdString();
}

// A database without a column an index names (made before the column existed) keeps running.
TEST_P(IndicesAlDia, AnIndexOverAColumnTheDatabaseLacksIsPassedOver) {
    ejecutar({"DROP INDEX ix_Caja_Factura ON Caja", "ALTER TABLE Caja DROP COLUMN Tipo",
              "DROP INDEX ix_Clientes_Nombre ON Clientes"});
    EXPECT_EQ(data::PonerIndicesAlDia(*conexion), QStringList({"ix_Clientes_Nombre"}));
    EXPECT_EQ(Columnas("Caja", "ix_Caja_Factura"), "");
    EXPECT_EQ(Distintos(), QStringList({"Caja.ix_Caja_Factura"}));
}

// A start killed while it remakes an index: on SQLite inside the transaction that dropped the old
// one, on the server while its ALTER waits for a table another session reads. The index killed
// stays as it was, the one made before it stays made, and the next start makes only what is left.
TEST_P(IndicesAlDia, AStartKilledWhileRemakingAnIndexLeavesItAsItWasAndTheNextStartFinishes) {
    CajaConFilas();
    AlEsquemaAnterior();
    // On the server another session holds the table the ALTER must lock.
    platform::db::Connection lectora;
    if (mySql()) {
        lectora.open(baseMySql->databaseText());
        lectora.beginTrans();
        lectora.driver().queryStored("SELECT COUNT(*) FROM Caja");
    }
    QProcess copia;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(VariableBase, mySql() ? baseMySql->databaseText() : dir.file(QStringLiteral("SS.mdb")));
    entorno.insert(VariablePausa, QStringLiteral("ix_Caja_Factura"));
    copia.setProcessEnvironment(entorno);
    copia.setProgram(QCoreApplication::applicationFilePath());
    copia.setArguments(
        {"--gtest_filter=IndicesCopia.DISABLED_PoneLosIndicesAlDia", "--gtest_also_run_disabled_tests"});
    copia.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    copia.start();
    ASSERT_TRUE(copia.waitForStarted());
    QByteArray salida;
    QElapsedTimer reloj;
    reloj.start();
    while (!salida.contains(Pausa) && copia.state() != QProcess::NotRunning && reloj.elapsed() < 60000) {
        copia.waitForReadyRead(100);
        salida += copia.readAllStandardOutput();
    }
    ASSERT_TRUE(salida.contains(Pausa)) << salida.toStdString();
    // The server's own session of the copy, found by what it runs: it must be inside the ALTER.
    QString sesionCopia;
    if (mySql()) {
        while (sesionCopia.isEmpty() && reloj.elapsed() < 60000) {
            const auto proceso = lectora.driver().queryStored(
                "SELECT ID FROM information_schema.PROCESSLIST WHERE INFO LIKE 'ALTER "
                "TABLE%ix_Caja_Factura%'");
            if (!proceso.rows.empty())
                sesionCopia = proceso.rows.value(0, 0).toString();
            else
                QThread::msleep(50);
        }
        ASSERT_FALSE(sesionCopia.isEmpty()) << "the copy's ALTER never reached the server";
    }
    copia.kill();  // SIGKILL: nothing of the copy runs after it
    copia.waitForFinished();
    if (mySql()) {
        // The server goes on with a statement whose client went away: it is stopped as a shutdown
        // or an administrator stops it, then the copy's session is gone with its lock.
        lectora.execute("KILL QUERY " + sesionCopia);
        lectora.rollbackTrans();
        while (reloj.elapsed() < 60000 &&
               !lectora.driver()
                    .queryStored("SELECT ID FROM information_schema.PROCESSLIST WHERE ID = " + sesionCopia)
                    .rows.empty())
            QThread::msleep(50);
    }
    EXPECT_EQ(Columnas("Caja", "ix_Caja_Factura"), "IdFactura") << "killed before it was whole";
    EXPECT_EQ(Columnas("Clientes", "ix_Clientes_Nombre"), "Empresa,Nombre") << "made before the kill";
    EXPECT_EQ(consultar("SELECT COUNT(*) FROM Caja").toInt(), 3);

    EXPECT_EQ(data::PonerIndicesAlDia(*conexion), QStringList({"ix_Caja_Factura"}));
    EXPECT_TRUE(Distintos().isEmpty()) << Distintos().join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Bases, IndicesAlDia, ::testing::Values(Base::Jet, Base::MySql),
                         consultastest::nombreBase);

// The copy the test above kills: it brings the database its environment names up to date and, just
// before it changes the index named there, says so and waits to be killed.
TEST(IndicesCopia, DISABLED_PoneLosIndicesAlDia) {
    const QString textoBase = qEnvironmentVariable(VariableBase);
    if (textoBase.isEmpty()) GTEST_SKIP() << "solo como proceso hijo";
    platform::db::Connection conexion;
    conexion.open(textoBase.startsWith(QLatin1String("DSN=")) ? textoBase
                                                              : platform::db::jetConnectionText(textoBase));
    const QString pausa = qEnvironmentVariable(VariablePausa);
    conexion.setStatementHook([&](const QString &sql) {
        const bool cambio = sql.startsWith(QLatin1String("CREATE"), Qt::CaseInsensitive) ||
                            sql.startsWith(QLatin1String("ALTER"), Qt::CaseInsensitive);
        if (!cambio || !sql.contains(pausa)) return;
        std::printf("%s\n", Pausa);
        std::fflush(stdout);
        // On the server the statement goes on once sent: the hook lets it go, and the table's lock
        // holds it there. The file's statement never runs.
        if (conexion.dialect() == platform::db::Dialect::Jet) QThread::sleep(120);
    });
    data::PonerIndicesAlDia(conexion);
}

}  // namespace
