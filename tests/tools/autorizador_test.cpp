#include "common/ConsultasFixture.h"

#include "autorizador/AutorizadorCae.h"

#include "support/TempDir.h"
#include "support/TestInstallation.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

using consultastest::Base;
using namespace std::chrono_literals;

namespace {

class Autorizador : public consultastest::ConsultasAmbasBases {
protected:
    void SetUp() override {
        ConsultasAmbasBases::SetUp();
        // A skip in the base SetUp only leaves that function, so without this check the inserts
        // below would still run.
        if (IsSkipped()) return;
        // Two marked invoices (A and E), a letter-X voucher without mark, one already authorised.
        ejecutar({
            "INSERT INTO Facturas (NroInterno, Empresa, Sucursal, Tipo, Letra, CAE) VALUES (11, 1, 1, 1, "
            "'A', "
            "'FACTELEC')",
            "INSERT INTO Facturas (NroInterno, Empresa, Sucursal, Tipo, Letra, CAE) VALUES (12, 1, 1, 1, "
            "'E', "
            "'FACTELEC')",
            "INSERT INTO Facturas (NroInterno, Empresa, Sucursal, Tipo, Letra) VALUES (13, 1, 1, 1, 'X')",
            "INSERT INTO Facturas (NroInterno, Empresa, Sucursal, Tipo, Letra, CAE) VALUES (14, 1, 1, 1, "
            "'A', "
            "'71234567890123')",
        });
    }
    QString cae(int id) {
        return consultar(QStringLiteral("SELECT CAE FROM Facturas WHERE NroInterno = %1").arg(id)).toString();
    }
    QDate vencimiento(int id) {
        return consultar(QStringLiteral("SELECT CAE_Vencimiento FROM Facturas WHERE NroInterno = %1").arg(id))
            .toDate();
    }
    // A fixed day near the end of the year, so that the due date falls in the next one: ten days
    // after 30 December 2026 is 9 January 2027.
    const QDate hoy{2026, 12, 30};
};

TEST_P(Autorizador, CodesArriveOnceTheDelayHasPassedAndOnlyOverTheMark) {
    autorizador::AutorizadorCae a(*conexion, 2s);
    // Later passes are given t0 plus an offset, so the delay is tested without waiting for it.
    const auto t0 = autorizador::Reloj::now();
    // This pass only takes note of invoices 11 and 12; their two seconds count from here.
    EXPECT_EQ(a.Pasada(t0, hoy), 0);
    EXPECT_EQ(a.Pasada(t0 + 1999ms, hoy), 0);
    EXPECT_EQ(cae(11), QStringLiteral("FACTELEC"));

    // Marked later: its own delay counts from when it was first seen.
    ejecutar(
        QStringLiteral("INSERT INTO Facturas (NroInterno, Empresa, Sucursal, Tipo, Letra, CAE) VALUES "
                       "(15, 1, 1, 1, 'B', 'FACTELEC')"));
    // Exactly two seconds is enough for 11 and 12, hence 2. Invoice 15 is first seen in this pass
    // and keeps its mark.
    EXPECT_EQ(a.Pasada(t0 + 2s, hoy), 2);
    // The code depends only on the voucher and the day, so the test can work it out again.
    EXPECT_EQ(cae(11), autorizador::CodigoCae(11, hoy));
    EXPECT_EQ(cae(12).size(), 14);
    EXPECT_NE(cae(11), cae(12));
    EXPECT_EQ(vencimiento(12), QDate(2027, 1, 9));
    EXPECT_EQ(cae(15), QStringLiteral("FACTELEC"));
    // Read without cae(), which turns the value into text: here the Null itself matters.
    EXPECT_TRUE(consultar(QStringLiteral("SELECT CAE FROM Facturas WHERE NroInterno = 13")).isNull());
    EXPECT_EQ(cae(14), QStringLiteral("71234567890123"));

    // Someone else wrote 15's code meanwhile: it is kept.
    ejecutar(QStringLiteral("UPDATE Facturas SET CAE = '79999999999999' WHERE NroInterno = 15"));
    // First seen at t0 + 2s, invoice 15 was due from t0 + 4s, but its mark is gone, so nothing is
    // written or counted.
    EXPECT_EQ(a.Pasada(t0 + 10s, hoy), 0);
    EXPECT_EQ(cae(15), QStringLiteral("79999999999999"));
}

TEST(AutorizadorCodigo, FourteenDigitsDistinctPerVoucherAndDay) {
    const QDate dia(2026, 12, 12);
    const QString a = autorizador::CodigoCae(1, dia);
    EXPECT_EQ(a.size(), 14);
    EXPECT_TRUE(std::all_of(a.begin(), a.end(), [](QChar c) { return c.isDigit(); }));
    EXPECT_NE(a, autorizador::CodigoCae(2, dia));
    EXPECT_NE(a, autorizador::CodigoCae(1, dia.addDays(1)));
    // A number of twelve digits must not lengthen the code.
    EXPECT_EQ(autorizador::CodigoCae(123456789012LL, dia).size(), 14);
}

// The program as the demo starts it: one pass over the installation's database, from a folder of no
// importance; a wrong folder or option gets its Spanish usage and touches nothing.
TEST(AutorizadorPrograma, AuthorisesTheInstallationsMarkedInvoicesAndRefusesBadArguments) {
    // The program is looked for one folder above that of the test executable.
    const QString programa = QCoreApplication::applicationDirPath() + "/../autorizador_cae";
    if (!QFileInfo::exists(programa)) GTEST_SKIP() << "autorizador_cae not built";
    testsupport::TestInstallation instalacion(testsupport::TestInstallation::Demo);
    {
        // This connection lives only in this block, so it is gone before the program opens the
        // same database.
        platform::db::Connection base;
        base.open(platform::db::jetConnectionText(instalacion.ssMdb(), mMainTramvale::PasswordBaseFamilia()));
        // Sets the mark whatever CAE the rows had; the query at the end uses the same condition to
        // find them again.
        base.execute(QStringLiteral("UPDATE Facturas SET CAE = 'FACTELEC' WHERE Tipo = 1 AND Letra = 'A'"));
    }
    testsupport::TempDir desde;
    // Runs the program to its end, for up to a minute, and gives back its exit code and standard
    // error.
    auto correr = [&](const QStringList &argumentos) {
        QProcess p;
        p.setWorkingDirectory(desde.path());
        p.start(programa, argumentos);
        EXPECT_TRUE(p.waitForFinished(60000));
        return std::pair{p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
    };
    // A wrong command line is told with the usage and 2; a folder without Bases.ini is a failure to
    // start, 1 as for the program.
    const struct {
        QStringList argumentos;
        int codigo;
        QString error;
    } malos[] = {
        {{}, 2, "Uso: tramvale-autorizador-demo"},
        {{"--demora", "x", instalacion.programa()}, 2, "Uso: tramvale-autorizador-demo"},
        {{desde.path(), "--una-vez"},
         1,
         "tramvale-autorizador-demo: no se encontró Bases.ini en " + desde.path()},
    };
    // Only the start of the message is compared, as the usage text goes on after it.
    for (const auto &m : malos) {
        const auto [codigo, error] = correr(m.argumentos);
        EXPECT_EQ(codigo, m.codigo) << m.argumentos.join(' ').toStdString();
        EXPECT_TRUE(error.startsWith(m.error)) << error.toStdString();
    }
    // Its Bases.ini found as the program finds it, without regard to case.
    ASSERT_TRUE(QFile::rename(instalacion.programa() + "/Bases.ini", instalacion.programa() + "/BASES.INI"));
    // With --una-vez the marked invoices get their codes in that single pass, as the rows read
    // below show.
    EXPECT_EQ(correr({instalacion.programa(), "--una-vez"}).first, 0);

    platform::db::Connection base;
    base.open(platform::db::jetConnectionText(instalacion.ssMdb(), mMainTramvale::PasswordBaseFamilia()));
    platform::db::Recordset rs;
    rs.open(QStringLiteral("SELECT CAE, CAE_Vencimiento FROM Facturas WHERE Tipo = 1 AND Letra = 'A'"), base);
    int autorizadas = 0;
    for (; !rs.EOF_(); rs.moveNext(), ++autorizadas) {
        EXPECT_EQ(rs.field(0).value().toString().size(), 14);
        EXPECT_EQ(rs.field(1).value().toDate(), QDate::currentDate().addDays(autorizador::kDiasVencimiento));
    }
    // Without this, a query that found no rows would pass with nothing checked.
    EXPECT_GT(autorizadas, 0);
    // The program was started in this folder and must leave no file there.
    EXPECT_EQ(QDir(desde.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

// Only the TEST_P above runs once per database; the plain tests run once.
INSTANTIATE_TEST_SUITE_P(Bases, Autorizador, ::testing::Values(Base::Jet, Base::MySql),
                         consultastest::nombreBase);

}  // namespace
