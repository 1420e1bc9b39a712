/*
 * Checks what the main window shows and holds after loading with no stored options, with a full
 * set, and with values that do not apply. A test first prepares the database, the server ini or
 * the option keys, because cargar() takes its starting state from them, and then compares
 * controls, session and held values. One test also saves through the window and loads a second one
 * to check the round trip. Between loads frmMain::Destruir() drops the window, so that the next
 * one starts from what is stored and not from old controls.
 */
#include "VentanaFixture.h"
#include "controls/InputBox.h"
#include "platform/runtime/Clock.h"
#include "selectors/EstadosComprobante.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

namespace {

using ventanatest::Items;

class Carga : public ventanatest::VentanaTest {};

// The company, branch and voucher type lists end on their last item, while payment and register
// stay on the first and the destination types have no selection. The branches listed belong to the
// selected company, so ending on company 4 leaves only Mendoza and San Rafael.
TEST_F(Carga, NothingStoredEndsOnTheLastCompanyAndTheDesignDefaults) {
    // ibxFecha starts on the current date, so a fixed clock keeps the expected 30/11/2026 stable.
    platform::Clock::setFixed(QDateTime(QDate(2026, 11, 30), QTime(10, 0)));
    frmMain &v = cargar();

    // Items() gives each entry as text=data, so the ids behind the names are checked together with
    // their order.
    const QStringList empresas = {"Distribuidora del Litoral S.A.=1", "Ferretería Los Andes S.R.L.=4"};
    EXPECT_EQ(Items(v.cboEmpresa), empresas);
    EXPECT_EQ(Items(v.cboDestinoEmp[0]), empresas);
    EXPECT_EQ(Items(v.cboDestinoEmp[1]), empresas);
    EXPECT_EQ(v.cboEmpresa->currentText(), "Ferretería Los Andes S.R.L.");
    EXPECT_EQ(Items(v.cboSucursal), QStringList({"Mendoza Centro=5", "San Rafael=6"}));
    EXPECT_EQ(v.cboSucursal->currentText(), "San Rafael");
    EXPECT_EQ(Items(v.cboTipoComp), QStringList({"Pedido=13", "Remito=11", "Presupuesto=10", "Factura=1"}));
    EXPECT_EQ(v.cboTipoComp->currentText(), "Factura");
    EXPECT_EQ(sesion.EmpresaActual, 4);
    EXPECT_EQ(sesion.SucursalActual, 6);
    EXPECT_EQ(sesion.FiltroEmpresaSucursal, " Empresa = 4 AND Sucursal = 6 ");
    for (int f = 0; f < 2; ++f) {
        EXPECT_EQ(Items(v.cboTipoDestino[f]), QStringList({"Factura=1", "Remito=11"}));
        EXPECT_EQ(v.cboTipoDestino[f]->currentIndex(), -1) << f;
        EXPECT_EQ(Items(v.cboMediodePago[f]), QStringList({"Contado/Efectivo=0", "Cuenta Corriente=2"}));
        EXPECT_EQ(v.cboMediodePago[f]->currentIndex(), 0) << f;
        EXPECT_EQ(v.cboDiferencia[f]->count(), 3) << f;
        // The demo's companies offer one cash register, hidden while several are not in use.
        EXPECT_EQ(Items(v.cboNroCaja[f]), QStringList({"0="}));
        EXPECT_EQ(v.cboNroCaja[f]->currentIndex(), 0);
        EXPECT_TRUE(v.cboNroCaja[f]->isHidden());
    }
    EXPECT_EQ(v.cboDiferencia[0]->currentText(), "<");
    EXPECT_EQ(v.cboDiferencia[1]->currentText(), ">");
    EXPECT_EQ(v.EstadosComprobante1->idEstado(), 0);
    EXPECT_EQ(v.EstadosFiltro->idEstado(), 0);
    EXPECT_TRUE(v.optUno->isChecked());
    EXPECT_TRUE(v.optTipoComprobante[0]->isChecked());
    EXPECT_EQ(v.ibxAgruparLenCod->Text(), "6");
    EXPECT_EQ(v.ibxFecha->Text(), "30/11/2026");
    EXPECT_EQ(v.ibxItemsPorComrpobante->Text(), "0");
    EXPECT_EQ(v.ibxBoca->Text(), "0");
    for (QCheckBox *caja :
         {v.Chkusarcomo, v.chkElectronica, v.chkUnComprobante, v.chkLetraAutomatica, v.chkDuplicaComp_Porc,
          v.chkUnoDeCada, v.chkGenerarSalida, v.chkDescuento, v.chkRevisarArt, v.chkAnalisis,
          v.chkIgualarNumero, v.chkNotaCredito, v.chkNotaDebito})
        EXPECT_FALSE(caja->isChecked()) << caja->text().toStdString();
    EXPECT_TRUE(v.chkAfectaStock->isChecked());
    EXPECT_FALSE(v.chkAfectaStock->isEnabled());
    // Two loads, each suffix once.
    EXPECT_EQ(v.chkAfectaStock->text(),
              "Afecta Stock (El comp. destino debe ser Remito o Factura) (siempre afecta "
              "porque maneja Despachos)");
    // isHidden() reports an explicit hide, so it is meaningful even if the window itself is not
    // shown; !isVisible() would then hold for every child.
    for (QWidget *oculto : std::initializer_list<QWidget *>{v.ibxBoca, v.ibxItemsPorComrpobante, v.Label6,
                                                            v.ibxLetra, v.ibxLetraTic, v.chkNotaCredito,
                                                            v.chkNotaDebito, v.cmdGrupal, v.ibxDtoGral})
        EXPECT_TRUE(oculto->isHidden());
    EXPECT_EQ(v.PanelText(2), "Modulos: DES");
    EXPECT_TRUE(sesion.ModulosActivos[61]);
    EXPECT_EQ(v.Retenidos.ExpoPais, "ARGENTINA");
    EXPECT_EQ(v.Retenidos.ExpoDestino, "250");
    EXPECT_EQ(v.Retenidos.ExpoConditions, "FOB");
    EXPECT_EQ(v.Retenidos.ExpoIdPaisesCuit, 0);
    EXPECT_EQ(v.Retenidos.ExpoMonedaCotizacionParaIva, 1.0);
    EXPECT_EQ(v.Retenidos.ExpoCodigoMoneda, "PES");
    EXPECT_EQ(v.Retenidos.TiempoEsperaCAE, "00:00:30");
    EXPECT_TRUE(v.CodigoProductoUnSoloItem.isEmpty());
    EXPECT_TRUE(dialogos.shown().empty());
}

TEST_F(Carga, WithoutCompaniesTheCurrentCompanyIsZeroNotTheCurrentOne) {
    // Must precede the load, which then gives the three company lists a single placeholder whose
    // data is 0. The current company becomes 0 and no branches are listed for it.
    ejecutar("DELETE FROM Empresas");
    sesion.EmpresaActual = 0;
    sesion.SucursalActual = 0;
    frmMain &v = cargar();
    for (QComboBox *empresas : {v.cboEmpresa, v.cboDestinoEmp[0], v.cboDestinoEmp[1]})
        EXPECT_EQ(Items(empresas), QStringList{"(No Existen Empresas)=0"});
    EXPECT_EQ(v.cboSucursal->count(), 0);
    EXPECT_EQ(sesion.EmpresaActual, 0);
    EXPECT_EQ(sesion.SucursalActual, 0);
}

TEST_F(Carga, CashRegistersFollowTheInstallationAndTheLimitOfTheCompany) {
    // The company and branch current when the lists are filled: the first of each list.
    ejecutar("UPDATE Opciones SET LimiteCajas = '3' WHERE Empresa = 1 AND Sucursal = 2");
    // Visibility and contents are independent: S and SI show the lists, N and the empty value hide
    // them, yet in all four cases the limit of 3 yields registers 0, 1 and 2.
    const struct {
        const char *utilizar;
        bool visibles;
    } casos[] = {{"S", true}, {"SI", true}, {"N", false}, {"", false}};
    for (const auto &caso : casos) {
        mMainTramvale::EscribirIniServidor("UtilizarMultiplesCajas", caso.utilizar);
        frmMain &v = cargar();
        EXPECT_EQ(v.lblNroCaja->isHidden(), !caso.visibles) << caso.utilizar;
        for (QComboBox *cajas : v.cboNroCaja) {
            EXPECT_EQ(cajas->isHidden(), !caso.visibles) << caso.utilizar;
            EXPECT_EQ(Items(cajas), QStringList({"0=", "1=", "2="}));
            EXPECT_EQ(cajas->currentIndex(), 0);
        }
        frmMain::Destruir();
    }
    // A limit that is no number gives no registers at all, not even register 0, so nothing can be
    // selected and the index is -1.
    ejecutar("UPDATE Opciones SET LimiteCajas = 'x' WHERE Empresa = 1 AND Sucursal = 2");
    frmMain &v = cargar();
    EXPECT_EQ(v.cboNroCaja[0]->count(), 0);
    EXPECT_EQ(v.cboNroCaja[0]->currentIndex(), -1);
}

TEST_F(Carga, GuardarConfiguracionStoresEveryKeyAndTheNextLoadRestoresThem) {
    // A limit of 2 offers registers 0 and 1, which makes index 1 a valid choice for the second row
    // below.
    ejecutar("UPDATE Opciones SET LimiteCajas = '2' WHERE Empresa = 1 AND Sucursal = 2");
    mMainTramvale::EscribirIniServidor("UtilizarMultiplesCajas", "S");
    frmMain &v = cargar();
    origen(v, 1, 3, 11);
    // Choosing the mode changes the type, which empties the letter and seller: both are typed after.
    v.Elegir(v.optTipoComprobante[1]);
    v.ibxFiltroLetra->SetText("R");
    v.ibxVendedor->SetText("2");
    v.CargarVendedor();
    // Only the second list is chosen here, yet PF_Diferencia0 and PF_Diferencia1 are both expected
    // as "=": the two rows share this item.
    v.ElegirItem(v.cboDiferencia[1], 1);
    // Index 1 is Remito, whose data is 11. The key keeps the position, so PF_DestTipo0 is 1 and
    // not 11, and reordering the list would change the meaning of values already stored.
    v.cboTipoDestino[0]->setCurrentIndex(1);
    // The company goes first because the branch list depends on it; index 1 of that list is then
    // Santa Fe, id 3. Unlike the destination type, company and branch are stored by id.
    v.ElegirItem(v.cboDestinoEmp[0], 0);
    v.cboDestinoSuc[0]->setCurrentIndex(1);
    v.ibxDestinoLetra[0]->SetText("a");
    v.ibxDestinoLetra[1]->SetText("X");
    v.ibxDestinoBoca[0]->SetText("3");
    v.ibxItemsPorCom[0]->SetText("15");
    v.cboMediodePago[1]->setCurrentIndex(1);
    v.cboNroCaja[1]->setCurrentIndex(1);
    v.ibxObs->SetText("Entregar en depósito");
    v.EstadosComprobante1->SetidEstado(2);
    v.EstadosFiltro->SetidEstado(1);
    // Stored as a state number, 1 when checked, whereas chkIgualarNumero and chkRevisarArt are
    // stored as S or N.
    v.chkElectronica->click();
    v.chkIgualarNumero->click();
    v.chkRevisarArt->click();
    // Only the leading number survives: 4x is stored as 4 and loads as 4.
    v.ibxAgruparLenCod->SetText("4x");
    v.chkUnoDeCada->click();
    v.chkDuplicaComp_Porc->click();
    v.ibxDuplicaComp_Porc->SetText("12,5");
    v.chkDescuento->click();
    v.ibxDtoGral->SetText("7");
    v.cmdGuardarConf->click();
    // An ASSERT, because the next lines index the first dialog and must not run on an empty list.
    ASSERT_EQ(dialogos.shown().size(), 1u);
    EXPECT_EQ(dialogos.shown()[0].text, "Configuracion guardada");
    EXPECT_EQ(dialogos.shown()[0].style, 64);
    EXPECT_EQ(dialogos.shown()[0].title, "Ejecutable");

    // Controls left untouched above are saved too, such as PF_GenerarSalida as N and PF_DestTipo1
    // as -1 for no selection. Checking the keys before the reload separates a mistake in saving
    // from one in loading.
    const std::pair<const char *, const char *> guardadas[] = {
        {"PF_ItemsPorComrpobante", "0"},
        {"PF_TipoComproprobante", "1"},  // the duplicate mode chose "Factura"
        {"PF_Empresa", "1"},
        {"PF_Sucursal", "3"},
        {"PF_Boca", "0"},
        {"PF_FiltroLetra", "R"},
        {"PF_DestTipo0", "1"},
        {"PF_DestTipo1", "-1"},
        {"PF_DestEmp0", "1"},
        {"PF_DestSuc0", "3"},
        {"PF_DestLetra0", "A"},
        {"PF_DestLetra1", "X"},
        {"PF_Diferencia0", "="},
        {"PF_Diferencia1", "="},
        {"PF_DestBoca0", "3"},
        {"PF_ItemsxComp0", "15"},
        {"PF_ItemsxComp1", "<falta>"},  // stored empty, as nothing stored loads it
        {"PF_Vendodor", "2"},
        {"PF_AfectaStock", "S"},
        {"PF_UnComp", "S"},
        {"PF_Obs", "Entregar en depósito"},
        {"PF_IdEstado", "2"},
        {"PF_GenerarSalida", "N"},
        {"PF_MedioPago0", "0"},
        {"PF_MedioPago1", "1"},
        {"PF_FiltroEstado", "1"},
        {"PF_Electronica", "1"},
        {"PF_Agrupar", "4"},
        {"PF_UsarComodin", "0"},
        {"PF_SELECCIONAR_UNO", "S"},
        {"PF_LETRA_AUTOMATICA", "N"},
        {"PF_GENERA_DUPLICA", "DUPLICA"},
        {"PF_DESCUENTO_GRAL", "7"},
        {"PF_UNO_DE_CADA", "S"},
        {"PF_DUPLICA_COMP_PORCENTAJE", "S"},
        {"PF_DUPLICA_COMP_PORCENTAJE_VALOR", "12,5"},
        {"PF_REVISAR_ART", "S"},
        {"PF_NroCaja0", "0"},
        {"PF_NroCaja1", "1"},
        {"PF_ANALISIS_FACT", "N"},
        {"PF_IGUALAR_NUMEROS", "S"},
    };
    for (const auto &[clave, valor] : guardadas) EXPECT_EQ(opcion(clave), QString::fromUtf8(valor)) << clave;

    frmMain::Destruir();
    frmMain &w = cargar();
    EXPECT_EQ(w.cboEmpresa->currentData().toInt(), 1);
    EXPECT_EQ(w.cboSucursal->currentData().toInt(), 3);
    EXPECT_EQ(w.cboTipoComp->currentText(), "Factura");
    // The restored duplicate mode fixes the type, so the list shows Factura and is locked, as
    // chkUnComprobante is further down.
    EXPECT_FALSE(w.cboTipoComp->isEnabled());
    EXPECT_EQ(w.ibxFiltroLetra->Text(), "R");
    EXPECT_EQ(w.ibxVendedor->Text(), "2");
    EXPECT_EQ(w.lblVendedor->text(), "Carolina Ibáñez");
    EXPECT_EQ(frmMain::Tag(w.ibxVendedor), "2");
    EXPECT_TRUE(w.ibxVendedor->isHidden());  // one voucher per origin hides the seller
    EXPECT_EQ(w.cboTipoDestino[0]->currentText(), "Remito");
    EXPECT_EQ(w.cboTipoDestino[1]->currentIndex(), -1);
    EXPECT_EQ(w.cboDestinoEmp[0]->currentData().toInt(), 1);
    EXPECT_EQ(Items(w.cboDestinoSuc[0]), QStringList({"Casa Central Rosario=2", "Sucursal Santa Fe=3"}));
    EXPECT_EQ(w.cboDestinoSuc[0]->currentData().toInt(), 3);
    EXPECT_EQ(w.ibxDestinoLetra[0]->Text(), "A");
    EXPECT_EQ(w.cboDiferencia[0]->currentText(), "=");
    EXPECT_EQ(w.cboDiferencia[1]->currentText(), "=");
    EXPECT_EQ(w.ibxDestinoBoca[0]->Text(), "3");
    EXPECT_EQ(w.ibxItemsPorCom[0]->Text(), "15");
    EXPECT_EQ(w.cboMediodePago[1]->currentText(), "Cuenta Corriente");
    EXPECT_EQ(w.cboNroCaja[1]->currentIndex(), 1);
    EXPECT_EQ(w.ibxObs->Text(), "Entregar en depósito");
    EXPECT_EQ(w.EstadosComprobante1->idEstado(), 2);
    EXPECT_EQ(w.EstadosFiltro->idEstado(), 1);
    EXPECT_TRUE(w.chkElectronica->isChecked());
    EXPECT_TRUE(w.chkIgualarNumero->isChecked());
    EXPECT_TRUE(w.chkRevisarArt->isChecked());
    EXPECT_TRUE(w.chkAnalisis->isHidden());
    EXPECT_EQ(w.ibxAgruparLenCod->Text(), "4");
    EXPECT_TRUE(w.optTipoComprobante[1]->isChecked());
    EXPECT_TRUE(w.chkUnComprobante->isChecked());
    EXPECT_FALSE(w.chkUnComprobante->isEnabled());
    EXPECT_TRUE(w.chkDuplicaComp_Porc->isChecked());
    EXPECT_EQ(w.ibxDuplicaComp_Porc->Text(), "12,5");
    // The manual discount is not stored: its box stays hidden with the stored value.
    EXPECT_FALSE(w.chkDescuento->isChecked());
    EXPECT_EQ(w.ibxDtoGral->Text(), "7");
    EXPECT_TRUE(w.ibxDtoGral->isHidden());
}

TEST_F(Carga, StoredValuesThatDoNotApplyLeaveTheirControlsAsTheyWere) {
    struct Caso {
        std::vector<std::pair<const char *, const char *>> claves;
        std::function<void(frmMain &)> comprobar;
        const char *nombre;
    };
    // An unusable value does not have one common outcome. A company that is no number leaves
    // company 1, whereas 99 is a number without a match and ends on 4, as with nothing stored.
    // List positions must be whole and inside the list: 1 selects Remito, while 5 and 0,5 are
    // ignored and Factura stays.
    const Caso casos[] = {
        {{{"PF_Empresa", "abc"}},
         [](frmMain &v) { EXPECT_EQ(v.cboEmpresa->currentData().toInt(), 1); },
         "a company that is no number keeps the first"},
        {{{"PF_Empresa", "99"}},
         [](frmMain &v) { EXPECT_EQ(v.cboEmpresa->currentData().toInt(), 4); },
         "a company that no longer exists ends on the last"},
        {{{"PF_UnComp", "s"}},
         [](frmMain &v) { EXPECT_FALSE(v.chkUnComprobante->isChecked()); },
         "lower-case flag"},
        {{{"PF_GenerarSalida", "S"}, {"PF_AfectaStock", "N"}},
         [](frmMain &v) {
             // Both stored values are overruled: the S ends unchecked and the N ends checked.
             EXPECT_FALSE(v.chkGenerarSalida->isChecked());
             EXPECT_TRUE(v.chkAfectaStock->isChecked());
         },
         "the load step checks Afecta Stock last"},
        {{{"PF_GENERA_DUPLICA", "genera"}},
         [](frmMain &v) { EXPECT_TRUE(v.optTipoComprobante[1]->isChecked()); },
         "only GENERA chooses the ordinary generation"},
        {{{"PF_DestTipo0", "1"}},
         [](frmMain &v) { EXPECT_EQ(v.cboTipoDestino[0]->currentText(), "Remito"); },
         "position"},
        // The selection kept is the one the list got when it was filled.
        {{{"PF_DestTipo0", "5"}},
         [](frmMain &v) { EXPECT_EQ(v.cboTipoDestino[0]->currentText(), "Factura"); },
         "beyond"},
        {{{"PF_DestTipo0", "0,5"}},
         [](frmMain &v) { EXPECT_EQ(v.cboTipoDestino[0]->currentText(), "Factura"); },
         "not whole"},
        {{{"PF_Diferencia0", "x"}},
         [](frmMain &v) { EXPECT_EQ(v.cboDiferencia[0]->currentText(), "<"); },
         "no item"},
        {{{"PF_Electronica", "7"}, {"PF_UsarComodin", "1"}},
         [](frmMain &v) {
             // 7 is not one of the check states 0, 1 and 2, so the box stays unchecked, while the
             // valid 1 stored beside it still applies.
             EXPECT_FALSE(v.chkElectronica->isChecked());
             EXPECT_TRUE(v.Chkusarcomo->isChecked());
         },
         "digits"},
        {{{"PF_Electronica", "2"}},
         [](frmMain &v) { EXPECT_EQ(v.chkElectronica->checkState(), Qt::PartiallyChecked); },
         "greyed"},
        {{{"PF_IdEstado", "3"}},
         [](frmMain &v) { EXPECT_EQ(v.EstadosComprobante1->idEstado(), 3); },
         "state key in any case"},
        {{{"PF_FiltroEstado", "dos"}},
         [](frmMain &v) { EXPECT_EQ(v.EstadosFiltro->idEstado(), 0); },
         "state no number"},
        {{{"PF_DUPLICA_COMP_PORCENTAJE_VALOR", "diez"}, {"PF_GENERA_DUPLICA", "DUPLICA"}},
         [](frmMain &v) { EXPECT_EQ(v.ibxDuplicaComp_Porc->Text(), "0"); },
         "percentage not numeric"},
        {{{"PF_NroCaja0", "4"}},
         [](frmMain &v) { EXPECT_EQ(v.cboNroCaja[0]->currentIndex(), 0); },
         "register beyond"},
        {{{"PF_EXPO_FACELEC_IDPAISESCUIT", "200"},
          {"PF_EXPO_FACELEC_PERMISOEMBARQUEDESTINO", "muchos"},
          {"PF_EXPO_MONEDACOTIZACIONPARAIVA", "1,25"},
          {"PC_Time_CAE", "90"},
          {"CodProdUnSoloItem", "GEN001"}},
         [](frmMain &v) {
             EXPECT_EQ(v.Retenidos.ExpoIdPaisesCuit, 200);
             // Text that is no number is held as 0, while the decimal comma of 1,25 is understood
             // and gives 1.25.
             EXPECT_EQ(v.Retenidos.ExpoPermisoEmbarqueDestino, 0);
             EXPECT_EQ(v.Retenidos.ExpoMonedaCotizacionParaIva, 1.25);
             EXPECT_EQ(v.Retenidos.TiempoEsperaCAE, "00:01:30");
             EXPECT_EQ(v.CodigoProductoUnSoloItem, "GEN001");
         },
         "held values"},
    };
    for (const Caso &caso : casos) {
        // The checks sit in lambdas far from this loop, so the trace adds the name of the case to
        // a failure.
        SCOPED_TRACE(caso.nombre);
        for (const auto &[clave, valor] : caso.claves) opcion(clave, QString::fromUtf8(valor));
        caso.comprobar(cargar());
        frmMain::Destruir();
        // Without this, the keys of one case would still be stored for the next, and a leftover
        // PF_Empresa or PF_GENERA_DUPLICA would change its starting state.
        QFile::remove(programa.file("VornLocal.ini"));
    }
    EXPECT_TRUE(dialogos.shown().empty());
}

// The other keys contradict the analysis, which wins because it is applied last: the single
// selection becomes OptVarios, the N for one voucher becomes checked and locked, the grouping
// length 6 becomes 0, and the duplicate mode is switched off. Applied earlier, it would be
// overwritten by these same keys.
TEST_F(Carga, TheStoredAnalysisActsAfterTheOtherOptions) {
    opcion("PF_ANALISIS_FACT", "S");
    opcion("PF_SELECCIONAR_UNO", "S");
    opcion("PF_UnComp", "N");
    opcion("PF_Agrupar", "6");
    opcion("PF_GENERA_DUPLICA", "DUPLICA");
    frmMain &v = cargar();
    EXPECT_TRUE(v.chkAnalisis->isChecked());
    EXPECT_TRUE(v.OptVarios->isChecked());
    EXPECT_FALSE(v.optUno->isEnabled());
    EXPECT_EQ(v.ibxAgruparLenCod->Text(), "0");
    EXPECT_TRUE(v.ibxAgruparLenCod->isHidden());
    EXPECT_TRUE(v.chkUnComprobante->isChecked());
    EXPECT_FALSE(v.chkUnComprobante->isEnabled());
    EXPECT_FALSE(v.optTipoComprobante[1]->isChecked());
    EXPECT_EQ(v.cmdComenzar2->text(), "Informe");
    EXPECT_TRUE(v.chkRevisarArt->isHidden());
}

// The result is compared as text, so its fields keep two digits: 125 seconds are two minutes and
// five seconds, 00:02:05. A decimal part is dropped, so 59,5 gives 00:00:59 without rounding up to
// a minute, and text that is no number counts as 0. The function is called without a window, hence
// the plain TEST.
TEST(EsperaCAE, SecondsBecomeTheTextTheWaitComparesWith) {
    const std::pair<const char *, const char *> casos[] = {
        {"30", "00:00:30"}, {"59", "00:00:59"},  {"60", "00:01:00"}, {"90", "00:01:30"},
        {"0", "00:00:00"},  {"125", "00:02:05"}, {"x", "00:00:00"},  {"59,5", "00:00:59"}};
    for (const auto &[segundos, texto] : casos)
        EXPECT_EQ(OpcionesGeneracion::TextoEsperaCAE(segundos), texto) << segundos;
}

}  // namespace
