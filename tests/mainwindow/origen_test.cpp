#include "VentanaFixture.h"
#include "controls/InputBox.h"
#include "controls/Teclado.h"
#include "selectors/EstadosComprobante.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

const QString NoExiste = QStringLiteral("El Comprobante no existe. Verifique Numero, Letra y Estado");

// The main window on the demo's company 1, without grouping by code (refused on the Jet file).
class Origen : public ventanatest::VentanaTest {
protected:
    void SetUp() override {
        VentanaTest::SetUp();
        v = &cargar();
        v->ibxAgruparLenCod->SetText("0");
    }
    // Types the number and leaves the box.
    void buscar(int empresa, int sucursal, int tipo, const QString &numero) {
        origen(*v, empresa, sucursal, tipo);
        v->ibxNroComprobante->SetText(numero);
        v->ibxNroComprobante->AlSalir();
    }
    frmMain *v = nullptr;
};

TEST_F(Origen, ANumberFoundFillsTheCustomerTheSellerAndTheDeliveryAddresses) {
    buscar(1, 2, 13, "101");
    EXPECT_EQ(frmMain::Tag(v->ibxNroComprobante).toInt(), nroInterno("Presupuestos", 13, 1, 2, 101));
    EXPECT_EQ(v->lblCliente->text(), "Almacén Don Tito S.R.L.");
    EXPECT_EQ(frmMain::Tag(v->lblCliente), "1");
    EXPECT_EQ(v->ibxVendedor->Text(), "1");
    EXPECT_EQ(v->lblVendedor->text(), "Julián Benítez");
    EXPECT_EQ(frmMain::Tag(v->ibxVendedor), "1");
    EXPECT_EQ(ventanatest::Items(v->cboDirecciones),
              QStringList({"Av. Pellegrini 2250=", "=", "Depósito: Av. Francia 1850, Rosario=",
                           "Sucursal Funes: Hipólito Yrigoyen 2100, Funes="}));
    EXPECT_EQ(v->cboDirecciones->currentIndex(), 0);
    EXPECT_EQ(sesion.EmpresaActual, 1);
    EXPECT_EQ(sesion.SucursalActual, 2);
    EXPECT_TRUE(dialogos.shown().empty());

    // A processed order is found all the same: the run refuses it.
    buscar(1, 2, 13, "100");
    EXPECT_EQ(frmMain::Tag(v->ibxNroComprobante).toInt(), nroInterno("Presupuestos", 13, 1, 2, 100));
    // A delivery note of the other branch, with the letter it has.
    v->ibxFiltroLetra->SetText("R");
    buscar(1, 3, 11, "1202");
    EXPECT_EQ(v->lblCliente->text(), "Asociación Cooperadora Escuela Nº 1240");
    EXPECT_EQ(v->lblVendedor->text(), "Carolina Ibáñez");
    EXPECT_EQ(ventanatest::Items(v->cboDirecciones),
              QStringList({"Güemes 3120=", "=", "Escuela Nº 1240: Güemes 3120, Santa Fe=", "="}));
    EXPECT_TRUE(dialogos.shown().empty());
}

TEST_F(Origen, EveryNumberNotFoundSaysSoAndWhichOfNumberLetterAndStateMatchedNone) {
    const struct {
        const char *numero, *letra;
        int estado;
        QStringList causas;
    } casos[] = {
        {"999", "", 0, {"Número: no hay ningún Pedido 999 en la empresa y sucursal elegidas."}},
        {"101", "A", 0, {"Letra: el Pedido 101 tiene letra X; se buscó con letra A."}},
        {"101", "", 2, {"Estado: el Pedido 101 está en estado Pendiente; se buscó en estado Procesado."}},
        {"101",
         "A",
         2,
         {"Letra: el Pedido 101 tiene letra X; se buscó con letra A.",
          "Estado: el Pedido 101 está en estado Pendiente; se buscó en estado Procesado."}},
        // Another letter in the right state tells only the letter.
        {"101", "R", 1, {"Letra: el Pedido 101 tiene letra X; se buscó con letra R."}},
        {"101", "'", 0, {"Letra: el Pedido 101 tiene letra X; se buscó con letra '."}},
        {"1O1", "", 0, {"Número: \"1O1\" no es un número."}},
        {"1201", "", 0, {"Número: no hay ningún Pedido 1201 en la empresa y sucursal elegidas."}},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.causas.join(' ').toStdString());
        buscar(1, 2, 13, "101");
        dialogos.clear();
        v->ibxFiltroLetra->SetText(QString::fromUtf8(caso.letra));
        v->EstadosFiltro->SetidEstado(caso.estado);
        buscar(1, 2, 13, QString::fromUtf8(caso.numero));
        EXPECT_EQ(dialogos.texts(), QStringList{(QStringList{NoExiste} + caso.causas).join('\n')});
        ASSERT_FALSE(dialogos.shown().empty());
        EXPECT_EQ(dialogos.shown()[0].style, 64);
        EXPECT_EQ(frmMain::Tag(v->ibxNroComprobante), "");
        EXPECT_EQ(v->lblCliente->text(), "");
        EXPECT_EQ(frmMain::Tag(v->lblCliente), "-1");
        // The seller stays; the addresses are those of no customer: two blanks and one per field.
        EXPECT_EQ(v->lblVendedor->text(), "Julián Benítez");
        EXPECT_EQ(ventanatest::Items(v->cboDirecciones), QStringList({"=", "=", "=", "="}));
        EXPECT_FALSE(platform::ErrorState::isSet());
        // The same input left again is not told again.
        dialogos.clear();
        v->ibxNroComprobante->AlSalir();
        EXPECT_TRUE(dialogos.shown().empty());
        EXPECT_EQ(frmMain::Tag(v->ibxNroComprobante), "");
    }
    v->ibxFiltroLetra->SetText("");
    v->EstadosFiltro->SetidEstado(0);

    // Number, letter and state right, but no line to invoice.
    ejecutar(QStringLiteral("DELETE FROM Presupuestos_Articulos WHERE NroInterno = %1")
                 .arg(nroInterno("Presupuestos", 13, 1, 2, 102)));
    dialogos.clear();
    buscar(1, 2, 13, "102");
    EXPECT_EQ(dialogos.texts(), QStringList{NoExiste + "\nArtículos: el Pedido 102 no tiene artículos."});
    // Another letter is a new look-up, told again.
    dialogos.clear();
    v->ibxFiltroLetra->SetText("B");
    v->ibxNroComprobante->AlSalir();
    EXPECT_EQ(dialogos.texts(),
              QStringList{NoExiste + "\nLetra: el Pedido 102 tiene letra X; se buscó con letra B."});
    v->ibxFiltroLetra->SetText("");

    // Leaving an empty box does nothing at all.
    dialogos.clear();
    sesion.EmpresaActual = 99;
    buscar(1, 2, 13, "");
    EXPECT_EQ(sesion.EmpresaActual, 1);  // the list's own choice, before the box was left
    sesion.EmpresaActual = 99;
    v->ibxNroComprobante->AlSalir();
    EXPECT_EQ(sesion.EmpresaActual, 99);
    EXPECT_TRUE(dialogos.shown().empty());
}

TEST_F(Origen, ASellerOrCustomerThatCannotBeFoundIsShownAsNone) {
    origen(*v, 1, 2, 13);
    v->ibxVendedor->SetText("2");
    v->ibxVendedor->AlSalir();
    EXPECT_EQ(v->lblVendedor->text(), "Carolina Ibáñez");
    EXPECT_EQ(frmMain::Tag(v->ibxVendedor), "2");
    for (const char *ajeno : {"9", "3", "2' OR '1'='1"}) {
        v->ibxVendedor->SetText(ajeno);
        v->ibxVendedor->AlSalir();
        EXPECT_EQ(v->lblVendedor->text(), "") << ajeno;
        EXPECT_EQ(frmMain::Tag(v->ibxVendedor), "") << ajeno;
    }

    ejecutar("DELETE FROM Clientes WHERE IdCliente = 1");
    ejecutar("DELETE FROM Vendedores WHERE IdVendedor = 1");
    v->ibxVendedor->SetText("2");
    v->ibxVendedor->AlSalir();
    buscar(1, 2, 13, "101");
    EXPECT_EQ(frmMain::Tag(v->ibxNroComprobante).toInt(), nroInterno("Presupuestos", 13, 1, 2, 101));
    EXPECT_EQ(v->lblCliente->text(), "");
    EXPECT_EQ(frmMain::Tag(v->lblCliente), "-1");
    EXPECT_EQ(v->ibxVendedor->Text(), "");
    EXPECT_EQ(v->lblVendedor->text(), "");
    EXPECT_EQ(frmMain::Tag(v->ibxVendedor), "");
    EXPECT_TRUE(dialogos.shown().empty());
}

TEST_F(Origen, TheOriginSearchFillsTheLetterAndNumberOfThePick) {
    const int remito = nroInterno("Facturas", 11, 1, 3, 1201);
    QStringList pedidos;
    v->EstablecerBusquedaOrigen([&](int tipo) {
        pedidos << QString::number(tipo) + "|" + ModoBusqueda + "|" + sesion.ParametrosBusqueda[0] + "|" +
                       sesion.ParametrosBusqueda[1] + "|" + sesion.ParametrosBusqueda[3];
        ModoBusqueda = tipo == 11 ? QString::number(remito) : QString();
    });
    EXPECT_TRUE(v->cmdBuscarComp->isEnabled());
    origen(*v, 1, 3, 11);
    v->EstadosFiltro->SetidEstado(1);
    v->cmdBuscarComp->click();
    EXPECT_EQ(v->ibxFiltroLetra->Text(), "R");
    EXPECT_EQ(v->ibxNroComprobante->Text(), "1201");
    EXPECT_EQ(frmMain::Tag(v->ibxNroComprobante), QString::number(remito));
    EXPECT_EQ(v->lblCliente->text(), "Almacén Don Tito S.R.L.");

    // A cancelled search changes nothing; a quotation's request says so; orders go to the batch.
    origen(*v, 1, 2, 10);
    v->ibxNroComprobante->SetText("51");
    v->cmdBuscarComp->click();
    v->ElegirItem(v->cboTipoComp, 0);
    v->ibxNroComprobante->SetText("101");
    sesion.EmpresaActual = 0;
    v->ibxNroComprobante_KeyF1();
    EXPECT_EQ(v->ibxNroComprobante->Text(), "101");
    EXPECT_EQ(sesion.EmpresaActual, 1);
    // ModoBusqueda keeps the last answer for the types that set no search kind.
    EXPECT_EQ(pedidos, QStringList({"11|FacturarRemito|11|1|",
                                    "10|" + QString::number(remito) + "|10|1|SeBuscaPresupuestoParaFacturar",
                                    "13|RemitirPedido|13|1|"}));

    // A picked delivery note without a letter asks for none, and is found: the pick is the origin.
    ejecutar(QStringLiteral("UPDATE Facturas SET Letra = NULL WHERE NroInterno = %1").arg(remito));
    origen(*v, 1, 3, 11);
    v->ibxFiltroLetra->SetText("R");
    dialogos.clear();
    v->cmdBuscarComp->click();
    EXPECT_EQ(v->ibxFiltroLetra->Text(), "");
    EXPECT_EQ(frmMain::Tag(v->ibxNroComprobante), QString::number(remito));
    EXPECT_EQ(v->lblCliente->text(), "Almacén Don Tito S.R.L.");
    EXPECT_TRUE(dialogos.shown().empty()) << dialogos.texts().join('\n').toStdString();

    v->EstablecerBusquedaOrigen(nullptr);
    EXPECT_FALSE(v->cmdBuscarComp->isEnabled());
}

// A window ready to run: a found origin, its seller, one item per voucher and a delivery address.
class Validacion : public Origen {
protected:
    void SetUp() override {
        Origen::SetUp();
        preparar();
    }
    void preparar() {
        buscar(1, 2, 13, "101");
        for (InputBox *items : v->ibxItemsPorCom) items->SetText("20");
        dialogos.clear();
    }
};

TEST_F(Validacion, EachCheckStopsTheRunWithItsMessage) {
    const struct {
        std::function<void(frmMain &)> cambio;
        const char *mensaje;
        int estilo;
    } casos[] = {
        {[](frmMain &v) { v.ibxFecha->SetText(""); }, "Debe definir una Fecha de Factura", 48},
        {[](frmMain &v) { v.ibxNroComprobante->SetText(""); }, "Debe ingresar un numero de comprobante", 64},
        {[](frmMain &v) { v.ibxBoca->SetText("x"); }, "Debe ingresar una boca de comprobante", 64},
        {[](frmMain &v) { v.ibxVendedor->SetText(" "); }, "Debe selecciona un vendedor", 64},
        {[](frmMain &v) {
             v.ibxVendedor->SetText("9");
             v.CargarVendedor();
         },
         "Debe selecciona un vendedor", 64},
        {[](frmMain &v) {
             v.Elegir(v.optTipoComprobante[1]);
             v.chkUnoDeCada->click();
             v.ibxVendedor->SetText("");
             v.ibxNroComprobante->SetText("101");
         },
         "Debe selecciona un vendedor", 64},
        {[](frmMain &v) { frmMain::SetTag(v.lblCliente, "-1"); },
         "El cliente del comprobante de origen no existe. Verifique el comprobante", 48},
        {[](frmMain &v) { v.ibxItemsPorCom[0]->SetText("0"); },
         "No se puede ingresar menos de 1 item por comprobante", 0},
        {[](frmMain &v) { v.ibxItemsPorCom[1]->SetText(""); },
         "No se puede ingresar menos de 1 item por comprobante", 0},
        {[](frmMain &v) { v.ibxAgruparLenCod->SetText("6"); },
         "La funcionalidad de 'Agrupar por primeros caracteres' no es compatible con version Access. Solo "
         "SQL",
         48},
        {[](frmMain &v) {
             v.cboDirecciones->show();
             v.cboDirecciones->setCurrentIndex(-1);
         },
         "Debe seleccionar un domicilio de entrega", 48},
        // Only the letters of a series: anything else would open a series of its own.
        {[](frmMain &v) { v.ibxDestinoLetra[0]->SetText("'"); },
         "La Letra del comprobante destino debe ser A, B, C, E, M, R, X o T", 48},
        {[](frmMain &v) { v.ibxDestinoLetra[0]->SetText("%"); },
         "La Letra del comprobante destino debe ser A, B, C, E, M, R, X o T", 48},
        {[](frmMain &v) { v.ibxDestinoLetra[0]->SetText("Z"); },
         "La Letra del comprobante destino debe ser A, B, C, E, M, R, X o T", 48},
        {[](frmMain &v) {
             v.Marcar(v.chkUnComprobante, false);
             v.ibxDestinoLetra[1]->SetText("9");
         },
         "La Letra del segundo comprobante destino debe ser A, B, C, E, M, R, X o T", 48},
        // Percentages outside 0 to 100.
        {[](frmMain &v) { v.ibxDtoGral->SetText("150"); }, "El Dto. Gral % debe estar entre 0 y 100", 48},
        {[](frmMain &v) { v.ibxDtoGral->SetText("-1"); }, "El Dto. Gral % debe estar entre 0 y 100", 48},
        {[](frmMain &v) {
             v.ibxLetraTic->SetText("R/");
             v.ibxPorcentajeRecargo->SetText("-100");
         },
         "El recargo r/ debe estar entre 0 y 100", 48},
        {[](frmMain &v) {
             v.ibxLetraTic->SetText("r/");
             v.ibxPorcentajeRecargo->SetText("100,5");
         },
         "El recargo r/ debe estar entre 0 y 100", 48},
        // A number the look-up did not find leaves the run no origin.
        {[](frmMain &v) { frmMain::SetTag(v.ibxNroComprobante, ""); },
         "El Comprobante no existe. Verifique Numero, Letra y Estado", 64},
        // Numbers too large for their fields are refused with the field's own words.
        {[](frmMain &v) { v.ibxAgruparLenCod->SetText("12345678901234567890"); },
         "'Agrupar por primeros caracteres' debe estar entre 0 y 30", 48},
        {[](frmMain &v) { v.ibxDtoGral->SetText("12345678901234567890"); },
         "El Dto. Gral % debe estar entre 0 y 100", 48},
        {[](frmMain &v) {
             v.ibxLetraTic->SetText("R/");
             v.ibxPorcentajeRecargo->SetText("12345678901234567890");
         },
         "El recargo r/ debe estar entre 0 y 100", 48},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.mensaje);
        frmMain::Destruir();
        v = &cargar();
        v->ibxAgruparLenCod->SetText("0");
        preparar();
        caso.cambio(*v);
        EXPECT_FALSE(v->ValidarDatos());
        ASSERT_EQ(dialogos.shown().size(), 1u);
        EXPECT_EQ(dialogos.shown()[0].text, caso.mensaje);
        EXPECT_EQ(dialogos.shown()[0].style, caso.estilo);
        EXPECT_EQ(dialogos.shown()[0].title, "");
    }
}

TEST_F(Validacion, WhatPassesTheChecks) {
    v->ibxDtoGral->SetText("abc");
    EXPECT_TRUE(v->ValidarDatos());
    EXPECT_EQ(v->ibxDtoGral->Text(), "0");
    // The letters of every series, in either case, and the ends of the percentages.
    for (const char *letra : {"A", "B", "C", "E", "M", "R", "X", "T", "a", "x"}) {
        v->ibxDestinoLetra[0]->SetText(letra);
        EXPECT_TRUE(v->ValidarDatos()) << letra;
    }
    for (const char *porcentaje : {"0", "100", "12,5"}) {
        v->ibxDtoGral->SetText(porcentaje);
        v->ibxLetraTic->SetText("R/");
        v->ibxPorcentajeRecargo->SetText(porcentaje);
        EXPECT_TRUE(v->ValidarDatos()) << porcentaje;
    }
    // The surcharge box counts only for the category that asks for it; the letter may be empty
    // where the customer gives it.
    v->ibxLetraTic->SetText("");
    v->ibxPorcentajeRecargo->SetText("-100");
    v->Marcar(v->chkLetraAutomatica, true);
    v->ibxDestinoLetra[0]->SetText("");
    EXPECT_TRUE(v->ValidarDatos());
    // The second row's items are not checked while the row is hidden.
    v->ibxItemsPorCom[1]->SetText("0");
    v->chkUnComprobante->click();
    EXPECT_TRUE(v->ValidarDatos());
    // Grouping by code with a data source; a number that is not one in the grouped mode.
    v->ibxAgruparLenCod->SetText("6");
    sesion.NombreDSN = QStringLiteral("vorn");
    v->OptVarios->click();
    v->ibxNroComprobante->SetText("");
    EXPECT_TRUE(v->ValidarDatos());
    // A batch has no one customer whose addresses fill the list: a list shown empty does not block it.
    v->cboDirecciones->show();
    v->cboDirecciones->clear();
    EXPECT_TRUE(v->ValidarDatos());
    EXPECT_TRUE(dialogos.shown().empty());
}

TEST_F(Validacion, TheFocusGoesToTheBoxToMend) {
    v->show();
    v->activateWindow();
    QApplication::processEvents();
    v->ibxObs->setFocus();
    QApplication::processEvents();
    const auto conFoco = [](const InputBox *caja) {
        return QApplication::focusWidget() == caja->focusProxy();
    };
    if (!conFoco(v->ibxObs)) GTEST_SKIP() << "la plataforma no da el foco";
    v->ibxItemsPorCom[1]->SetText("0");
    EXPECT_FALSE(v->ValidarDatos());
    EXPECT_TRUE(conFoco(v->ibxItemsPorCom[1]));
    // A hidden box cannot take it: the focus stays.
    v->Elegir(v->optTipoComprobante[1]);
    v->chkUnoDeCada->click();
    v->ibxVendedor->SetText("");
    v->ibxNroComprobante->SetText("101");
    v->ibxObs->setFocus();
    EXPECT_FALSE(v->ValidarDatos());
    EXPECT_EQ(dialogos.texts().last(), "Debe selecciona un vendedor");
    EXPECT_TRUE(conFoco(v->ibxObs));
}

TEST_F(Validacion, CrearComprobantesHandsTheRunOneCopyOfTheWindowAndLocksItMeanwhile) {
    std::vector<ValoresVentanaPrincipal> corridas;
    bool bloqueada = false, cerrada = true;
    v->show();
    v->EstablecerCorrida([&](const ValoresVentanaPrincipal &valores, VentanaGeneracion &ventana) {
        corridas.push_back(valores);
        // The user's keys do not reach the window.
        teclado::Pulsar(v->chkElectronica, Qt::Key_Space, " ");
        bloqueada = !v->chkElectronica->isChecked() && !v->cmdComenzar2->isEnabled() && v->Corriendo();
        cerrada = !v->close();
        // A change made now is not the run's: it has its copy.
        v->ibxObs->SetText("cambiado durante la corrida");
        ventana.LimpiarPantalla();
    });
    v->ibxObs->SetText("Observación");
    v->ibxItemsPorComrpobante->SetText("-1");
    v->cmdComenzar2->click();
    ASSERT_EQ(corridas.size(), 1u);
    EXPECT_TRUE(bloqueada);
    EXPECT_TRUE(cerrada) << "the window closed while the run worked";
    EXPECT_TRUE(v->isVisible());
    EXPECT_TRUE(v->cmdComenzar2->isEnabled());
    teclado::Pulsar(v->chkElectronica, Qt::Key_Space, " ");
    EXPECT_TRUE(v->chkElectronica->isChecked());
    EXPECT_FALSE(v->Corriendo());
    // The reset after the run.
    EXPECT_EQ(v->ibxNroComprobante->Text(), "");
    EXPECT_EQ(v->ibxItemsPorComrpobante->Text(), "0");
    // The customer and the seller went with the number.
    EXPECT_EQ(v->lblCliente->text(), "");
    EXPECT_EQ(v->ibxVendedor->Text(), "");

    const ValoresVentanaPrincipal &c = corridas[0];
    EXPECT_EQ(c.cboEmpresa, 1);
    EXPECT_EQ(c.cboSucursal, 2);
    EXPECT_EQ(c.cboTipoComp, 13);
    EXPECT_TRUE(c.optUno);
    EXPECT_EQ(c.ibxNroComprobante, "101");
    EXPECT_EQ(c.ibxNroComprobanteTag.toInt(), nroInterno("Presupuestos", 13, 1, 2, 101));
    EXPECT_EQ(c.lblClienteTag, "1");
    EXPECT_EQ(c.ibxVendedorTag, "1");
    EXPECT_TRUE(c.ibxVendedorVisible);
    EXPECT_EQ(c.ibxObs, "Observación");
    EXPECT_EQ(c.ibxItemsPorComrpobante, "-1");
    EXPECT_EQ(c.cboDiferencia[0], "<");
    EXPECT_EQ(c.cboDiferencia[1], ">");
    EXPECT_EQ(c.cboMediodePago[0], 0);
    EXPECT_EQ(c.cboTipoDestino[0], -1);
    EXPECT_EQ(c.cboDestinoEmp[0], 4);
    EXPECT_EQ(c.cboDestinoSuc[0], 6);
    EXPECT_EQ(c.ibxItemsPorCom[1], "20");
    EXPECT_TRUE(c.chkAfectaStock);
    EXPECT_TRUE(c.optGenerar);
    EXPECT_FALSE(c.optDuplica);
    EXPECT_EQ(c.cboDirecciones, "Av. Pellegrini 2250");
    EXPECT_EQ(c.Retenidos.TiempoEsperaCAE, "00:00:30");
    EXPECT_EQ(c.IdClienteAnalisis, -1);

    // A failed check never reaches the run; the button is usable again.
    v->ibxNroComprobante->SetText("101");
    v->ibxVendedor->SetText("");
    v->cmdComenzar2->click();
    EXPECT_EQ(corridas.size(), 1u);
    EXPECT_TRUE(v->cmdComenzar2->isEnabled());
    EXPECT_EQ(dialogos.texts(), QStringList{"Debe selecciona un vendedor"});

    // Idle, closing is accepted: the program ends.
    EXPECT_TRUE(v->close());
}

}  // namespace
