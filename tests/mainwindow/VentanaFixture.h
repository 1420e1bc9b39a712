#pragma once

#include "common/ConsultasFixture.h"
#include "controls/InputBox.h"
#include "data/SchemaInstaller.h"
#include "demo/DemoData.h"
#include "mainwindow/ModoBusqueda.h"
#include "mainwindow/frmMain.h"
#include "platform/db/SqlQuote.h"
#include "selectors/SelectoresFixture.h"
#include "session/EstadoSesion.h"
#include "session/mMainTramvaleIni.h"
#include "support/ProgramFolderScope.h"

#include <QCheckBox>
#include <QComboBox>
#include <QStringList>

namespace ventanatest {

using consultastest::Base;

using selectorestest::Items;

// The main window over the demo family database, with a program folder of its own (VornLocal.ini)
// and a server folder (Vorn.ini), and the session as start-up leaves it: no user.
class VentanaTest : public consultastest::ConsultasTest {
protected:
    void abrirDemo(Base base) {
        abrir(base);
        demo::cargarDatosFamilia(*conexion);
        // The module flags start-up sets before the window loads; without them the writer takes
        // the roads of a program where those modules are off.
        mMainTramvale::InicializarModulos();
        sesion.IdUsuarioActual = -1;
        sesion.IdGrupoActual = -1;
        sesion.EmpresaActual = 0;
        sesion.SucursalActual = 0;
        sesion.FormatoGeneral = QStringLiteral("##########,##0.00");
    }
    void SetUp() override { abrirDemo(Base::Jet); }
    void TearDown() override {
        frmMain::Destruir();
        ModoBusqueda.clear();
        ConsultasTest::TearDown();
    }

    // The window as start-up leaves it: loaded, and loaded once more.
    frmMain &cargar() {
        frmMain &v = frmMain::Instancia();
        v.Form_Load();
        return v;
    }
    // The demo machine as make_demo leaves it, with its per-user temporary database, and the window
    // as start-up shows it with the demo's saved configuration.
    frmMain &comoElDemo() {
        sesion.RutaBaseTemporal = dir.file("Temporal.mdb");
        schema::createTemporalTemplate(sesion.RutaBaseTemporal);
        sesion.RutaServidor = programa.path();
        demo::configurarVentanaPrincipal(programa.path());
        sesion.ConexionTemporal = std::make_shared<platform::db::Connection>();
        sesion.ConexionTemporal->open(
            platform::db::jetConnectionText(sesion.RutaBaseTemporal, sesion.PasswordBase));
        return cargar();
    }
    void opcion(const QString &clave, const QString &valor) { mMainTramvale::EscribirIniLocal(clave, valor); }
    QString opcion(const QString &clave) {
        return mMainTramvale::LeerIniLocal(clave, QStringLiteral("<falta>"));
    }

    int nroInterno(const QString &tabla, int tipo, int empresa, int sucursal, int numero) {
        return consultar(QStringLiteral("SELECT NroInterno FROM %1 WHERE Tipo = %2 AND Empresa = %3 AND "
                                        "Sucursal = %4 AND Numero = %5")
                             .arg(tabla)
                             .arg(tipo)
                             .arg(empresa)
                             .arg(sucursal)
                             .arg(numero))
            .toInt();
    }

    // The rows of a query, each as its columns' texts joined by "|".
    QStringList filas(const QString &sql) {
        QStringList r;
        platform::db::Recordset rs;
        rs.open(sql, *conexion);
        for (; !rs.EOF_(); rs.moveNext()) {
            QStringList c;
            for (int i = 0; i < rs.fieldCount(); ++i) c << rs.field(i).value().toString();
            r << c.join('|');
        }
        return r;
    }

    // Chooses the origin company, branch and type as the user does.
    static void origen(frmMain &v, int empresa, int sucursal, int tipo) {
        v.ElegirItem(v.cboEmpresa, v.cboEmpresa->findData(empresa));
        v.ElegirItem(v.cboSucursal, v.cboSucursal->findData(sucursal));
        v.ElegirItem(v.cboTipoComp, v.cboTipoComp->findData(tipo));
    }

    // Order 101 of company 1, branch 2, chosen by its number, to be invoiced on the first
    // destination row alone: letter A, point of sale 1, in company 1, branch 2.
    static void pedidoAFacturaA(frmMain &v) {
        v.ibxAgruparLenCod->SetText("0");
        if (!v.chkUnComprobante->isChecked()) v.chkUnComprobante->click();
        origen(v, 1, 2, 13);
        v.ibxNroComprobante->SetText("101");
        v.ibxNroComprobante->AlSalir();
        v.ElegirItem(v.cboTipoDestino[0], v.cboTipoDestino[0]->findData(1));
        v.ElegirItem(v.cboDestinoEmp[0], v.cboDestinoEmp[0]->findData(1));
        v.ElegirItem(v.cboDestinoSuc[0], v.cboDestinoSuc[0]->findData(2));
        if (v.chkLetraAutomatica->isChecked()) v.chkLetraAutomatica->click();
        v.ibxDestinoLetra[0]->SetText("A");
        v.ibxDestinoBoca[0]->SetText("1");
        v.ibxItemsPorCom[0]->SetText("20");
    }

    testsupport::ProgramFolderScope programa;
};

// The same over the demo on SQLite and, when TRAMVALE_TEST_DSN names the test server, on MySQL.
class VentanaAmbasBases : public VentanaTest, public ::testing::WithParamInterface<Base> {
protected:
    void SetUp() override {
        if (GetParam() == Base::MySql && !testsupport::OdbcTestDatabase::available())
            GTEST_SKIP() << "TRAMVALE_TEST_DSN no definido";
        abrirDemo(GetParam());
    }
};

}  // namespace ventanatest
