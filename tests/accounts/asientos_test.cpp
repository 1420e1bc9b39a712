/*
 * Tests the reversal and deletion of journal entries against a journal kept in its own database
 * file. The fixture fills that file, makes it the session's accounting base and keeps a second
 * handle on it, so the tests can read the journal directly even after the session has lost it.
 * Failures and competing writers are imitated with triggers in the file, and the tests then check
 * that an entry and its lines stand or fall together. InvertirAsiento answers the new number, 0
 * for an entry that does not exist and -1 for a failure.
 */
#include "common/ConsultasFixture.h"

#include "accounts/clsAsientos.h"
#include "data/SchemaInstaller.h"
#include "platform/runtime/Conversions.h"
#include "session/RegistroActividad.h"
#include "support/FalloInyectado.h"
#include "support/FamilyDatabase.h"
#include "support/SqliteDirecto.h"

#include <functional>

using platform::Currency;

namespace {

// The journal on a file of its own, open as the session's BaseContabilidad: entries 1 to 40, entry
// 15 of an invoice with three lines, entry 16 with one.
class Asientos : public consultastest::ConsultasTest {
protected:
    void SetUp() override {
        ConsultasTest::SetUp();
        // The tests compare Carga and the date of a new line with this moment.
        platform::Clock::setFixed(QDateTime(QDate(2024, 3, 20), QTime(11, 45, 0)));
        mMainTramvale::EstablecerEscritorActividad(
            [this](long accion, const QString &texto) { log << QString::number(accion) + "|" + texto; });
        diario = std::make_shared<platform::db::Connection>();
        schema::createJetDatabase(*diario, archivo());
        schema::runFile(*diario, "jet/contabilidad.sql");
        // Session and fixture share one connection, so what the class writes is visible at once to
        // enElDiario and lineas.
        sesion.BaseContabilidad = diario;
        // Forty headers make 41 the next free number, which the reversal tests count on.
        for (int n = 1; n <= 40; ++n)
            diario->execute(
                QStringLiteral("INSERT INTO Asientos (Asiento, Cuenta, TComp, Fecha, Detalle) VALUES (%1, "
                               "'', 'FA', '2024-03-01 00:00:00', 'Asiento %1')")
                    .arg(n));
        // The stored type is FA'<A>|, with four characters that the reversal is expected to turn
        // into underscores.
        diario->execute("UPDATE Asientos SET TComp = 'FA''<A>|' WHERE Asiento = 15");
        // Entry 15 balances: 121 in debit against 100 and 21 in credit. Entry 16 has a line of its
        // own, to show that work on 15 leaves other entries alone.
        for (const char *l : {"15, '1.1.01', 'Caja', 121, 0", "15, '4.1.01', 'Ventas', 0, 100",
                              "15, '2.1.05', 'IVA Débito Fiscal', 0, 21", "16, '1.1.01', 'Caja', 5, 0"})
            diario->execute(
                QStringLiteral("INSERT INTO Asientos_Items (Asiento, Cuenta, CuenDesc, Debe, Haber, Fecha) "
                               "VALUES (") +
                QString::fromUtf8(l) + QStringLiteral(", '2024-03-01 00:00:00')"));
    }
    void TearDown() override {
        // The writer holds a pointer to this fixture and must not outlive it.
        mMainTramvale::EstablecerEscritorActividad({});
        diario.reset();
        ConsultasTest::TearDown();
    }

    QString archivo() { return dir.file("Contabilidad.mdb"); }
    // Reads straight from the journal's connection, so the checks do not depend on the class under
    // test.
    QVariant enElDiario(const QString &sql) { return testsupport::scalar(*diario, sql); }
    // Gives each line as account, description, debit, credit and date joined by bars, in the order
    // of Id. The date is cut to its first 10 characters, leaving out the time.
    QStringList lineas(std::int32_t asiento) {
        QStringList filas;
        for (const auto &f :
             diario->driver()
                 .query(QStringLiteral("SELECT Cuenta, CuenDesc, Debe, Haber, Fecha FROM Asientos_Items "
                                       "WHERE Asiento = %1 ORDER BY Id")
                            .arg(asiento))
                 .rows)
            filas << QStringList{f[0].toString(), f[1].toString(), platform::CStr(platform::CCur(f[2])),
                                 platform::CStr(platform::CCur(f[3])), f[4].toString().left(10)}
                         .join('|');
        return filas;
    }

    std::shared_ptr<platform::db::Connection> diario;
    QStringList log;
    clsAsientos asientos;
};

TEST_F(Asientos, AReversingEntryTakesTheNextNumberWithDebitAndCreditExchanged) {
    const QDateTime anulacion(QDate(2024, 3, 20), QTime(0, 0));
    // 41 follows the highest number, 40.
    EXPECT_EQ(asientos.InvertirAsiento(15, anulacion, "Anulación de FA A 0001-00000015"), 41);
    // FA'<A>| becomes FA__A__: the apostrophe and each of <, > and | are replaced one for one, so
    // the length stays the same.
    EXPECT_EQ(enElDiario("SELECT TComp FROM Asientos WHERE Asiento = 41").toString(), "FA__A__");
    EXPECT_EQ(enElDiario("SELECT Detalle FROM Asientos WHERE Asiento = 41").toString(),
              "Anulación de FA A 0001-00000015");
    EXPECT_EQ(enElDiario("SELECT Cuenta FROM Asientos WHERE Asiento = 41").toString(), "");
    // Fecha is the date the caller passes, while Carga below is the moment of writing taken from
    // the clock.
    EXPECT_EQ(enElDiario("SELECT Fecha FROM Asientos WHERE Asiento = 41").toString().left(10), "2024-03-20");
    EXPECT_EQ(platform::CDate(enElDiario("SELECT Carga FROM Asientos WHERE Asiento = 41")),
              platform::Clock::now());
    // The lines by account: a journal's lines carry no key to keep any other order by.
    EXPECT_EQ(lineas(41),
              (QStringList{"1.1.01|Caja|0|121|2024-03-20", "2.1.05|IVA Débito Fiscal|21|0|2024-03-20",
                           "4.1.01|Ventas|100|0|2024-03-20"}));
    // The reversal adds an entry of its own; the lines of the original remain.
    EXPECT_EQ(lineas(15).size(), 3);

    // Without lines and with no voucher type, the header alone with an empty type.
    diario->execute("UPDATE Asientos SET TComp = NULL WHERE Asiento = 20");
    // The first reversal took 41, so this one gets 42.
    EXPECT_EQ(asientos.InvertirAsiento(20, anulacion, "Sin lineas"), 42);
    EXPECT_EQ(enElDiario("SELECT TComp FROM Asientos WHERE Asiento = 42").toString(), "");
    EXPECT_TRUE(lineas(42).isEmpty());
    EXPECT_TRUE(dialogos.shown().empty());
}

TEST_F(Asientos, AMissingEntryOrAJournalNotOpenIsToldAndWritesNothing) {
    const QDateTime anulacion(QDate(2024, 3, 20), QTime(0, 0));
    // Zero means the entry was looked for and not found; the next part expects -1 when the journal
    // could not be read at all.
    EXPECT_EQ(asientos.InvertirAsiento(99, anulacion, "x"), 0);
    ASSERT_EQ(dialogos.shown().size(), 1u);
    EXPECT_EQ(dialogos.shown()[0].text,
              "El asiento 99 correspondiente al comprobante no existe en la contabilidad. No se pudo crear "
              "el asiento "
              "correspondiente al comprobante anulado");
    EXPECT_EQ(dialogos.shown()[0].style, platform::MsgStyle::Critical);
    EXPECT_EQ(enElDiario("SELECT COUNT(*) FROM Asientos").toInt(), 40);

    // A journal that is not open says nothing of the entry: the reversal fails, and says why.
    const struct {
        const char *caso;
        // Each case only replaces the session's pointer. The fixture's own handle stays open,
        // which is why the counts after the loop can still be read.
        std::function<void()> cerrar;
    } casos[] = {{"no journal", [&] { sesion.BaseContabilidad.reset(); }},
                 {"a journal closed",
                  [&] { sesion.BaseContabilidad = std::make_shared<platform::db::Connection>(); }}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        c.cerrar();
        // Each case must show exactly one message, so those of the previous one are removed first.
        dialogos.clear();
        EXPECT_EQ(asientos.InvertirAsiento(15, anulacion, "x"), -1);
        ASSERT_EQ(dialogos.shown().size(), 1u);
        EXPECT_EQ(dialogos.shown()[0].text,
                  "No se pudo leer el asiento 15 de la contabilidad (La base de contabilidad no está "
                  "abierta). No se pudo crear el asiento correspondiente al comprobante anulado");
        EXPECT_EQ(dialogos.shown()[0].style, platform::MsgStyle::Critical);
        EXPECT_FALSE(asientos.EliminarAsiento(15));
    }
    // Neither the failed reversals nor the refused deletions changed a row: 40 headers and the 4
    // lines the fixture wrote.
    EXPECT_EQ(enElDiario("SELECT COUNT(*) FROM Asientos").toInt(), 40);
    EXPECT_EQ(enElDiario("SELECT COUNT(*) FROM Asientos_Items").toInt(), 4);
}

// Here Asientos_Items has no Id column and its lines no date, so the reversal must work without
// relying on either.
TEST_F(Asientos, AJournalWithOnlyItsOwnColumnsReversesAnEntry) {
    auto propio = std::make_shared<platform::db::Connection>();
    schema::createJetDatabase(*propio, dir.file("Propio.mdb"));
    propio->execute(
        "CREATE TABLE Asientos (Asiento LONG NOT NULL, Cuenta TEXT(50), TComp TEXT(50), Fecha DATETIME, "
        "Detalle TEXT(255), Carga DATETIME, Modificado DATETIME, CONSTRAINT PrimaryKey PRIMARY KEY "
        "(Asiento))");
    propio->execute(
        "CREATE TABLE Asientos_Items (Asiento LONG, Cuenta TEXT(50), CuenDesc TEXT(100), Debe CURRENCY, "
        "Haber CURRENCY, Fecha DATETIME)");
    propio->execute("INSERT INTO Asientos (Asiento, TComp, Detalle) VALUES (7, 'FA', 'Asiento 7')");
    // The lines go in with 4.1.01 first and without a Fecha, which stays null.
    for (const char *l : {"7, '4.1.01', 'Ventas', 0, 100", "7, '1.1.01', 'Caja', 100, 0"})
        propio->execute(QStringLiteral("INSERT INTO Asientos_Items (Asiento, Cuenta, CuenDesc, Debe, Haber) "
                                       "VALUES (") +
                        QString::fromUtf8(l) + QStringLiteral(")"));
    // From here the class works on this journal; the fixture's own stays as it was.
    sesion.BaseContabilidad = propio;

    // Entry 7 is the only one, so the reversal becomes 8.
    EXPECT_EQ(asientos.InvertirAsiento(7, QDateTime(QDate(2024, 3, 20), QTime(0, 0)), "Anulación"), 8);
    QStringList filas;
    // Ordered by account because this table has no Id to sort by, which is also why lineas cannot
    // be used here.
    for (const auto &f : propio->driver()
                             .query("SELECT Cuenta, Debe, Haber FROM Asientos_Items WHERE Asiento = 8 ORDER "
                                    "BY Cuenta")
                             .rows)
        filas << f[0].toString() + "|" + platform::CStr(platform::CCur(f[1])) + "|" +
                     platform::CStr(platform::CCur(f[2]));
    EXPECT_EQ(filas, (QStringList{"1.1.01|0|100", "4.1.01|100|0"}));
    // A type without special characters is copied unchanged.
    EXPECT_EQ(testsupport::scalar(*propio, "SELECT TComp FROM Asientos WHERE Asiento = 8").toString(), "FA");
    EXPECT_TRUE(dialogos.shown().empty());
}

TEST_F(Asientos, AFailureInTheLinesLeavesNoHeader) {
    // Only the line of account 2.1.05 is refused, so the header and other lines can be accepted
    // before the failure. Finding no entry 41 afterwards shows that those were undone as well.
    testsupport::hacerFallar(*diario, archivo(), "INSERT", "Asientos_Items", "fallo_inyectado",
                             "NEW.Cuenta = '2.1.05'");
    EXPECT_EQ(asientos.InvertirAsiento(15, QDateTime(QDate(2024, 3, 20), QTime(0, 0)), "x"), -1);
    EXPECT_EQ(enElDiario("SELECT COUNT(*) FROM Asientos").toInt(), 40);
    EXPECT_TRUE(lineas(41).isEmpty());
    // This failure is reported only through the -1, unlike a missing entry or a closed journal,
    // which also show a message.
    EXPECT_TRUE(dialogos.shown().empty());
}

// The trigger's condition leaves out the detail 'otro', so its own insert does not set it off
// again. Both rows with 41 are undone together, so the highest number is still 40 and reading it
// again would give 41 once more; reaching 42 takes a step past the refused number.
TEST_F(Asientos, ANumberTakenMeanwhileMovesTheEntryToTheNext) {
    // Another writer's entry 41 appears as this one is written, and is refused with it.
    testsupport::ejecutarEnArchivo(
        archivo(),
        "CREATE TRIGGER otro BEFORE INSERT ON Asientos WHEN NEW.Asiento = 41 AND NEW.Detalle <> 'otro' "
        "BEGIN INSERT INTO Asientos (Asiento, Detalle) VALUES (41, 'otro'); END");
    EXPECT_EQ(asientos.InvertirAsiento(15, QDateTime(QDate(2024, 3, 20), QTime(0, 0)), "x"), 42);
    EXPECT_EQ(lineas(42).size(), 3);
    EXPECT_TRUE(lineas(41).isEmpty());
}

TEST_F(Asientos, DeletingAnEntryTakesItsLinesTogetherAndLogsIt) {
    // Number 0 is refused, and all 4 lines are still there.
    EXPECT_FALSE(asientos.EliminarAsiento(0));
    EXPECT_EQ(enElDiario("SELECT COUNT(*) FROM Asientos_Items").toInt(), 4);

    // Makes the deletion of the lines fail. The header must then survive too, and nothing may be
    // logged, since the log tells only of deletions that were completed.
    testsupport::hacerFallar(*diario, archivo(), "DELETE", "Asientos_Items");
    EXPECT_FALSE(asientos.EliminarAsiento(15));
    EXPECT_EQ(enElDiario("SELECT COUNT(*) FROM Asientos WHERE Asiento = 15").toInt(), 1);
    EXPECT_EQ(lineas(15).size(), 3);
    EXPECT_TRUE(log.isEmpty());
    // The trigger would refuse the next deletion as well, so it has to go first.
    testsupport::dejarDeFallar(*diario, archivo());

    EXPECT_TRUE(asientos.EliminarAsiento(15));
    EXPECT_EQ(enElDiario("SELECT COUNT(*) FROM Asientos WHERE Asiento = 15").toInt(), 0);
    EXPECT_TRUE(lineas(15).isEmpty());
    // The line of entry 16 shows that the deletion is limited to the number given.
    EXPECT_EQ(lineas(16).size(), 1);
    EXPECT_EQ(log, QStringList{"2|Se elimino el Asiento 15"});
    EXPECT_TRUE(dialogos.shown().empty());
}

TEST_F(Asientos, ANewLineAndANewEntryStartEmpty) {
    const clsAsientosItems linea;
    EXPECT_EQ(linea.Asiento, 0);
    EXPECT_EQ(linea.CuenDesc, "");
    EXPECT_EQ(linea.Cuenta, "");
    EXPECT_EQ(linea.Debe, Currency());
    EXPECT_EQ(linea.Haber, Currency());
    // A new line takes its date from the clock, here the day fixed in SetUp, while its other
    // fields start at zero or empty.
    EXPECT_EQ(linea.Fecha, QDate(2024, 3, 20));
    asientos.TipoComp = "FA";
    // Puts in a real line, so that the null found after Clear can only come from Clear.
    asientos.Items().push_back(std::make_unique<clsAsientosItems>());
    asientos.Clear();
    // Clear leaves a list of one null pointer, not an empty list, so code that walks Items must
    // expect a null element. It does not touch TipoComp.
    ASSERT_EQ(asientos.Items().size(), 1u);
    EXPECT_EQ(asientos.Items()[0], nullptr);
    EXPECT_EQ(asientos.TipoComp, "FA");
}

}  // namespace
