// Steps that stay or go together: the unit is kept only when none failed. Named steps are every one
// tried, and their failures, each after what it concerns, handed over once the transaction has ended;
// plain steps end at the first that fails.
#include "DatosFixture.h"

#include "data/SentenciasEnUnidad.h"
#include "platform/db/HeldWork.h"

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

}  // namespace
