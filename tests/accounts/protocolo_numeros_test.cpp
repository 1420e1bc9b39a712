// Cheques and certificates take their numbers only on a database whose numbering protocol this
// build shares or raises, on SQLite and on the MySQL test server.
#include "CuentasFixture.h"

#include "accounts/NumeroCompartido.h"
#include "accounts/clsCheques.h"
#include "data/ProtocoloNumeracion.h"
#include "platform/db/HeldWork.h"

namespace {

using consultastest::Base;
using cuentastest::CuentasTest;
namespace Protocolo = data::ProtocoloNumeracion;

// The protocol record is kept under company 0 and branch 0, the same key that registrar writes, so
// one value serves the whole database.
const QString Registro = QStringLiteral(
    "SELECT Valor FROM Defaults WHERE Tabla = 'TRAMVALE' AND Campo = "
    "'ProtocoloNumeracion' AND Empresa = 0 AND Sucursal = 0");

// Runs the numbering with a protocol record chosen by the test. registrar sets the record, and
// numerar calls Grabar with callbacks that count their own runs, which shows whether a refusal
// came before or after a number was read.
class ProtocoloNumeros : public CuentasTest {
protected:
    void registrar(const QString &valor) {
        // Deleting first leaves a single record, whether or not there was one before.
        ejecutar(QStringLiteral("DELETE FROM Defaults WHERE Tabla = 'TRAMVALE'"));
        ejecutar(QStringLiteral("INSERT INTO Defaults (Tabla, Campo, Empresa, Sucursal, Valor) VALUES "
                                "('TRAMVALE', 'ProtocoloNumeracion', 0, 0, '") +
                 valor + QStringLiteral("')"));
    }
    // Grabar on the counter: the number given, or the refusal's text.
    QString numerar(const QString &contador, int &pasos) {
        // Success and refusal both come back as text, so a test compares one string; an exception
        // of another type still escapes and fails the test.
        try {
            return QString::number(NumeroCompartido::Grabar(
                contador,
                [&] {
                    // The first callback proposes the number and the second receives it to write
                    // the row, so a complete run adds 2 to pasos and an early refusal adds 0.
                    ++pasos;
                    return 41;
                },
                [&](std::int32_t) { ++pasos; }));
        } catch (const platform::VbError &e) {
            return e.description();
        }
    }
};

// The counters of own cheques and of both kinds of withholding certificate.
const char *const Contadores[] = {"RegistroCheques", "Retenciones_IIBB", "RETEN_ARCHIVO"};

TEST_P(ProtocoloNumeros, ANewerRecordRefusesEveryCounterBeforeItReadsANumber) {
    // A database that never had the record gets it with the first number taken.
    int pasos = 0;
    EXPECT_EQ(numerar(QStringLiteral("RegistroCheques"), pasos), QStringLiteral("41"));
    EXPECT_EQ(pasos, 2);
    EXPECT_EQ(consultar(Registro).toString(), QString::number(Protocolo::Actual));
    const int nuevo = Protocolo::Actual + 1;
    // One above this build's protocol is the smallest value that has to be refused.
    registrar(QString::number(nuevo));
    for (const char *contador : Contadores) {
        pasos = 0;
        EXPECT_EQ(numerar(QLatin1String(contador), pasos), Protocolo::MensajeRechazo(nuevo)) << contador;
        EXPECT_EQ(pasos, 0) << contador;
        // A refusal must not leave work held open, or the next counter in the loop would start
        // inside it.
        EXPECT_FALSE(platform::db::HeldWork::any()) << contador;
    }
    // The newer record survives the three refusals; it is not lowered to this build's value.
    EXPECT_EQ(consultar(Registro).toString(), QString::number(nuevo));
}

TEST_P(ProtocoloNumeros, AnOwnChequeIsNotWrittenOnADatabaseANewerBuildNumbered) {
    registrar(QString::number(Protocolo::Actual + 1));
    clsCheques cheques;
    // Here the refusal does not reach the caller as an exception: the method returns 0 and leaves
    // the text in ErrorState.
    EXPECT_EQ(cheques.CrearChequePropio("00013", QDateTime(QDate(2024, 3, 8), QTime()), 11,
                                        platform::Currency(99), 41, 2, 6, 9),
              0);
    EXPECT_EQ(platform::ErrorState::description(), Protocolo::MensajeRechazo(Protocolo::Actual + 1));
    EXPECT_EQ(consultar(QStringLiteral("SELECT COUNT(*) FROM RegistroCheques")).toInt(), 0);
}

TEST_P(ProtocoloNumeros, AnOlderOrEqualRecordIsRaisedToThisBuildsAndTheChequeWritten) {
    // The table of cheques is not emptied between passes, so the second cheque is written beside
    // the first.
    for (const QString &antes : {QStringLiteral("0"), QString::number(Protocolo::Actual)}) {
        registrar(antes);
        clsCheques cheques;
        EXPECT_GT(cheques.CrearChequePropio("00013", QDateTime(QDate(2024, 3, 8), QTime()), 11,
                                            platform::Currency(99), 41, 2, 6, 9),
                  0)
            << antes.toStdString() << platform::ErrorState::description().toStdString();
        EXPECT_EQ(consultar(Registro).toString(), QString::number(Protocolo::Actual)) << antes.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Bases, ProtocoloNumeros, ::testing::Values(Base::Jet, Base::MySql),
                         consultastest::nombreBase);

}  // namespace
