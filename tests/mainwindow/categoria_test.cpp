#include "VentanaFixture.h"
#include "controls/InputBox.h"
#include "mainwindow/CategoriaComprobante.h"
#include "mainwindow/FiltroSeleccionGlobal.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

namespace {

namespace MsgAnswer = platform::MsgAnswer;
const QString Difiere = QStringLiteral(
    "El valor 'COMO' de los comprobantes seleccionados difiere uno de otro. Se seleccionara el 'COMO' del "
    "primer "
    "comprobante del filtro seleccionado. ¿Desea continuar de todos modos? ");

// The demo's category field "COMO" named in the options, applied through "Usar Comodin" (grouping
// by code is refused on the Jet file).
class Categoria : public ventanatest::VentanaTest {
protected:
    void SetUp() override {
        VentanaTest::SetUp();
        opcion("PF_Comodin", "COMO");
        v = &cargar();
        v->ibxAgruparLenCod->SetText("0");
        v->Chkusarcomo->click();
    }
    void buscar(int sucursal, int tipo, const QString &numero) {
        origen(*v, 1, sucursal, tipo);
        v->ibxNroComprobante->SetText(numero);
        v->ibxNroComprobante->AlSalir();
    }
    void valor(const QString &tabla, int tipo, int sucursal, int numero, const QString &texto) {
        ejecutar(QStringLiteral("UPDATE ComodinesValores SET Valor = %1 WHERE IdComodin = 7 AND IdCampo = %2")
                     .arg(platform::db::SqlQuote::text(texto))
                     .arg(nroInterno(tabla, tipo, 1, sucursal, numero)));
    }
    // A pending delivery note of customer 1 in Santa Fe with one line, and its category value.
    void remito(int nroInterno, int numero, int vendedor, const char *fecha, const char *categoria) {
        ejecutar(QStringLiteral(
                     "INSERT INTO Facturas (NroInterno, Tipo, Letra, Numero, Empresa, Sucursal, IdCliente, "
                     "IdVendedor, Fecha, Siguiente, IdEstado, Anulada) VALUES (%1, 11, 'R', %2, 1, 3, 1, "
                     "%3, '%4', '', 1, NULL)")
                     .arg(nroInterno)
                     .arg(numero)
                     .arg(vendedor)
                     .arg(QString::fromLatin1(fecha)));
        ejecutar(
            QStringLiteral("INSERT INTO Facturas_Articulos (NroInterno, IdProducto, IdCombinacion, Cantidad) "
                           "VALUES (%1, 1, 0, 1)")
                .arg(nroInterno));
        if (*categoria)
            ejecutar(QStringLiteral(
                         "INSERT INTO ComodinesValores (IdComodin, Tabla, IdCampo, IdCampo2, Valor) VALUES "
                         "(7, 'COMPROBANTES', %1, 1, '%2')")
                         .arg(nroInterno)
                         .arg(QString::fromLatin1(categoria)));
    }
    // The grouped choice of customer 1's delivery notes of November.
    void elegirRemitos(const QString &cliente = QStringLiteral("1")) {
        origen(*v, 1, 3, 11);
        v->OptVarios->click();
        FiltroSeleccionGlobal::Escribir({cliente, "01/11/2026", "30/11/2026", "0", "99999999", "", "-1", ""});
        v->AplicarCategoriaOrigen();
    }
    frmMain *v = nullptr;
};

TEST_F(Categoria, TheCategoryOfTheOriginSetsTheDestinationRows) {
    // "/": two rows, A and X, sharing "=", the letter following the customer.
    buscar(2, 13, "101");
    EXPECT_EQ(v->ibxLetraTic->Text(), "M");
    EXPECT_EQ(v->CategoriaOrigen, "M");
    EXPECT_FALSE(v->chkUnComprobante->isChecked());
    EXPECT_FALSE(v->cboTipoDestino[1]->isHidden());
    EXPECT_EQ(v->ibxDestinoLetra[0]->Text(), "A");
    EXPECT_EQ(v->ibxDestinoLetra[1]->Text(), "X");
    EXPECT_EQ(v->cboDiferencia[0]->currentText(), "=");
    EXPECT_EQ(v->cboDiferencia[1]->currentText(), "=");
    EXPECT_TRUE(v->chkLetraAutomatica->isChecked());
    EXPECT_EQ(v->ibxVendedor->Text(), "1");
    EXPECT_EQ(v->lblVendedor->text(), "Julián Benítez");

    // "A": one row of letter B.
    buscar(3, 11, "1202");
    EXPECT_EQ(v->CategoriaOrigen, "B");
    EXPECT_TRUE(v->chkUnComprobante->isChecked());
    EXPECT_TRUE(v->cboTipoDestino[1]->isHidden());
    EXPECT_EQ(v->ibxDestinoLetra[0]->Text(), "B");
    EXPECT_TRUE(v->chkLetraAutomatica->isChecked());
    EXPECT_EQ(v->lblVendedor->text(), "Carolina Ibáñez");

    // "X": an internal voucher, the letter fixed.
    buscar(2, 10, "51");
    EXPECT_EQ(v->CategoriaOrigen, "R");
    EXPECT_EQ(v->ibxDestinoLetra[0]->Text(), "X");
    EXPECT_FALSE(v->chkLetraAutomatica->isChecked());

    // "r/" with the surcharge of the options, "0" when the key is missing.
    valor("Facturas", 11, 3, 1202, "r/ ");
    buscar(3, 11, "1202");
    EXPECT_EQ(v->CategoriaOrigen, "R/");
    EXPECT_EQ(v->ibxPorcentajeRecargo->Text(), "0");
    opcion("PF_Recargo", "2,5");
    buscar(3, 11, "1202");
    EXPECT_EQ(v->ibxPorcentajeRecargo->Text(), "2,5");
    EXPECT_EQ(v->ibxDestinoLetra[0]->Text(), "X");
    EXPECT_TRUE(v->chkUnComprobante->isChecked());

    // "E": one row of letter E, the letter fixed.
    valor("Facturas", 11, 3, 1202, "E");
    v->Marcar(v->chkLetraAutomatica, true);
    buscar(3, 11, "1202");
    EXPECT_EQ(v->ibxDestinoLetra[0]->Text(), "E");
    EXPECT_FALSE(v->chkLetraAutomatica->isChecked());

    // A code the table does not know sets nothing but itself; the seller is still taken.
    valor("Facturas", 11, 3, 1202, "z");
    v->Marcar(v->chkUnComprobante, false);
    v->ibxVendedor->SetText("1");
    buscar(3, 11, "1202");
    EXPECT_EQ(v->ibxLetraTic->Text(), "Z");
    EXPECT_EQ(v->CategoriaOrigen, "Z");
    EXPECT_FALSE(v->chkUnComprobante->isChecked());
    EXPECT_EQ(v->ibxVendedor->Text(), "2");

    // Without the field named in the options, every origin is "B" and no seller is taken.
    opcion("PF_Comodin", "");
    v->ibxVendedor->SetText("1");
    buscar(3, 11, "1202");
    EXPECT_EQ(v->CategoriaOrigen, "B");
    EXPECT_EQ(v->lblVendedor->text(), "Carolina Ibáñez");  // the origin's own, from the look-up
    EXPECT_TRUE(dialogos.shown().empty());

    // The grouping length applies the category as "Usar Comodin" does; neither, and nothing.
    opcion("PF_Comodin", "COMO");
    v->Chkusarcomo->click();
    v->ibxLetraTic->SetText("");
    buscar(2, 13, "101");
    EXPECT_EQ(v->ibxLetraTic->Text(), "");
}

TEST_F(Categoria, OriginsWithDifferentValuesAskWhichToKeep) {
    remito(60, 1301, 2, "2026-11-26", "A");
    v->Marcar(v->chkUnComprobante, true);
    dialogos.answer(MsgAnswer::No);
    elegirRemitos();
    // Oldest first: 1201 ("/") gives the category, 1301 differs.
    EXPECT_EQ(dialogos.texts(), QStringList{Difiere});
    EXPECT_EQ(dialogos.shown()[0].style, 52);
    EXPECT_EQ(v->ibxLetraTic->Text(), "");
    EXPECT_EQ(v->CategoriaOrigen, "");
    EXPECT_TRUE(v->chkUnComprobante->isChecked());  // nothing changed
    // The seller taken on the way is looked up, so its id is the one shown.
    EXPECT_EQ(v->ibxVendedor->Text(), "1");
    EXPECT_EQ(frmMain::Tag(v->ibxVendedor), "1");

    dialogos.clear();
    dialogos.answer(MsgAnswer::Yes);
    elegirRemitos();
    EXPECT_EQ(v->CategoriaOrigen, "M");
    EXPECT_FALSE(v->chkUnComprobante->isChecked());
    // The seller of the last origin with a value.
    EXPECT_EQ(v->ibxVendedor->Text(), "2");
    EXPECT_EQ(v->lblVendedor->text(), "Carolina Ibáñez");
}

TEST_F(Categoria, TheGroupedOriginsArePendingAndOfTheChosenCustomer) {
    remito(60, 1301, 2, "2026-11-26", "");  // no value: neither category nor seller
    remito(61, 1302, 2, "2026-11-27", "A");
    ejecutar("UPDATE Facturas SET Anulada = 'S' WHERE NroInterno = 61");
    elegirRemitos();
    EXPECT_TRUE(dialogos.shown().empty());
    EXPECT_EQ(v->CategoriaOrigen, "M");
    EXPECT_EQ(v->ibxVendedor->Text(), "1");

    // All customers: the delivery note of customer 3 ("A") is grouped too.
    dialogos.answer(MsgAnswer::Yes);
    elegirRemitos("0");
    EXPECT_EQ(dialogos.texts(), QStringList{Difiere});

    // A customer without pending origins: the box is emptied and nothing else changes.
    dialogos.clear();
    v->Marcar(v->chkUnComprobante, true);
    elegirRemitos("2");
    EXPECT_EQ(v->ibxLetraTic->Text(), "");
    EXPECT_EQ(v->CategoriaOrigen, "");
    EXPECT_TRUE(v->chkUnComprobante->isChecked());
    EXPECT_TRUE(dialogos.shown().empty());
}

TEST_F(Categoria, TheLetterFollowsTheCustomersVatCondition) {
    ejecutar(
        "UPDATE Opciones SET EmpresaLetra = 'A', EmpresaLetraNoInscripto = 'C', EmpresaLetraExento = 'E', "
        "EmpresaLetraMonotributo = 'M' WHERE Empresa = 1 AND Sucursal = 2");
    ejecutar(
        "INSERT INTO Clientes (IdCliente, Empresa, Numero, Tipo, Nombre, IVA_Tipo) VALUES "
        "(20, 1, '1020', 'C', 'No responsable', 3)");
    ejecutar(
        "INSERT INTO Clientes (IdCliente, Empresa, Numero, Tipo, Nombre, IVA_Tipo) VALUES "
        "(21, 1, '1021', 'C', 'No categorizado', 6)");
    ejecutar(
        "INSERT INTO Clientes (IdCliente, Empresa, Numero, Tipo, Nombre) VALUES (22, 1, '1022', 'C', 'Sin "
        "IVA')");
    origen(*v, 1, 2, 13);
    VentanaGeneracion &ventana = *v;
    const std::pair<int, const char *> casos[] = {
        {1, "A"},   // Responsable Inscripto
        {4, "C"},   // Consumidor Final
        {3, "E"},   // Exento
        {20, "C"},  // No Responsable
        {2, "M"},   // Monotributo
        {5, "M"},   // Responsable No Inscripto, as Monotributo
        {21, "C"},  // No Categorizado
        {22, ""},   // no condition
        {7, ""},    // a customer of another company
        {99, ""},   // no customer
    };
    for (const auto &[cliente, letra] : casos)
        EXPECT_EQ(ventana.letraSegunCliente(cliente), letra) << cliente;
    EXPECT_EQ(CategoriaComprobante::Codigo(" / "), "M");
    EXPECT_EQ(CategoriaComprobante::Codigo("x"), "R");
    EXPECT_EQ(CategoriaComprobante::Codigo(""), "B");
}

}  // namespace
