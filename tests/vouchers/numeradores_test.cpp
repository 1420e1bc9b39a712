/*
 * Checks how voucher counters in xNumeradores are reserved, read and locked, on both a Jet file
 * and MySQL. StartBlock writes the reserved number inside a transaction that stays open until
 * EndBlock, while GetNumerador only reads. clsBloquear holds its lock the same way, through a
 * transaction around the BLOQUEO row. The objects work on the session's current connection, which
 * the last contention test swaps to play two copies of the program.
 */
#include "GrabacionFixture.h"

#include "platform/db/Connection.h"
#include "support/AvisoRegistrado.h"
#include "support/RegistroDeEsperas.h"
#include "vouchers/clsBloquear.h"
#include "vouchers/clsNumeradores.h"

#include <QElapsedTimer>
#include <QFile>

using namespace grabaciontest;

namespace {

class Numeradores : public GrabacionTest {
protected:
    void contador(const char *clave, int numerador, int empresa = 1) {
        ejecutar(QStringLiteral(
                     "INSERT INTO xNumeradores (LockedText, Numerador, Empresa, Sucursal) VALUES ('%1', "
                     "%2, %3, 1)")
                     .arg(QLatin1String(clave))
                     .arg(numerador)
                     .arg(empresa));
    }
    // Joins every matching row with commas, so a counter inserted twice would show as "57,57" and
    // a missing one as empty text.
    QString numerador(const char *clave) {
        return columna(QStringLiteral(
                           "SELECT Numerador FROM xNumeradores WHERE LockedText = '%1' AND Empresa = 1")
                           .arg(QLatin1String(clave)))
            .join(QStringLiteral(","));
    }
    void multiProposito() {
        QFile ini(dir.file(QStringLiteral("Vorn.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Opciones]\r\nUtilizarFacturaMultiProposito=S\r\n");
    }
};

TEST_P(Numeradores, ABlockReservesTheNumberByTheRulesOfItsFlags) {
    struct Caso {
        int contador;  // 0: no row
        int numero;
        bool noControlarAnterior, noControlarSiExiste;
        int resultado;
        const char *guardado;
    };
    // With the counter at 60, asking for 57 is refused with -1, or takes 57 and lowers the counter
    // when both checks are off, or yields 60 + 1 = 61 when only the first is off. A number ahead
    // of the counter, 57 after 50, is accepted and leaves a gap.
    const Caso casos[] = {
        {0, 57, false, false, 57, "57"}, {60, 57, false, false, -1, "60"}, {60, 57, true, true, 57, "57"},
        {60, 57, true, false, 61, "61"}, {50, 57, false, false, 57, "57"}, {50, 57, true, false, 57, "57"},
    };
    for (const Caso &caso : casos) {
        ejecutar(QStringLiteral("DELETE FROM xNumeradores"));
        if (caso.contador) contador("REM-R-0002", caso.contador);
        // A neighbouring counter that must still read 99 after each case, which shows that the
        // write is limited to its own key.
        contador("REM-R-0003", 99);
        clsNumeradores n;
        EXPECT_EQ(n.StartBlock(QStringLiteral("REM-R-0002"), caso.numero, caso.noControlarAnterior,
                               caso.noControlarSiExiste),
                  caso.resultado);
        // After a refused StartBlock there is nothing to end, so EndBlock answers false, and no
        // transaction may stay open either way.
        EXPECT_EQ(n.EndBlock(), caso.resultado != -1);
        EXPECT_FALSE(conexion->inTransaction());
        EXPECT_EQ(numerador("REM-R-0002"), caso.guardado) << caso.contador << "/" << caso.numero;
        EXPECT_EQ(numerador("REM-R-0003"), "99");
    }
}

TEST_P(Numeradores, AReservedNumberStaysPendingUntilTheBlockEnds) {
    contador("REM-R-0002", 10);
    clsNumeradores n;
    ASSERT_EQ(n.StartBlock(QStringLiteral("REM-R-0002"), 11, false, false), 11);
    EXPECT_TRUE(conexion->inTransaction());
    conexion->rollbackTrans();  // the copy ends before it saves its voucher
    EXPECT_EQ(numerador("REM-R-0002"), "10");
    // The rollback already took the block's transaction away, so ending it fails, just as it does
    // for an object that never started one.
    EXPECT_FALSE(n.EndBlock());
    EXPECT_FALSE(clsNumeradores().EndBlock());
}

TEST_P(Numeradores, ACounterIsReadWithoutWritingAnything) {
    contador("REM-R-0002", 40);
    contador("REM-R-0002", 70, 2);
    clsNumeradores n;
    EXPECT_EQ(n.GetNumerador(QStringLiteral("REM-R-0002")), 40);
    // An absent counter reads as 1 without its row being created, hence the count of 2 below.
    EXPECT_EQ(n.GetNumerador(QStringLiteral("PED-X-0001")), 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM xNumeradores")), 2);
}

TEST_P(Numeradores, UnderMultiPurposeNumberingTheInvoiceCountersShareOneSequence) {
    multiProposito();
    contador("FAC-B-0002", 40);
    contador("NC-B-0002", 45);
    contador("ND-B-0002", 41);
    contador("ND-B-0002", 90, 2);
    contador("REM-B-0002", 7);
    clsNumeradores n;
    // The shared value is the highest of FAC, NC and ND for the same letter and branch: 45 out of
    // 40, 45 and 41. The 90 belongs to company 2, and REM keeps its own 7.
    EXPECT_EQ(n.GetNumerador(QStringLiteral("NC-B-0002")), 45);
    EXPECT_EQ(n.GetNumerador(QStringLiteral("FAC-B-0002")), 45);
    EXPECT_EQ(n.GetNumerador(QStringLiteral("REM-B-0002")), 7);
    EXPECT_EQ(n.GetNumerador(QStringLiteral("FAC-C-0002")), 1);
}

TEST_P(Numeradores, TheGlobalLockRowIsCreatedWhenMissingAndHeldUntilReleased) {
    clsBloquear b;
    ASSERT_TRUE(b.Bloquear());
    EXPECT_TRUE(conexion->inTransaction());
    EXPECT_TRUE(b.Desbloquear());
    EXPECT_FALSE(conexion->inTransaction());
    EXPECT_EQ(columna(QStringLiteral("SELECT Numerador FROM xNumeradores WHERE LockedText = 'BLOQUEO'")),
              QStringList{"1"});
    ASSERT_TRUE(b.Bloquear());
    EXPECT_TRUE(b.Desbloquear());
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM xNumeradores")), 1);
}

TEST_P(Numeradores, AnotherCopyWaitsForTheGlobalLockAndGivesUpOnlyAfterItsBound) {
    clsBloquear b;
    // This first round creates the row, so the second copy contends for one that already exists.
    ASSERT_TRUE(b.Bloquear());
    ASSERT_TRUE(b.Desbloquear());
    ASSERT_TRUE(b.Bloquear());
    // A second copy of the program on its own connection.
    auto otra = std::make_shared<platform::db::Connection>();
    otra->open(GetParam() == Base::MySql
                   ? baseMySql->databaseText()
                   : platform::db::jetConnectionText(dir.file(QStringLiteral("SS.mdb"))));
    // A short bound, so that it is reached quickly; the tries of one lock share it.
    constexpr int Limite = 1500;
    const testsupport::EsperaAcotada acotada(Limite);
    auto propia = sesion.ConexionPrincipal;
    sesion.ConexionPrincipal = otra;
    clsBloquear segunda;
    const testsupport::RegistroDeEsperas esperas(platform::db::BoundedWait::Kind::Lock);
    QElapsedTimer reloj;
    reloj.start();
    EXPECT_FALSE(segunda.Bloquear());
    EXPECT_GE(reloj.elapsed(), Limite);
    // The tries waited one bound between them, and gave up at its deadline.
    EXPECT_EQ(esperas.vencidas(), 1);
    esperas.comprobar();
    EXPECT_FALSE(otra->inTransaction());
    // Each clsBloquear call needs its own copy's connection in the session, so it is switched back
    // before releasing b and again before the second copy retries.
    sesion.ConexionPrincipal = propia;
    EXPECT_TRUE(b.Desbloquear());
    sesion.ConexionPrincipal = otra;
    EXPECT_TRUE(segunda.Bloquear());
    EXPECT_TRUE(segunda.Desbloquear());
    sesion.ConexionPrincipal = propia;
}

INSTANTIATE_TEST_SUITE_P(Bases, Numeradores, ::testing::Values(Base::Jet, Base::MySql), nombreBase);

}  // namespace
