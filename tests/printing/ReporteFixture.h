/*
 * Gives report tests a session on a chosen base, the report files in a scratch program folder, and
 * a one-row certificate table in a temporary Jet file. The request helpers point the shared CR10
 * instance at that table and report, so preparar has to run before them. The report instance, the
 * mail sender and the mail window's callback outlive a single test, which is why TearDown puts
 * them back.
 */
#pragma once

#include "common/ConsultasFixture.h"
#include "data/SchemaInstaller.h"
#include "demo/DemoData.h"
#include "platform/files/Paths.h"
#include "printing/CR10.h"
#include "printing/EnvioCorreo.h"
#include "printing/frmEnviarCorreo.h"
#include "support/ProgramFolderScope.h"

#include <QCoreApplication>
#include <QEvent>
#include <QProcess>

namespace reportetest {

using consultastest::Base;

// The certificate's report files in the program folder and a temporary database whose table
// Informe holds one certificate row, on a session of either base.
class ReporteTest : public consultastest::ConsultasTest {
protected:
    void SetUp() override { preparar(Base::Jet); }
    void preparar(Base base) {
        abrir(base);
        demo::escribirInformes(programa.path());
        // A separate connection, because the certificate table lives in the temporary Jet file
        // even when the session runs on MySQL.
        platform::db::Connection c;
        schema::createJetDatabase(c, temporal);
        c.execute(QStringLiteral(
            "CREATE TABLE Informe (Fecha TEXT(15), Numero TEXT(15), EmpNombre TEXT(50), EmpCUIT TEXT(13), "
            "EmpDom TEXT(150), ProvNom TEXT(50), ProvCUIT TEXT(13), ProvDom TEXT(150), Regimen TEXT(100), "
            "Comprob TEXT(30), Facturas TEXT(255), MontoComp CURRENCY, Importe CURRENCY, MontoImponible "
            "CURRENCY)"));
        // No column list is given, so the 14 values must keep the order of the CREATE TABLE above.
        c.execute(QStringLiteral(
            "INSERT INTO Informe VALUES (': 25/11/2026', ': 1542', 'Distribuidora del Plata S.A.', "
            "'30-71234567-8', 'Av. Corrientes 1234 Localidad: CABA Provincia: Buenos Aires', "
            "'Ferretería Don Julio', '20-23456789-3', 'San Martín 55 Localidad: Rosario Provincia: Santa "
            "Fe', "
            "'Buenos Aires', 'Pago Nro. 00000321', 'Fac.Nº 0001-00000121', 61728.4, 1234.56, 61728.4)"));
    }
    void TearDown() override {
        if (CR10::Existe()) CR10::Destruir();
        EnvioCorreo::Instalar({});
        // A test may put its own callback here; one left behind could use captured variables that
        // no longer exist.
        MostrarCorreo() = [](frmEnviarCorreo &v) { v.exec(); };
        consultastest::ConsultasTest::TearDown();
    }

    // A certificate request as the gross-income-tax certificate fills it.
    CR10 &pedido() {
        CR10 &v = CR10::Instancia();
        // The instance is shared, so slots 0 to 36 are emptied lest formulas of an earlier request
        // stay in this one.
        for (int i = 0; i <= 36; ++i) v.Formulas[std::size_t(i)].clear();
        v.WindowTitle = QStringLiteral("Constancia de Retención");
        v.DataFiles[0] = temporal;
        v.ReportFileName = rpt;
        v.Formulas[0] = QStringLiteral("Error = ''");
        return v;
    }

    // The same request, run without showing the window.
    CR10 &pedidoSinVisor() {
        CR10 &v = pedido();
        v.NoMostrarPreview = true;
        v.PrintReport();
        return v;
    }

    // Objects released with deleteLater wait for an event loop; this delivers their deletion at
    // once, for any receiver.
    static void eliminarVentanasCerradas() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static QString textoPdf(const QString &ruta) {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), ruta, QStringLiteral("-")});
        p.waitForFinished();
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    testsupport::ProgramFolderScope programa;
    // Built from programa, which must therefore stay declared before it.
    QString temporal = programa.file(QStringLiteral("Temporal.mdb"));
    QString rpt = platform::Paths::programFolder() + QStringLiteral("\\RetenIIBB.Rpt");
};

class ReporteAmbasBases : public ReporteTest, public ::testing::WithParamInterface<Base> {
protected:
    void SetUp() override {
        // Skips before preparar, so no MySQL session is attempted without a server.
        if (GetParam() == Base::MySql && !testsupport::OdbcTestDatabase::available())
            GTEST_SKIP() << "TRAMVALE_TEST_DSN no definido";
        preparar(GetParam());
    }
};

}  // namespace reportetest
