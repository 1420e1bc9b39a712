/*
 * Exercises clsCtaCte on a real CtaCte table in two database engines: posting movements, deleting
 * them by voucher or receipt, annulling and re-enabling them, and reading customer balances. Tests
 * post through postear, which calls the class as a voucher would, or place rows with movimiento
 * when exact keys and links matter, then list the surviving keys with ids. Much of the checking is
 * about what must not happen: a zero key touching unrelated rows, an opening balance lost in a
 * failed save, or half a deletion kept. Failures are followed through the scripted dialogs and the
 * captured log.
 */
#include "CuentasFixture.h"

#include "accounts/clsCtaCte.h"
#include "common/mMainTramvaleSaldo.h"
#include "controls/frmMess.h"

#include <QLabel>

using namespace cuentastest;
using platform::Currency;
namespace MsgAnswer = platform::MsgAnswer;

namespace {

class CtaCteMovimientos : public CuentasTest {
protected:
    // The voucher writer's single posting of a credit sale, with its arguments as it passes them.
    bool postear(std::int32_t cliente, const char *operacion, std::int32_t factura, Currency debe,
                 Currency haber, std::int16_t cuota = 1, const QString &fecha = QStringLiteral("10/03/2024"),
                 const QString &vencimiento = QStringLiteral("10/04/2024"),
                 const QString &saldoInicial = QStringLiteral("N")) {
        // These go in as -1 and are filled by the call with the branch it used; postear drops
        // them, and the first test checks that they come back as 1.
        std::int32_t empresa = -1, sucursal = -1;
        QString anulada = QStringLiteral("N");
        return ctaCte.AgregarMovimiento(cliente, QString::fromLatin1(operacion), fecha, vencimiento,
                                        vencimiento, cuota, factura, 0, 0, 0, debe, haber, QString(),
                                        *conexion, Currency(), empresa, sucursal, anulada, saldoInicial);
    }
    // A movement written as another program would have left it.
    void movimiento(int id, int cliente, const char *operacion, int dia, int factura, int factura2, int cobro,
                    int cobro2, const char *debe, const char *haber, const char *anulado = "N",
                    const char *saldoInicial = "N") {
        // The key is given here and not generated, so tests can name rows by number. The day is
        // padded to two digits, 5 becoming 05, to form a valid date literal, and the amounts are
        // text with a decimal point because they go straight into the SQL.
        ejecutar(
            QStringLiteral("INSERT INTO CtaCte (IdCtaCte, IdCliente, Operacion, Fecha, Empresa, Sucursal, "
                           "Cuota, IdFactura, IdFactura2, IdCobroPago, IdCobroPago2, Debe, Haber, Anulado, "
                           "SaldoInicial) VALUES (%1, %2, '%3', '2024-03-%4 00:00:00', 1, 1, 1, %5, %6, %7, "
                           "%8, %9, %10, '%11', '%12')")
                .arg(id)
                .arg(cliente)
                .arg(QLatin1String(operacion))
                .arg(dia, 2, 10, QLatin1Char('0'))
                .arg(factura)
                .arg(factura2)
                .arg(cobro)
                .arg(cobro2)
                .arg(QLatin1String(debe), QLatin1String(haber), QLatin1String(anulado),
                     QLatin1String(saldoInicial)));
    }
    // Gives the matching keys in ascending order as one string, such as 3,5, so a single
    // comparison shows both missing and surplus rows. No match gives an empty string.
    QString ids(const QString &condicion) {
        platform::db::Recordset rs;
        rs.open(QStringLiteral("SELECT IdCtaCte FROM CtaCte WHERE ") + condicion +
                    QStringLiteral(" ORDER BY IdCtaCte"),
                *conexion);
        QStringList lista;
        for (; !rs.EOF_(); rs.moveNext()) lista << rs.field(0).value().toString();
        return lista.join(',');
    }

    clsCtaCte ctaCte;
};

TEST_P(CtaCteMovimientos, ACreditSaleLeavesOneMovementWithEveryColumnInsideTheVouchersTransaction) {
    std::int32_t empresa = -1, sucursal = -1;
    QString anulada;
    empezarComprobante();
    // The three dates go to Fecha, FechaDeuda and FechaVencimiento in that order. The last one is
    // unreadable on purpose: it must end as null without stopping the posting.
    ASSERT_TRUE(ctaCte.AgregarMovimiento(5, "DC", "10/03/2024", "10/04/2024", "no es fecha", 1, 120, 95, 0, 0,
                                         Currency(1210), Currency(), "Contado 'a 30'", *conexion,
                                         platform::CCur(QStringLiteral("1,5")), empresa, sucursal, anulada,
                                         QStringLiteral("N")));
    confirmarComprobante();
    EXPECT_EQ(empresa, 1);
    EXPECT_EQ(sucursal, 1);
    EXPECT_EQ(anulada, "N");
    platform::db::Recordset rs;
    rs.open(QStringLiteral("SELECT * FROM CtaCte"), *conexion);
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_GT(rs.value("IdCtaCte").toInt(), 0);
    EXPECT_EQ(rs.value("IdCliente").toInt(), 5);
    EXPECT_EQ(rs.value("Operacion").toString(), "DC");
    EXPECT_EQ(rs.value("Fecha").toDateTime(), QDateTime(QDate(2024, 3, 10), QTime(0, 0)));
    EXPECT_EQ(rs.value("FechaDeuda").toDateTime(), QDateTime(QDate(2024, 4, 10), QTime(0, 0)));
    EXPECT_TRUE(rs.value("FechaVencimiento").isNull());
    EXPECT_EQ(rs.value("Cuota").toInt(), 1);
    EXPECT_EQ(rs.value("IdFactura").toInt(), 120);
    EXPECT_EQ(rs.value("IdFactura2").toInt(), 95);
    EXPECT_EQ(platform::CCur(rs.value("Debe")), Currency(1210));
    EXPECT_EQ(platform::CCur(rs.value("Haber")), Currency());
    EXPECT_EQ(rs.value("Obs").toString(), "Contado 'a 30'");
    EXPECT_EQ(platform::CCur(rs.value("InteresMonto")), platform::CCur(QStringLiteral("1,5")));
    EXPECT_EQ(rs.value("Anulado").toString(), "N");
    // The N passed for an ordinary movement is stored as null; only an opening balance gets a
    // mark.
    EXPECT_TRUE(rs.value("SaldoInicial").isNull());
    EXPECT_EQ(rs.value("Empresa").toInt(), 1);
    EXPECT_EQ(rs.value("Sucursal").toInt(), 1);
}

TEST_P(CtaCteMovimientos, AnEmptyDateIsTodayAndAVoucherRolledBackTakesItsMovementsWithIt) {
    // The wait window is put up first, so that finding it hidden after the posting proves the
    // posting closed it.
    frmMess::Instancia().Mostrar();
    empezarComprobante();
    ASSERT_TRUE(postear(5, "DC", 120, Currency(100), Currency(), 1, QString()));
    EXPECT_FALSE(frmMess::Instancia().isVisible());  // a posting that went through ends any wait
    // No date was passed, so this holds only while the test's today is 10 March 2024.
    EXPECT_EQ(consultar("SELECT Fecha FROM CtaCte").toDateTime(), QDateTime(QDate(2024, 3, 10), QTime(0, 0)));
    deshacerComprobante();
    EXPECT_EQ(contar("SELECT COUNT(*) FROM CtaCte"), 0);
}

TEST_P(CtaCteMovimientos, InstalmentsOfAFinancedSaleGetKeysOfTheirOwnAndStayTogether) {
    // A row of another customer holds key 40, so the instalments have to continue from the highest
    // key of the whole table: 41, 42, 43.
    ejecutar(
        "INSERT INTO CtaCte (IdCtaCte, IdCliente, Operacion, Debe, Haber, Anulado) VALUES (40, 6, 'DC', 1, "
        "0, 'N')");
    empezarComprobante();
    for (std::int16_t cuota = 1; cuota <= 3; ++cuota)
        ASSERT_TRUE(postear(5, "DC", 120, platform::CCur(QStringLiteral("33,3333")), Currency(), cuota,
                            QStringLiteral("10/03/2024"), QStringLiteral("09/04/2024")));
    confirmarComprobante();
    EXPECT_EQ(ids("IdFactura = 120"), "41,42,43");
    EXPECT_EQ(contar("SELECT COUNT(*) FROM CtaCte WHERE IdFactura = 120 AND Cuota IN (1, 2, 3)"), 3);
    // All four decimals must survive storage: 3 * 33,3333 = 99,9999, where rounding to cents would
    // give 99,99.
    EXPECT_EQ(importe("SELECT SUM(Debe) FROM CtaCte WHERE IdFactura = 120"),
              platform::CCur(QStringLiteral("99,9999")));
}

TEST_P(CtaCteMovimientos, AnOpeningBalanceReplacesTheCustomersEarlierOne) {
    // Rows 1 and 2 are the opening balance to be replaced, one on each side of the account. Row 3
    // is another customer's and row 4 an ordinary movement, so both must stay.
    movimiento(1, 5, "DC", 1, 0, 0, 0, 0, "500", "0", "N", "S");
    movimiento(2, 5, "CO", 1, 0, 0, 0, 0, "0", "50", "N", "S");
    movimiento(3, 6, "DC", 1, 0, 0, 0, 0, "70", "0", "N", "S");
    movimiento(4, 5, "DC", 2, 120, 0, 0, 0, "100", "0");
    ASSERT_TRUE(postear(5, "DC", 0, Currency(800), Currency(), 0, QStringLiteral("01/01/2024"), QString(),
                        QStringLiteral("S")));
    // The new balance takes key 5, after the 4 that was the highest, and customer 6 keeps row 3.
    EXPECT_EQ(ids("SaldoInicial = 'S'"), "3,5");
    EXPECT_EQ(ids("IdCliente = 5"), "4,5");
    // An ordinary movement deletes nothing and is not marked.
    ASSERT_TRUE(postear(5, "DC", 121, Currency(10), Currency()));
    EXPECT_EQ(ids("SaldoInicial = 'S'"), "3,5");
    EXPECT_TRUE(consultar("SELECT SaldoInicial FROM CtaCte WHERE IdFactura = 121").isNull());
}

TEST_P(CtaCteMovimientos, CancelAfterAFailureSavesNothingAndKeepsTheOpeningBalance) {
    movimiento(1, 5, "DC", 1, 0, 0, 0, 0, "500", "0", "N", "S");
    dialogos.answer(MsgAnswer::Retry);
    dialogos.answer(MsgAnswer::Cancel);
    // A date the database cannot read: no fresh key cures it, so the user is asked at once.
    EXPECT_FALSE(postear(5, "DC", 0, Currency(800), Currency(), 0, QStringLiteral("31/02/2024"), QString(),
                         QStringLiteral("S")));
    ASSERT_EQ(dialogos.shown().size(), 2u);
    EXPECT_EQ(dialogos.shown()[0].text,
              "¿ Hay un problema al intentar guardar en la cuenta corriente. ¿ Reintenta o Cancela ?");
    EXPECT_EQ(dialogos.shown()[0].style, 37);
    EXPECT_EQ(dialogos.shown()[0].title, "");
    // The old row is still there under its own key, so the deletion that makes room for a new
    // opening balance was undone together with the failed insert.
    EXPECT_EQ(ids("1 = 1"), "1");
    EXPECT_EQ(texto("SELECT SaldoInicial FROM CtaCte"), "S");
    // One line for each of the two failed tries, then one for the cancellation.
    const QStringList lineas = lineasDeLog("clsCtaCte.AgregarMovimiento.");
    ASSERT_EQ(lineas.size(), 3);
    EXPECT_TRUE(lineas[0].startsWith("clsCtaCte.AgregarMovimiento. <13> ")) << lineas[0].toStdString();
    EXPECT_EQ(lineas[2], "clsCtaCte.AgregarMovimiento. Se cancelo reintento de grabado en cuenta corriente");
}

TEST_P(CtaCteMovimientos, AKeyThatKeepsClashingIsTriedSixTimesThenRetryGoesOnUntilItSaves) {
    // Another writer's row holds the voucher in a unique index: a fresh key cannot get past it.
    ejecutar("CREATE UNIQUE INDEX ux_prueba ON CtaCte (IdFactura)");
    movimiento(1, 6, "DC", 1, 120, 0, 0, 0, "1", "0");
    QString esperaAlPreguntar;
    // Starts as true so that the check for false at the end also proves the callback ran.
    bool esperaVisible = true;
    // Runs while the question is being shown, before its answer is used: it notes the state of the
    // wait window and removes the blocking row, so the try that follows Retry can succeed.
    dialogos.onShown([&](const platform::ScriptedDialogService::Shown &) {
        esperaAlPreguntar = frmMess::Instancia().Label1->text();
        esperaVisible = frmMess::Instancia().isVisible();
        ejecutar("DELETE FROM CtaCte WHERE IdCtaCte = 1");
    });
    dialogos.answer(MsgAnswer::Retry);
    EXPECT_TRUE(postear(5, "DC", 120, Currency(100), Currency()));
    EXPECT_EQ(dialogos.shown().size(), 1u);
    // The wait window told of the retries and was closed before the question.
    EXPECT_EQ(esperaAlPreguntar, "Reintentando guardar en Cuenta Corriente...");
    EXPECT_FALSE(esperaVisible);
    // Six failed tries, each logged; the seventh, after the answer, saves and adds no line.
    EXPECT_EQ(lineasDeLog("clsCtaCte.AgregarMovimiento.").size(), 6);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM CtaCte WHERE IdFactura = 120 AND IdCliente = 5"), 1);
}

TEST_P(CtaCteMovimientos, DeletionByKeyTakesEveryMovementHoldingItInEitherColumn) {
    // CO and PA delete by the receipt key, DC and DP by the invoice key. The other operations are
    // refused even with both keys given, and so is an operation whose own key is zero, though the
    // other key is set.
    struct Caso {
        const char *operacion;
        std::int32_t factura, cobro;
        bool respuesta;
        const char *quedan;
    } casos[] = {
        {"CO", 0, 7, true, "1,2,5,6"},        {"PA", 0, 7, true, "1,2,5,6"},
        {"DC", 120, 0, true, "3,4,5,6"},      {"DP", 120, 7, true, "3,4,5,6"},
        {"CC", 120, 7, false, "1,2,3,4,5,6"}, {"CP", 120, 7, false, "1,2,3,4,5,6"},
        {"DC", 0, 7, false, "1,2,3,4,5,6"},   {"CO", 120, 0, false, "1,2,3,4,5,6"},
        {"XX", 120, 7, false, "1,2,3,4,5,6"},
    };
    for (const Caso &c : casos) {
        ejecutar("DELETE FROM CtaCte");
        movimiento(1, 5, "DC", 1, 120, 0, 0, 0, "100", "0");
        // This row and row 4 hold the key in the second column and belong to customer 6. They go
        // as well when customer 5 is passed, so the key alone decides what is deleted.
        movimiento(2, 6, "CC", 1, 95, 120, 0, 0, "0", "10");
        movimiento(3, 5, "CO", 1, 0, 0, 7, 0, "0", "40");
        movimiento(4, 6, "CO", 1, 0, 0, 8, 7, "0", "5");
        movimiento(5, 5, "DC", 1, 121, 0, 0, 0, "60", "0");
        // With zero in all four links, this row would be swept away by a deletion on a zero key.
        movimiento(6, 5, "CO", 1, 0, 0, 0, 0, "0", "1");
        log.clear();
        EXPECT_EQ(ctaCte.EliminarMovimiento(5, QLatin1String(c.operacion), c.factura, c.cobro, *conexion),
                  c.respuesta)
            << c.operacion;
        EXPECT_EQ(ids("1 = 1"), c.quedan) << c.operacion;
        // A deletion that goes through logs nothing; a refused one leaves exactly one line.
        EXPECT_EQ(log.size(), c.respuesta ? 0 : 1) << c.operacion;
        if (!c.respuesta) {
            EXPECT_EQ(log.value(0),
                      "3|No se elimino el registro de CtaCte porque lIdFactura es cero y modificaria "
                      "masivamente la tabla");
        }
    }
}

TEST_P(CtaCteMovimientos, ADeletedVoucherTakesItsMovementsAndIsUnlinkedWhereItIsTheSecond) {
    // Types 1 and 3 on credit delete row 1 and set the second link of row 2 from 120 to 0, keeping
    // the row because its first voucher is 95. Type 11, a cash sale and a zero key change nothing.
    struct Caso {
        std::int32_t factura, tipo;
        bool contado;
        const char *quedan;
        const char *segundas;  // IdFactura2 of movement 2
    } casos[] = {
        {120, 1, false, "2,3", "0"},    {120, 3, false, "2,3", "0"},   {120, 11, false, "1,2,3", "120"},
        {120, 1, true, "1,2,3", "120"}, {0, 1, false, "1,2,3", "120"},
    };
    for (const Caso &c : casos) {
        ejecutar("DELETE FROM CtaCte");
        movimiento(1, 5, "DC", 1, 120, 0, 0, 0, "100", "0");
        movimiento(2, 5, "CC", 2, 95, 120, 0, 0, "0", "10");
        movimiento(3, 5, "DC", 3, 121, 0, 0, 0, "60", "0");
        // The answer is true even where there was nothing to do; false is left for a real failure.
        EXPECT_TRUE(ctaCte.EliminarXFactura(c.factura, c.tipo, c.contado)) << c.tipo;
        EXPECT_EQ(ids("1 = 1"), c.quedan) << c.tipo;
        EXPECT_EQ(texto("SELECT IdFactura2 FROM CtaCte WHERE IdCtaCte = 2"), c.segundas) << c.tipo;
    }
    EXPECT_EQ(dialogos.shown().size(), 0u);
}

TEST_P(CtaCteMovimientos, AFailureUnlinkingTheVoucherKeepsItsMovementsAndIsShownOnce) {
    movimiento(1, 5, "DC", 1, 120, 0, 0, 0, "100", "0");
    movimiento(2, 5, "CC", 2, 95, 120, 0, 0, "0", "10");
    // The index goes before the column because Jet does not drop a column that an index still
    // uses. Without the column the unlinking fails while deletion by IdFactura alone could still
    // work, which is the half-done result ruled out below.
    ejecutar({"DROP INDEX ix_CtaCte_Factura2 ON CtaCte", "ALTER TABLE CtaCte DROP COLUMN IdFactura2"});
    EXPECT_FALSE(ctaCte.EliminarXFactura(120, 1, false));
    EXPECT_EQ(ids("1 = 1"), "1,2");
    EXPECT_EQ(dialogos.shown().size(), 1u);
    const QStringList lineas = lineasDeLog("clsCtaCte.EliminarXFactura. lIdFactura = 120 <");
    ASSERT_EQ(lineas.size(), 1);
    // The number between the angle brackets is the error's; zero there would mean the failure was
    // logged after its error had been lost.
    EXPECT_FALSE(lineas[0].endsWith("<0> "));
}

TEST_P(CtaCteMovimientos, AnnullingAndReEnablingMoveTheBalancesBackAndForth) {
    sesion.ArmarFiltroEmpresaSucursal();
    movimiento(1, 5, "DC", 1, 120, 0, 0, 0, "100", "0");
    movimiento(2, 5, "CC", 2, 121, 120, 0, 0, "0", "30");
    movimiento(3, 5, "CO", 3, 0, 0, 7, 0, "0", "20");
    movimiento(4, 5, "DC", 9, 122, 0, 0, 0, "5", "0");
    const QDateTime dia9(QDate(2024, 3, 9), QTime(0, 0));
    // Each step starts from the state the one before left, so the order counts. anulados lists the
    // rows annulled after the step, and the two balances are those before the 9th and up to the
    // 9th.
    struct Paso {
        const char *operacion;
        std::int32_t factura, cobro;
        bool habilitar;
        const char *anulados;
        int saldoAnterior, hastaFecha;
    } pasos[] = {
        {"CC", 120, 0, false, "1,2", -20, -15},
        {"CO", 0, 7, false, "1,2,3", 0, 5},
        {"CC", 120, 0, true, "3", 70, 75},
        {"CO", 0, 7, true, "", 50, 55},
    };
    for (const Paso &p : pasos) {
        log.clear();
        ASSERT_TRUE(ctaCte.AnularMovimiento(5, QLatin1String(p.operacion), p.factura, p.cobro, p.habilitar));
        EXPECT_EQ(ids("Anulado = 'S'"), p.anulados);
        // Re-enabled rows must hold N again and not null. Empty parts are skipped because
        // splitting an empty string gives one empty piece, and the last step would then expect 3
        // rows instead of 4.
        EXPECT_EQ(contar("SELECT COUNT(*) FROM CtaCte WHERE Anulado = 'N'"),
                  4 - ids("Anulado = 'S'").split(',', Qt::SkipEmptyParts).size());
        // SaldoAnterior leaves out the day asked and the other reader includes it, so they differ
        // by the 5 of row 4. After the third step, 100 - 30 = 70 before the 9th and 75 with it.
        EXPECT_EQ(ctaCte.SaldoAnterior(5, dia9), Currency(p.saldoAnterior)) << p.operacion;
        EXPECT_EQ(ctaCte.ObtenerSaldoClientesHastaFecha(dia9, 5), Currency(p.hastaFecha)) << p.operacion;
        EXPECT_EQ(ctaCte.ObtenerSaldoClientesHastaFecha(dia9, -1), Currency(p.hastaFecha)) << p.operacion;
        ASSERT_EQ(log.size(), 1);
        EXPECT_EQ(log[0], QStringLiteral(
                              "3|clsCtaCte.AnularMovimiento. lIdCliente = 5, sOperacion = %1, lIdFactura = "
                              "%2, lIdCobroPago = %3, bHabilitar = %4 <0> ")
                              .arg(QLatin1String(p.operacion))
                              .arg(p.factura)
                              .arg(p.cobro)
                              .arg(p.habilitar ? "Verdadero" : "Falso"));
    }
}

TEST_P(CtaCteMovimientos, AnnullingWithoutAKeyChangesNothing) {
    // Both the invoice and the receipt key of this row are zero, so an update by either zero key
    // would mark it and fail the last check.
    movimiento(1, 5, "DC", 1, 0, 0, 0, 0, "100", "0");
    for (const auto &[operacion, factura, cobro] :
         {std::tuple{"DC", 0, 7}, std::tuple{"CO", 120, 0}, std::tuple{"XX", 120, 7}}) {
        log.clear();
        EXPECT_FALSE(ctaCte.AnularMovimiento(5, QLatin1String(operacion), factura, cobro, false));
        ASSERT_EQ(log.size(), 1);
        EXPECT_TRUE(
            log[0].startsWith("3|clsCtaCte.AnularMovimiento. Se cancelo porque lValor era igual a cero y "
                              "actualizaria masivamente la tabla. Valores: lIdCliente = 5, sOperacion = "));
        EXPECT_TRUE(log[0].endsWith(" <0> "));
    }
    EXPECT_EQ(texto("SELECT Anulado FROM CtaCte"), "N");
}

TEST_P(CtaCteMovimientos, AFailedAnnulmentIsShownOnceLoggedWithItsErrorAndAnsweredNo) {
    movimiento(1, 5, "DC", 1, 120, 0, 0, 0, "100", "0");
    // The missing column makes the update itself fail, unlike the refusals of the test above,
    // which stop before it and log error 0.
    ejecutar("ALTER TABLE CtaCte DROP COLUMN Anulado");
    EXPECT_FALSE(ctaCte.AnularMovimiento(5, "DC", 120, 0, false));
    EXPECT_EQ(dialogos.shown().size(), 1u);
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(
        log[0].startsWith("3|clsCtaCte.AnularMovimiento. lIdCliente = 5, sOperacion = DC, lIdFactura = 120, "
                          "lIdCobroPago = 0, bHabilitar = Falso <"));
    EXPECT_FALSE(log[0].endsWith("<0> "));
}

TEST_P(CtaCteMovimientos, CustomerBalancesCountTheirOwnOperationsOfTheBranchOnTheDaysAsked) {
    movimiento(1, 5, "DC", 1, 120, 0, 0, 0, "100.1234", "0");
    movimiento(2, 5, "CO", 5, 0, 0, 7, 0, "0", "40");
    movimiento(3, 6, "DC", 5, 121, 0, 0, 0, "60", "0");
    movimiento(4, 5, "DP", 5, 122, 0, 0, 0, "0", "1000");
    movimiento(5, 5, "CC", 9, 123, 0, 0, 0, "0", "10");
    // Moves customer 6's 60 to another branch, so a balance over all customers must come out the
    // same as customer 5's.
    ejecutar("UPDATE CtaCte SET Sucursal = 2 WHERE IdCtaCte = 3");
    const QDateTime dia(QDate(2024, 3, 5), QTime(0, 0)), dia9(QDate(2024, 3, 9), QTime(0, 0));
    EXPECT_EQ(ctaCte.SaldoAnterior(5, dia), platform::CCur(QStringLiteral("100,1234")));
    EXPECT_EQ(ctaCte.SaldoAnterior(9, dia), Currency());
    // SaldoAnterior counts the DP row as well: 100,1234 - 40 - 1000 = -939,8766, with four
    // decimals kept.
    EXPECT_EQ(ctaCte.SaldoAnterior(5, dia9), platform::CCur(QStringLiteral("-939,8766")));
    // This reader leaves out the DP row and rounds to cents: 100,1234 - 40 = 60,1234, given as
    // 60,12.
    EXPECT_EQ(ctaCte.ObtenerSaldoClientesHastaFecha(dia, 5), platform::CCur(QStringLiteral("60,12")));
    EXPECT_EQ(ctaCte.ObtenerSaldoClientesHastaFecha(dia, -1), platform::CCur(QStringLiteral("60,12")));
    // Both ends of the range count, so a single day gives the 40 collected on the 5th; up to the
    // 9th the 10 of row 5 joins it, giving -50.
    EXPECT_EQ(ctaCte.ObtenerSaldoClientesEntreFechas(dia, dia, -1), Currency(-40));
    EXPECT_EQ(ctaCte.ObtenerSaldoClientesEntreFechas(dia, dia9, 5), Currency(-50));
    EXPECT_EQ(ctaCte.ObtenerSaldoClientesEntreFechas(dia9, dia9, 6), Currency());
}

TEST_P(CtaCteMovimientos, TheAccountBalanceFollowsPostingAndDeletionOfAVoucher) {
    ejecutar(
        "INSERT INTO Facturas (NroInterno, Empresa, Sucursal, Tipo, IdCliente) VALUES (130, 1, 1, 3, 5)");
    ASSERT_TRUE(postear(5, "DC", 120, Currency(1210), Currency()));
    ASSERT_TRUE(postear(5, "CC", 130, Currency(), Currency(210)));
    const auto saldo = [] {
        // Asks again on each call, so the same lambda shows the balance after every step.
        return mMainTramvale::SaldoCtaCteHastaFecha(5, "C", -1, false, false, QDateTime());
    };
    EXPECT_EQ(saldo(), Currency(1000));
    ASSERT_TRUE(ctaCte.AnularMovimiento(5, "CC", 130, 0, false));
    EXPECT_EQ(saldo(), Currency(1210));
    ASSERT_TRUE(ctaCte.AnularMovimiento(5, "CC", 130, 0, true));
    EXPECT_EQ(saldo(), Currency(1000));
    ASSERT_TRUE(ctaCte.EliminarXFactura(120, 1, false));
    // Only the movement of 120 is gone; the 210 in favour of the customer under 130 stays and
    // turns the balance negative.
    EXPECT_EQ(saldo(), Currency(-210));
}

// Runs every test above once per engine, so SQL added to them has to be valid in both Jet and
// MySQL.
INSTANTIATE_TEST_SUITE_P(Bases, CtaCteMovimientos, ::testing::Values(Base::Jet, Base::MySql), nombreBase);

}  // namespace
