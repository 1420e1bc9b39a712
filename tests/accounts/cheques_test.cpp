/*
 * Drives clsCheques against a live database and reads RegistroCheques back with plain SQL, so what
 * counts is the row written and not just the answer returned. A single seeded cheque, number 30,
 * is the common starting point: the tests number new own cheques after the highest one, endorse
 * cheque 30, put it back in the portfolio, or stage a copy of it in the local database. Failures
 * are provoked with a unique index or an injected refusal, and then the table, the error state and
 * the dialogs shown are checked together. The staging test needs abrirCopiaLocal first, because
 * staging without an open copy is refused.
 */
#include "RecibosFixture.h"

#include "accounts/clsCheques.h"

using namespace cuentastest;
using platform::Currency;

namespace {

class Cheques : public RecibosTest {
protected:
    // Cheque 30 of customer 5 in the portfolio, received with receipt 70, endorsed before to
    // supplier 9 by payment 80.
    void SetUp() override {
        RecibosTest::SetUp();
        // A skip raised in the base SetUp returns from that function alone, so it has to be asked
        // for again here. Without this line the insert would run for a test that is already
        // skipped.
        if (IsSkipped()) return;
        ejecutar(
            "INSERT INTO RegistroCheques (ChNroInterno, IdCobroPago, IdMedio, ChFechaIngreso, ChBanco, "
            "ChNumero, "
            "ChDiferido, ChEstado, ChClearing, Importe, ChPropio, EnCaja, IdCliente, Empresa, Sucursal, "
            "EnBanco, "
            "IdCuentaBancaria, IdOperacionBancaria, IdProveedorEndoso, Id2CobroPagoEndoso, NroCaja, ChCUIT) "
            "VALUES "
            "(30, 70, 702, '2024-03-01', 11, '00123', 'S', 0, 24, 1520.75, 'N', 1, 5, 1, 1, 0, 3, 4, 9, 80, "
            "2, "
            "'30-11111111-1')");
    }

    // Reads one cheque's columns, in the order asked, as a single text joined by bars, so one
    // comparison covers many columns. A missing cheque gives an empty text. A null column also
    // comes out empty, so this cannot tell null from an empty string.
    QString fila(const QString &columnas, std::int32_t cheque) {
        platform::db::Recordset rs;
        rs.open(QStringLiteral("SELECT ") + columnas +
                    QStringLiteral(" FROM RegistroCheques WHERE ChNroInterno = ") + QString::number(cheque),
                *conexion);
        QStringList valores;
        for (int i = 0; !rs.EOF_() && i < rs.fieldCount(); ++i) valores << rs.field(i).value().toString();
        return valores.join(QLatin1Char('|'));
    }

    clsCheques cheques;
};

TEST_P(Cheques, OwnChequesTakeTheNextNumbersWithEveryColumnTheRegisterExpects) {
    // Starting from an empty register makes the first number predictable: 1, then 2.
    ejecutar("DELETE FROM RegistroCheques");
    const QDateTime ingreso(QDate(2024, 3, 8), QTime(0, 0));
    // The apostrophe inside the cheque number has to arrive in the column unchanged, which fails
    // if the value is pasted into SQL unescaped.
    EXPECT_EQ(cheques.CrearChequePropio("0001'2", ingreso, 11, Currency(250), 41, 2, 6, 9), 1);
    EXPECT_EQ(cheques.CrearChequePropio("00013", ingreso, 11, Currency(99), 42, 2, 6, 9), 2);
    // The call's trailing arguments can be followed into the row: 41 lands in EnBanco, 2 in
    // IdCuentaBancaria, 6 in IdOperacionBancaria and 9 in IdCliente. IdCobroPago and IdMedio are 0
    // because no receipt brought this cheque in.
    EXPECT_EQ(
        fila("IdCobroPago, IdMedio, ChBanco, ChNumero, ChDiferido, ChOrigen, ChEstado, ChClearing, "
             "ChPropio, EnCaja, IdCliente, IngresoManual, Empresa, Sucursal, UserALTA, UserMOD, EnBanco, "
             "IdCuentaBancaria, IdOperacionBancaria",
             1),
        "0|0|11|0001'2|N|C|5|48|S|0|9|S|1|1|7|7|41|2|6");
    EXPECT_EQ(importe("SELECT Importe FROM RegistroCheques WHERE ChNroInterno = 1"), Currency(250));
    // The time is taken after the cheques were written and compared for equality, so the test
    // relies on platform::Clock giving the same instant both times.
    const QDateTime ahora = platform::Clock::now();
    for (const char *columna : {"ChFechaVencimiento", "FechaALTA", "FechaMOD"})
        EXPECT_EQ(consultar(QStringLiteral("SELECT %1 FROM RegistroCheques WHERE ChNroInterno = 1")
                                .arg(QLatin1String(columna)))
                      .toDateTime(),
                  ahora)
            << columna;
    // These two columns come from the entry date passed in, not from the clock, and are compared
    // by day.
    for (const char *columna : {"ChFechaIngreso", "ChFechaEmision"})
        EXPECT_EQ(consultar(QStringLiteral("SELECT %1 FROM RegistroCheques WHERE ChNroInterno = 1")
                                .arg(QLatin1String(columna)))
                      .toDateTime()
                      .date(),
                  ingreso.date())
            << columna;
    // After the highest number, however far it is.
    EXPECT_EQ(cheques.CrearChequePropio("00014", ingreso, 11, Currency(1), 0, 2, 6, 9), 3);
    ejecutar("UPDATE RegistroCheques SET ChNroInterno = 57 WHERE ChNroInterno = 3");
    // With 1, 2 and 57 in the register the next number is 57 + 1 = 58; the gap from 3 to 56 is not
    // filled.
    EXPECT_EQ(cheques.CrearChequePropio("00015", ingreso, 11, Currency(1), 0, 2, 6, 9), 58);
}

TEST_P(Cheques, AnOwnChequeThatCannotBeSavedAnswersZeroAfterAFewFreshNumbers) {
    // Every fresh number clashes in a unique index of the cheque number: the attempts are bounded.
    ejecutar("CREATE UNIQUE INDEX ux_prueba ON RegistroCheques (ChNumero)");
    const QDateTime ingreso(QDate(2024, 3, 8), QTime(0, 0));
    // Seeded cheque 30 already holds 00123, and a retry changes ChNroInterno but not ChNumero, so
    // a new number cannot get past the index.
    EXPECT_EQ(cheques.CrearChequePropio("00123", ingreso, 11, Currency(250), 41, 2, 6, 9), 0);
    EXPECT_TRUE(platform::ErrorState::isSet());
    EXPECT_EQ(contar("SELECT COUNT(*) FROM RegistroCheques"), 1);
    // A refusal that no fresh number cures ends at once.
    testsupport::hacerFallar(*conexion, dir.file("SS.mdb"), "INSERT", "RegistroCheques");
    // 00777 clashes with nothing, so the injected refusal is the sole cause of this 0.
    EXPECT_EQ(cheques.CrearChequePropio("00777", ingreso, 11, Currency(250), 41, 2, 6, 9), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM RegistroCheques"), 1);
    EXPECT_TRUE(dialogos.shown().empty());
}

TEST_P(Cheques, EndorsingAndPuttingBackWriteTheNameAndIdsAsGiven) {
    const QString largo = QString(120, QLatin1Char('X'));
    // The cases run in order on the same row. The last one therefore clears an endorsement the
    // earlier ones wrote, instead of starting from an untouched cheque.
    const struct {
        const char *caso;
        QString nombre;
        std::int32_t cobroPago, proveedor;
        bool enCartera;
        QString esperado;
    } casos[] = {
        {"endorsed", "D'Amico SRL", 81, 12, false, "4|D'Amico SRL|12|81"},
        {"a long name is cut to 100", largo, 81, 12, false, "4|" + QString(100, QLatin1Char('X')) + "|12|81"},
        {"back in the portfolio, endorsement cleared", "", 0, 0, true, "0||0|0"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_TRUE(cheques.EndosarCheque(30, c.nombre, c.cobroPago, c.proveedor, false, c.enCartera));
        EXPECT_EQ(fila("ChEstado, ChEndoso, IdProveedorEndoso, Id2CobroPagoEndoso", 30), c.esperado);
    }
    EXPECT_TRUE(dialogos.shown().empty());
}

TEST_P(Cheques, AnEndorsementTheDatabaseRefusesIsShownAndAnsweredNo) {
    rechazarCambio("RegistroCheques", "ChEstado");
    EXPECT_FALSE(cheques.EndosarCheque(30, "PROVEEDOR", 81, 12, false, false));
    ASSERT_EQ(dialogos.shown().size(), 1u);
    EXPECT_TRUE(dialogos.shown()[0].text.contains("rechazado")) << dialogos.shown()[0].text.toStdString();
    // Still supplier 9 from the fixture, not the 12 passed in: the refused update left none of its
    // columns behind.
    EXPECT_EQ(fila("ChEstado, IdProveedorEndoso", 30), "0|9");
}

TEST_P(Cheques, StagingCopiesTheChequeIntoTheLocalCopyUnderMinusOne) {
    EXPECT_FALSE(cheques.EndosarCheque(30, "PROVEEDOR", 81, 12, true, false)) << "no local copy open";
    auto &local = abrirCopiaLocal();
    const auto enLaCopia = [&](const char *sql) {
        return testsupport::scalar(local, QString::fromUtf8(sql));
    };
    EXPECT_TRUE(cheques.EndosarCheque(31, "PROVEEDOR", 81, 12, true, false)) << "a missing cheque is skipped";
    EXPECT_EQ(enLaCopia("SELECT COUNT(*) FROM RegistroCheques").toInt(), 0);

    const struct {
        bool enCartera;
        int estado;
    } casos[] = {{false, 4}, {true, 0}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.estado);
        // A staged row always has number -1, so the previous pass's row is removed to leave one to
        // read.
        local.execute("DELETE FROM RegistroCheques");
        EXPECT_TRUE(cheques.EndosarCheque(30, QString(110, QLatin1Char('P')), 81, 12, true, c.enCartera));
        platform::db::Recordset rs;
        rs.open("SELECT * FROM RegistroCheques", local);
        ASSERT_FALSE(rs.EOF_());
        EXPECT_EQ(rs.value("ChNroInterno").toInt(), -1);
        EXPECT_EQ(rs.value("IdCobroPago").toInt(), -1);
        // The copy's own key is -1, so EnBanco carries the number of the source cheque, 30.
        EXPECT_EQ(rs.value("EnBanco").toInt(), 30);
        EXPECT_EQ(rs.value("ChEstado").toInt(), c.estado);
        EXPECT_EQ(rs.value("ChEndoso").toString(), QString(100, QLatin1Char('P')));
        // The endorsement ids are the source's, not the ones passed.
        EXPECT_EQ(rs.value("IdProveedorEndoso").toInt(), 9);
        EXPECT_EQ(rs.value("Id2CobroPagoEndoso").toInt(), 80);
        EXPECT_TRUE(rs.value("IdCuentaBancaria").isNull());
        EXPECT_TRUE(rs.value("IdOperacionBancaria").isNull());
        EXPECT_EQ(rs.value("IdMedio").toInt(), 0);  // no means of the copy
        EXPECT_EQ(rs.value("ChNumero").toString(), "00123");
        EXPECT_EQ(rs.value("ChCUIT").toString(), "30-11111111-1");
        // Currency counts in ten-thousandths: 1520.75 x 10000 = 15207500. Comparing raw units
        // shows that the amount lost nothing on its way through the copy.
        EXPECT_EQ(platform::CCur(rs.value("Importe")), Currency::fromRaw(15207500));
        rs.moveNext();
        EXPECT_TRUE(rs.EOF_());
    }
    // The family database's cheque stays as it was.
    EXPECT_EQ(fila("ChEstado, IdProveedorEndoso", 30), "0|9");

    // A means of the copy under the source's means number goes without the staged endorsement.
    local.execute("INSERT INTO CobrosPagos_Medios (IdMedio, IdMedioPago) VALUES (702, 2)");
    // The source cheque has IdMedio 702 but the staged row has 0, so deleting means 702 with its
    // cheques passes it by. Had the copy kept 702, the endorsement would vanish here.
    ASSERT_TRUE(cobroPago.EliminarMedio(702, true, false));
    EXPECT_EQ(enLaCopia("SELECT COUNT(*) FROM CobrosPagos_Medios").toInt(), 0);
    EXPECT_EQ(enLaCopia("SELECT EnBanco FROM RegistroCheques").toInt(), 30);
}

INSTANTIATE_TEST_SUITE_P(Bases, Cheques, ::testing::Values(Base::Jet, Base::MySql), nombreBase);

}  // namespace
