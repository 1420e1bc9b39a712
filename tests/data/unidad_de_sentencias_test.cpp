// Steps that stay or go together: every one is tried, the unit is kept only when none failed, and
// the failures, each after what it concerns, are handed over once the transaction has ended.
#include "DatosFixture.h"

#include "data/UnidadDeSentencias.h"
#include "platform/db/HeldWork.h"

namespace {

using datostest::DatosTest;

class UnidadDeSentenciasTest : public DatosTest {
protected:
    void SetUp() override {
        DatosTest::SetUp();
        ejecutar(
            QStringLiteral("CREATE TABLE Estados (NroInterno LONG PRIMARY KEY, IdEstado LONG NOT NULL)"));
        for (const char *fila : {"(1, 0)", "(2, 0)", "(3, 0)"})
            ejecutar(QStringLiteral("INSERT INTO Estados VALUES ") + QLatin1String(fila));
    }
    static UnidadDeSentencias::Paso Cambiar(int nroInterno, const char *estado) {
        return UnidadDeSentencias::Sentencia(
            QStringLiteral("UPDATE Estados SET IdEstado = %1 WHERE NroInterno = %2")
                .arg(QLatin1String(estado))
                .arg(nroInterno),
            QStringLiteral("Comprobante %1").arg(nroInterno));
    }
};

TEST_F(UnidadDeSentenciasTest, KeepsEveryStepOrNoneAndTellsTheFailuresOnceTheUnitHasEnded) {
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
        const bool hecho = UnidadDeSentencias::Ejecutar(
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

}  // namespace
