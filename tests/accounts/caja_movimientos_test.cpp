/*
 * Exercises clsCaja against a real Caja table, each case once on a Jet file and once on MySQL, and
 * reads the table back to see what was stored. Rows under test are written through the class,
 * while rows that must already exist are inserted by plain SQL, so a case does not rest on the
 * code it checks. The fixture's connection, message list and log are shared by the class and the
 * checks. Where a voucher's transaction matters, it is opened before the movement is written and
 * committed or rolled back before the final reading.
 */
#include "CuentasFixture.h"

#include "accounts/clsCaja.h"
#include "data/basMySQL.h"
#include "support/FalloInyectado.h"
#include "support/SqlCapture.h"

#include <QRegularExpression>

using namespace cuentastest;
using platform::Currency;

namespace {

// Holds the clsCaja under test, a writer with sensible defaults and the readers the cases share.
// The defaults describe income of 1210 on account 1 for invoice 120, so a case names just the
// arguments it varies.
class CajaMovimientos : public CuentasTest {
protected:
    // What the voucher writer passes for a cash sale, with the seller, rate and concept a case sets.
    std::int32_t nuevo(QString &concepto, std::int32_t factura = 120, std::int32_t vendedor = 3,
                       Currency tasa = Currency(1), std::int32_t cuenta = 1,
                       const QString &fecha = QStringLiteral("10/03/2024"), bool temporal = false) {
        // Argument order matters, as many neighbours are plain numbers: after the type "A" come
        // currency 1 and cash box 2, and after the invoice come receipt -1 (none) and payment
        // method 0.
        return caja.NuevoMovimiento(fecha, cuenta, concepto, Currency(1210), Currency(), QStringLiteral("A"),
                                    1, 2, *conexion, tasa, factura, -1, 0, vendedor, temporal);
    }
    // The concept is taken by reference and may be rewritten, so a case that does not care about
    // the text still needs a variable to hold it.
    std::int32_t nuevo() {
        QString concepto = QStringLiteral("F/V A 0003-00000124 - Cliente : LOPEZ HNOS (1042)");
        return nuevo(concepto);
    }
    // A movement as another program would have left it.
    void movimiento(int codigo, int factura, int cobro, const char *concepto = "X") {
        // The stamp columns and NroCaja are left out, which lets a case tell a stamp made by the
        // class from one that was there before. The concept is put between quotes as it comes, so
        // an apostrophe in it would break the statement.
        ejecutar(QStringLiteral(
                     "INSERT INTO Caja (CodCaja, Empresa, Sucursal, Fecha, IdCuenta, Concepto, Ingresos, "
                     "Egresos, Tipo, IdFactura, IdCobroPago, IdMedioPago, IdVendedor, Moneda, "
                     "CotizacionMoneda) VALUES (%1, 1, 1, '2024-03-01 00:00:00', 1, '%4', 100, 0, 'A', "
                     "%2, %3, 0, -1, 1, 1)")
                     .arg(codigo)
                     .arg(factura)
                     .arg(cobro)
                     .arg(QLatin1String(concepto)));
    }
    // NOW is the fixed clock on the Jet file and the server's own time on MySQL.
    void esAhora(const QVariant &valor, const char *columna) {
        // On MySQL this proves only that the column holds a date, because the fixed clock does not
        // reach the server. An exact comparison there would fail on every run.
        if (GetParam() == Base::Jet)
            EXPECT_EQ(valor.toDateTime(), QDateTime(QDate(2024, 3, 10), QTime(15, 30, 5))) << columna;
        else
            EXPECT_TRUE(valor.toDateTime().isValid()) << columna;
    }
    // Gives the surviving keys in ascending order as one string, such as "1,3,4", so one
    // comparison shows both what was deleted and what was kept. An empty table gives an empty
    // string.
    QString codigos() {
        platform::db::Recordset rs;
        rs.open(QStringLiteral("SELECT CodCaja FROM Caja ORDER BY CodCaja"), *conexion);
        QStringList lista;
        for (; !rs.EOF_(); rs.moveNext()) lista << rs.field(0).value().toString();
        return lista.join(',');
    }

    // GoogleTest builds a new fixture for each test, so this object is shared by the rounds of a
    // loop but never by two cases.
    clsCaja caja;
};

TEST_P(CajaMovimientos, ACashSaleWritesItsMovementWithStampsInsideTheVouchersTransaction) {
    // Key 8 is taken beforehand so that the expected key is 9: a key chosen without regard to the
    // rows present would show.
    movimiento(8, 95, -1);
    empezarComprobante();
    // The answer is the key of the new row, and the query below finds the row by it. A failure
    // answers -1 instead.
    EXPECT_EQ(nuevo(), 9);
    confirmarComprobante();
    platform::db::Recordset rs;
    rs.open(QStringLiteral("SELECT * FROM Caja WHERE CodCaja = 9"), *conexion);
    ASSERT_FALSE(rs.EOF_());
    EXPECT_EQ(rs.value("Empresa").toInt(), 1);
    EXPECT_EQ(rs.value("Sucursal").toInt(), 1);
    // The date arrives as text with the day first and is stored at midnight; the time of day goes
    // to Hora.
    EXPECT_EQ(rs.value("Fecha").toDateTime(), QDateTime(QDate(2024, 3, 10), QTime(0, 0)));
    esAhora(rs.value("Hora"), "Hora");
    EXPECT_EQ(rs.value("IdCuenta").toInt(), 1);
    EXPECT_EQ(rs.value("Concepto").toString(), "F/V A 0003-00000124 - Cliente : LOPEZ HNOS (1042)");
    EXPECT_EQ(platform::CCur(rs.value("Ingresos")), Currency(1210));
    EXPECT_EQ(platform::CCur(rs.value("Egresos")), Currency());
    EXPECT_EQ(rs.value("Tipo").toString(), "A");
    EXPECT_EQ(rs.value("IdFactura").toInt(), 120);
    EXPECT_EQ(rs.value("IdCobroPago").toInt(), -1);
    EXPECT_EQ(rs.value("IdMedioPago").toInt(), 0);
    EXPECT_EQ(rs.value("IdVendedor").toInt(), 3);
    EXPECT_EQ(rs.value("Moneda").toInt(), 1);
    EXPECT_EQ(platform::CCur(rs.value("CotizacionMoneda")), Currency(1));
    EXPECT_EQ(rs.value("NroCaja").toInt(), 2);
    esAhora(rs.value("FechaALTA"), "FechaALTA");
    esAhora(rs.value("FechaMOD"), "FechaMOD");
    EXPECT_EQ(rs.value("UserALTA").toInt(), 7);
    EXPECT_EQ(rs.value("UserMOD").toInt(), 7);
}

// The stamps go with the row: one statement, and no unit around it.
TEST_P(CajaMovimientos, TheMovementIsOneStatement) {
    empezarComprobante();
    QStringList sentencias;
    // The hook records into a local list by reference, so it has to be removed before the list
    // goes out of scope. Removing it ahead of the commit also keeps the commit's own statements
    // out of the counts.
    conexion->setStatementHook([&](const QString &sql) { sentencias << sql.trimmed(); });
    EXPECT_GT(nuevo(), 0);
    conexion->setStatementHook({});
    confirmarComprobante();
    EXPECT_EQ(sentencias.filter(QStringLiteral("INSERT INTO Caja")).size(), 1)
        << sentencias.join('\n').toStdString();
    EXPECT_EQ(sentencias.filter(QStringLiteral("UPDATE")).size(), 0) << sentencias.join('\n').toStdString();
    EXPECT_EQ(sentencias.filter(QStringLiteral("SAVEPOINT")).size(), 0)
        << sentencias.join('\n').toStdString();
}

// The movement is written on the voucher's connection and so belongs to its transaction. The
// positive key is checked first, since an insert that had failed would also leave the table empty.
TEST_P(CajaMovimientos, AVoucherRolledBackTakesItsCashMovementWithIt) {
    empezarComprobante();
    EXPECT_GT(nuevo(), 0);
    deshacerComprobante();
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Caja"), 0);
}

TEST_P(CajaMovimientos, ReplacingAVouchersMovementLeavesOnlyTheNewOne) {
    // Rows 1 and 2 belong to invoice 120, row 3 to another invoice and row 4 to receipt 9 with no
    // invoice. Deleting by 120 must leave 3 and 4, and the next key is then 5.
    movimiento(1, 120, -1);
    movimiento(2, 120, -1);
    movimiento(3, 121, -1);
    movimiento(4, -1, 9);
    empezarComprobante();
    // The deletion has to come before the new movement: nuevo() also writes invoice 120, so the
    // opposite order would delete the row just added.
    ASSERT_TRUE(caja.EliminarMovimientoXIdFactura(120));
    EXPECT_EQ(nuevo(), 5);
    confirmarComprobante();
    EXPECT_EQ(codigos(), "3,4,5");
    // A voucher without cash rows deletes nothing and still succeeds.
    EXPECT_TRUE(caja.EliminarMovimientoXIdFactura(777));
    EXPECT_EQ(dialogos.shown().size(), 0u);
}

TEST_P(CajaMovimientos, DeletionsByCodeVoucherOrReceiptRefuseKeysThatMeanNone) {
    // A row without an invoice or a receipt stores -1 in that column. Deleting by invoice -1 would
    // therefore take row 4, and by receipt -1 rows 1, 2 and 3, which is why those keys must be
    // refused and leave "1,2,3,4".
    struct Caso {
        const char *nombre;
        std::function<bool(clsCaja &)> eliminar;
        bool respuesta;
        const char *quedan;
    } casos[] = {
        {"codigo", [](clsCaja &c) { return c.EliminarMovimiento(2); }, true, "1,3,4"},
        {"factura", [](clsCaja &c) { return c.EliminarMovimientoXIdFactura(121); }, true, "1,2,4"},
        {"cobro", [](clsCaja &c) { return c.EliminarMovimientoXIdCobroPago(9); }, true, "1,2,3"},
        {"factura 0", [](clsCaja &c) { return c.EliminarMovimientoXIdFactura(0); }, false, "1,2,3,4"},
        {"factura -1", [](clsCaja &c) { return c.EliminarMovimientoXIdFactura(-1); }, false, "1,2,3,4"},
        {"cobro -1", [](clsCaja &c) { return c.EliminarMovimientoXIdCobroPago(-1); }, false, "1,2,3,4"},
    };
    for (const Caso &c : casos) {
        // The table and the log start afresh in each round, so the keys left and the number of log
        // entries belong to this case alone.
        ejecutar("DELETE FROM Caja");
        movimiento(1, 120, -1);
        movimiento(2, 120, -1);
        movimiento(3, 121, -1);
        movimiento(4, -1, 9);
        log.clear();
        EXPECT_EQ(c.eliminar(caja), c.respuesta) << c.nombre;
        EXPECT_EQ(codigos(), c.quedan) << c.nombre;
        // A refused key leaves one entry in the log, while a deletion carried out leaves none.
        EXPECT_EQ(log.size(), c.respuesta ? 0 : 1) << c.nombre;
    }
    // The log was cleared at the start of the last round, so entry 0 is the one for receipt -1. A
    // case added after it in the table would change what is compared here.
    EXPECT_EQ(log.value(0),
              "3|clsCaja.EliminarMovimientoXIdCobroPago. No se elimino el registro de Caja porque "
              "IdCobroPago es -1 y modificaria masivamente la tabla");
}

TEST_P(CajaMovimientos, AFailedDeleteIsShownAndAnsweredNo) {
    movimiento(1, 120, -1);
    // Without the column the DELETE cannot filter by invoice and fails in the database. Key 120 is
    // a valid one, so the failure is not the refusal of a key that means none. The index is
    // dropped ahead of the column.
    ejecutar({"DROP INDEX ix_Caja_Factura ON Caja", "ALTER TABLE Caja DROP COLUMN IdFactura"});
    EXPECT_FALSE(caja.EliminarMovimientoXIdFactura(120));
    EXPECT_EQ(dialogos.shown().size(), 1u);
    EXPECT_EQ(dialogos.shown()[0].style, 48);
}

TEST_P(CajaMovimientos, TheConceptLosesApostrophesAndIsCutAlsoInTheCallersText) {
    // The text has 17 + 200 = 217 characters. The apostrophe becomes a space, which keeps the
    // length, and the cut then leaves 150.
    QString concepto = QStringLiteral("Cobro de O'Brien ") + QString(200, QLatin1Char('x'));
    ASSERT_GT(nuevo(concepto), 0);
    EXPECT_EQ(concepto.size(), 150);
    EXPECT_TRUE(concepto.startsWith("Cobro de O Brien xxx"));
    // The caller's variable and the stored column must agree, so whoever goes on using the concept
    // sees the text that was saved.
    EXPECT_EQ(texto("SELECT Concepto FROM Caja"), concepto);
}

TEST_P(CajaMovimientos, TheSellerIsTakenFromAVoucherOfTheCurrentBranchOnly) {
    // A seller that is given wins: invoice 120 with seller 8 stores 8, though the invoice's own
    // seller is 3. Seller -1 asks the invoice, and 121, 999 and -1 yield none, so -1 is stored.
    struct Caso {
        std::int32_t factura, vendedor, guardado;
    } casos[] = {{120, -1, 3}, {121, -1, -1}, {999, -1, -1}, {-1, -1, -1}, {120, 8, 8}};
    for (const Caso &c : casos) {
        // The query below names no key, so it needs the new movement to be the only row.
        ejecutar("DELETE FROM Caja");
        QString concepto = QStringLiteral("x");
        ASSERT_GT(nuevo(concepto, c.factura, c.vendedor), 0);
        EXPECT_EQ(contar("SELECT IdVendedor FROM Caja"), c.guardado) << c.factura << " " << c.vendedor;
    }
}

TEST_P(CajaMovimientos, AZeroRateBecomesTheCurrencysQuoteOrOne) {
    ejecutar(
        "INSERT INTO CotizacionMoneda (CodMoneda, Fecha, Cotizacion) VALUES (2, '2024-03-01 00:00:00', "
        "850.5)");
    // Currency 1 with no rate stores 1, currency 2 with no rate takes the 850.5 inserted above,
    // and a given 900 is kept although a quote exists. The expected quote is text with a decimal
    // comma, which CCur converts.
    struct Caso {
        std::int32_t moneda;
        Currency dada, guardada;
    } casos[] = {{1, Currency(), Currency(1)},
                 {2, Currency(), platform::CCur(QStringLiteral("850,5"))},
                 {2, Currency(900), Currency(900)}};
    for (const Caso &c : casos) {
        ejecutar("DELETE FROM Caja");
        QString concepto = QStringLiteral("x");
        ASSERT_GT(caja.NuevoMovimiento("10/03/2024", 1, concepto, Currency(10), Currency(), "A", c.moneda, 0,
                                       *conexion, c.dada, -1, 4, 3, -1, false),
                  0);
        EXPECT_EQ(importe("SELECT CotizacionMoneda FROM Caja"), c.guardada) << c.moneda;
        EXPECT_EQ(contar("SELECT Moneda FROM Caja"), c.moneda);
    }
}

TEST_P(CajaMovimientos, NothingIsWrittenForNoAccountOrAFailureAFreshKeyCannotCure) {
    QString concepto = QStringLiteral("x");
    EXPECT_EQ(nuevo(concepto, 120, 3, Currency(1), -1), -1);
    // February has no 31st day, so there is no date to store. The answer is -1, the same as for
    // account -1, and neither case shows a message.
    EXPECT_EQ(nuevo(concepto, 120, 3, Currency(1), 1, QStringLiteral("31/02/2024")), -1);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Caja"), 0);
    EXPECT_EQ(dialogos.shown().size(), 0u);
}

// The row is written with its stamps: a stamp refused refuses the row.
TEST_P(CajaMovimientos, AStampThatFailsTakesTheNewRowWithIt) {
    // The condition looks at UserALTA, so the row that movimiento() inserts without a user passes
    // and the stamped one from nuevo() is refused.
    testsupport::hacerFallar(*conexion, dir.file(QStringLiteral("SS.mdb")), QStringLiteral("INSERT"),
                             QStringLiteral("Caja"), QStringLiteral("rechazo"),
                             QStringLiteral("NEW.UserALTA IS NOT NULL"));
    empezarComprobante();
    movimiento(1, 121, -1);  // what the voucher wrote before stays
    EXPECT_EQ(nuevo(), -1);
    // Read once inside the transaction and again after the commit: the refused insert must neither
    // leave a row behind nor undo what the voucher had already written.
    EXPECT_EQ(codigos(), "1");
    confirmarComprobante();
    EXPECT_EQ(codigos(), "1");
}

TEST_P(CajaMovimientos, ADuplicateThatNoFreshKeyCuresEndsAfterAFewAttempts) {
    // Every key clashes in a unique index of another column: the attempts are bounded.
    ejecutar("CREATE UNIQUE INDEX ux_prueba ON Caja (NroCaja)");
    movimiento(1, 121, -1);
    // Cash box 2 is the one nuevo() passes, so every key it tries meets the same clash in
    // ux_prueba. An unbounded retry would never return.
    ejecutar("UPDATE Caja SET NroCaja = 2");
    EXPECT_EQ(nuevo(), -1);
    EXPECT_EQ(codigos(), "1");
    ejecutar("DROP INDEX ux_prueba ON Caja");
    // With the index gone the same call succeeds, which shows that the index alone caused the
    // refusal. Key 1 is still taken, so the new one must be greater.
    EXPECT_GT(nuevo(), 1);
}

// The local copy is a Jet file in both modes: its statements go as written, the stamp too.
TEST_P(CajaMovimientos, TheLocalCopyKeepsTheTimeOfDayAlone) {
    auto copia = conexion;
    // On the Jet run the fixture's own connection already serves as the local copy. On MySQL a
    // separate Jet file is created, and its tables only after the file exists.
    if (GetParam() == Base::MySql) {
        copia = std::make_shared<platform::db::Connection>();
        schema::createJetDatabase(*copia, dir.file(QStringLiteral("COBROSPAGOS.MDB")));
        schema::createFamilyDatabase(*copia);
    }
    QString concepto = QStringLiteral("Cobro");
    EXPECT_GT(caja.NuevoMovimiento("10/03/2024", 1, concepto, Currency(50), Currency(), "A", 1, 0, *copia,
                                   Currency(1), -1, 4, 3, -1, true),
              0);
    platform::db::Recordset rs;
    rs.open(QStringLiteral("SELECT * FROM Caja"), *copia);
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.value("Fecha").toDateTime(), QDateTime(QDate(2024, 3, 10), QTime(0, 0)));
    // Jet counts days from 30/12/1899, so a time stored without a date reads back on that day.
    // FechaALTA, below, keeps the full date. Both can be compared exactly in either mode because
    // the copy is always a Jet file.
    EXPECT_EQ(rs.value("Hora").toDateTime(), QDateTime(QDate(1899, 12, 30), QTime(15, 30, 5)));
    EXPECT_EQ(rs.value("IdCobroPago").toInt(), 4);
    EXPECT_EQ(rs.value("UserALTA").toInt(), 7);
    EXPECT_EQ(rs.value("FechaALTA").toDateTime(), QDateTime(QDate(2024, 3, 10), QTime(15, 30, 5)));
}

// A MySQL connection is handed the movement already in its form: exactly what the rewrite makes of
// the statement a Jet file takes, whatever the concept holds (masks, Jet dates, brackets, NOW).
TEST_P(CajaMovimientos, TheMovementGoesAsTheRewriteOfItsJetStatement) {
    auto jet = std::make_shared<platform::db::Connection>();
    schema::createJetDatabase(*jet, dir.file(QStringLiteral("JET.MDB")));
    schema::createFamilyDatabase(*jet);
    // A Jet file is given the key its writer proposes; a server assigns its own, and the insert
    // leaves it out.
    const auto sinClave = [](QString sql) {
        // Turns "(CodCaja, Empresa" into "(Empresa" and "VALUES (9, 1" into "VALUES (1", so a
        // statement with a key can be compared with one without. A statement that names no key is
        // returned untouched.
        if (!sql.contains(QStringLiteral("(CodCaja, "))) return sql;
        sql.replace(QStringLiteral("(CodCaja, "), QStringLiteral("("));
        return sql.replace(QRegularExpression(QStringLiteral("VALUES \\(\\d+, ")),
                           QStringLiteral("VALUES ("));
    };
    // Gives an empty string unless exactly one insert was captured. The check for emptiness
    // further down is needed because two empty strings would compare equal and prove nothing.
    const auto insercion = [](const testsupport::SqlCapture &captura) {
        const QStringList halladas = captura.containing(QStringLiteral("INSERT INTO Caja"));
        return halladas.size() == 1 ? halladas.front() : QString();
    };
    for (const char *texto : {"F/V A 0003-00000124 - Cliente : LOPEZ HNOS (1042)",
                              "Almacén \"Don Tito\" del dd/mm/yyyy a las hh:mm:ss",
                              "Pago #03/10/2024# [Lista]", "NOW Now now() CDate Format(x) DOUBLE"}) {
        QString concepto = QString::fromUtf8(texto);
        // Each call gets its own copy, since NuevoMovimiento rewrites the concept it receives and
        // the second call must start from the original text.
        QString conceptoJet = concepto;
        testsupport::SqlCapture enJet(*jet);
        testsupport::SqlCapture enLaBase(*conexion);
        // These are the defaults of nuevo() written out for the other connection. If those
        // defaults change, these values must change with them or the two statements will differ.
        EXPECT_GT(caja.NuevoMovimiento("10/03/2024", 1, conceptoJet, Currency(1210), Currency(), "A", 1, 2,
                                       *jet, Currency(1), 120, -1, 0, 3, false),
                  0);
        EXPECT_GT(nuevo(concepto), 0) << texto;
        QString esperada = insercion(enJet);
        ASSERT_FALSE(esperada.isEmpty()) << texto;
        // Only the MySQL run converts the reference statement; on Jet both connections must
        // receive the same text.
        if (GetParam() == Base::MySql) esperada = basMySQL::ConvertirSQL(esperada, basMySQL::TipoBaseMySQL);
        EXPECT_EQ(sinClave(insercion(enLaBase)), sinClave(esperada)) << texto;
    }
}

TEST_P(CajaMovimientos, AWholeRewriteChangesEveryColumnAndStampsIt) {
    movimiento(1, 120, -1);
    ASSERT_TRUE(
        caja.ModificarMovimiento(1, "09/03/2024", 2, "Pago de O'Brien", Currency(), Currency(75), "M", 2));
    platform::db::Recordset rs;
    rs.open(QStringLiteral("SELECT * FROM Caja"), *conexion);
    EXPECT_EQ(rs.value("Fecha").toDateTime(), QDateTime(QDate(2024, 3, 9), QTime(0, 0)));
    esAhora(rs.value("Hora"), "Hora");
    EXPECT_EQ(rs.value("IdCuenta").toInt(), 2);
    // The apostrophe survives here, unlike in NuevoMovimiento, which turns it into a space.
    EXPECT_EQ(rs.value("Concepto").toString(), "Pago de O'Brien");
    EXPECT_EQ(platform::CCur(rs.value("Ingresos")), Currency());
    EXPECT_EQ(platform::CCur(rs.value("Egresos")), Currency(75));
    EXPECT_EQ(rs.value("Tipo").toString(), "M");
    EXPECT_EQ(rs.value("Moneda").toInt(), 2);
    esAhora(rs.value("FechaMOD"), "FechaMOD");
    EXPECT_EQ(rs.value("UserMOD").toInt(), 7);
}

TEST_P(CajaMovimientos, ARewriteWhoseStampFailsKeepsTheMovementAsItWas) {
    movimiento(1, 120, -1);
    // The refusal is on the stamp, not on the columns the caller asked to change. Concepto must
    // still be "X", so the change and its stamp stand or fall together.
    rechazarCambio("Caja", "UserMOD");
    EXPECT_FALSE(caja.ModificarMovimiento(1, "09/03/2024", 2, "Otro", Currency(), Currency(75), "M", 2));
    EXPECT_EQ(texto("SELECT Concepto FROM Caja"), "X");
    EXPECT_EQ(dialogos.shown().size(), 1u);
}

TEST_P(CajaMovimientos, APartialChangeSetsOnlyTheColumnsAwayFromTheirMarkers) {
    const QString &sin = clsCaja::SinTexto;
    const QDateTime &sinFecha = clsCaja::SinFecha;
    // Each case starts from income 100, expense 0, currency 1 and rate 1, and lists the whole row
    // expected afterwards, so a column changed by mistake shows as well as one left unchanged.
    struct Caso {
        const char *nombre;
        std::function<bool(clsCaja &)> cambio;
        int cuenta;
        const char *concepto;
        int ingresos, egresos;
        const char *tipo;
        int moneda, tasa;
        QDate fecha;
    } casos[] = {
        {"cuenta e ingresos",
         [&](clsCaja &c) {
             return c.ModificarMovimiento2(1, sinFecha, 3, sin, Currency(250), {}, sin, 0, {}, false);
         },
         3, "X", 250, 0, "A", 1, 1, QDate(2024, 3, 1)},
        {"egresos",
         [&](clsCaja &c) {
             // Giving one amount clears the other: the row had income 100, and after an expense of
             // 40 alone it holds 0 and 40.
             return c.ModificarMovimiento2(1, sinFecha, 1, sin, {}, Currency(40), sin, 0, {}, false);
         },
         1, "X", 0, 40, "A", 1, 1, QDate(2024, 3, 1)},
        {"ambos importes",
         [&](clsCaja &c) {
             return c.ModificarMovimiento2(1, sinFecha, 1, sin, Currency(30), Currency(20), sin, 0, {},
                                           false);
         },
         1, "X", 30, 20, "A", 1, 1, QDate(2024, 3, 1)},
        {"fecha, concepto, tipo, moneda y tasa",
         [&](clsCaja &c) {
             // With neither amount given both stay as they were, so the income is still 100.
             return c.ModificarMovimiento2(1, QDateTime(QDate(2024, 3, 8), QTime(0, 0)), 1, "Seña 'A'", {},
                                           {}, "M", 2, Currency(900), false);
         },
         1, "Seña 'A'", 100, 0, "M", 2, 900, QDate(2024, 3, 8)},
        {"copia local",
         [&](clsCaja &c) { return c.ModificarMovimiento2(1, sinFecha, 5, sin, {}, {}, sin, 0, {}, true); }, 5,
         "X", 100, 0, "A", 1, 1, QDate(2024, 3, 1)},
    };
    for (const Caso &c : casos) {
        ejecutar("DELETE FROM Caja");
        movimiento(1, 120, -1);
        ASSERT_TRUE(c.cambio(caja)) << c.nombre;
        platform::db::Recordset rs;
        rs.open(QStringLiteral("SELECT * FROM Caja"), *conexion);
        EXPECT_EQ(rs.value("IdCuenta").toInt(), c.cuenta) << c.nombre;
        EXPECT_EQ(rs.value("Concepto").toString(), QString::fromUtf8(c.concepto)) << c.nombre;
        EXPECT_EQ(platform::CCur(rs.value("Ingresos")), Currency(c.ingresos)) << c.nombre;
        EXPECT_EQ(platform::CCur(rs.value("Egresos")), Currency(c.egresos)) << c.nombre;
        EXPECT_EQ(rs.value("Tipo").toString(), c.tipo) << c.nombre;
        EXPECT_EQ(rs.value("Moneda").toInt(), c.moneda) << c.nombre;
        EXPECT_EQ(platform::CCur(rs.value("CotizacionMoneda")), Currency(c.tasa)) << c.nombre;
        EXPECT_EQ(rs.value("Fecha").toDateTime().date(), c.fecha) << c.nombre;
        // The row was inserted without a user, so the 7 can only come from the change itself, also
        // in the case that passes true for the local copy.
        EXPECT_EQ(rs.value("UserMOD").toInt(), 7) << c.nombre;
    }
    EXPECT_EQ(dialogos.shown().size(), 0u);
}

TEST_P(CajaMovimientos, APartialChangeWithNothingToChangeFailsAndStampsNothing) {
    movimiento(1, 120, -1);
    // Every argument after the key is a marker, the account included, so no column is left to set
    // and the call answers false.
    EXPECT_FALSE(caja.ModificarMovimiento2(1, clsCaja::SinFecha, clsCaja::SinCuenta, clsCaja::SinTexto, {},
                                           {}, clsCaja::SinTexto, 0, {}, false));
    // Still null, as movimiento() left it: a change of nothing must not mark the row as modified.
    EXPECT_TRUE(consultar("SELECT UserMOD FROM Caja").isNull());
}

INSTANTIATE_TEST_SUITE_P(Bases, CajaMovimientos, ::testing::Values(Base::Jet, Base::MySql), nombreBase);

}  // namespace
