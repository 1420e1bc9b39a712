// The demo's orders of Santa Fe through both destination rows from the main window, on SQLite and
// on the MySQL test server: a batch of category M gives each row its whole halves, a difference
// voucher with the odd units, the link to the origin and a stock exit per order; the order of
// category "R/" takes the surcharge on every voucher.
#include "VentanaFixture.h"
#include "controls/InputBox.h"
#include "data/SchemaInstaller.h"
#include "generation/CorridaGeneracion.h"
#include "mainwindow/frmFacturarRemitosGlobal_Filtro.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <map>

namespace {

namespace MsgAnswer = platform::MsgAnswer;

class DemoDosFilas : public ventanatest::VentanaAmbasBases {
protected:
    void SetUp() override {
        VentanaAmbasBases::SetUp();
        if (IsSkipped()) return;
        sesion.RutaBaseTemporal = dir.file("Temporal.mdb");
        schema::createTemporalTemplate(sesion.RutaBaseTemporal);
        opcion("PF_Comodin", "COMO");
        opcion("PF_Recargo", "10");
        v = &cargar();
        v->ibxAgruparLenCod->SetText("0");
        if (!v->Chkusarcomo->isChecked()) v->Chkusarcomo->click();
        origen(*v, 1, 3, 13);
    }
    // Both rows invoice in Casa Central, point of sale 1, up to 20 lines.
    void destinos() {
        for (int f = 0; f < 2; ++f) {
            v->ElegirItem(v->cboTipoDestino[f], v->cboTipoDestino[f]->findData(1));
            v->ElegirItem(v->cboDestinoEmp[f], v->cboDestinoEmp[f]->findData(1));
            v->ElegirItem(v->cboDestinoSuc[f], v->cboDestinoSuc[f]->findData(2));
            v->ibxDestinoBoca[f]->SetText("1");
            v->ibxItemsPorCom[f]->SetText("20");
        }
    }
    void crear() {
        dialogos.answer(MsgAnswer::No);  // no printing
        v->cmdComenzar2->click();
    }
    int pedido(int numero) { return nroInterno("Presupuestos", 13, 1, 3, numero); }
    // Each voucher the run wrote: type, letter, link to the origin, and its lines' products and
    // quantities in whole units.
    QStringList escritos() {
        QStringList r;
        const auto &lista = CorridaGeneracion::NroInternosGenerados();
        for (std::size_t i = 1; i < lista.size(); ++i) {
            const QString n = QString::number(lista[i]);
            QStringList lineas;
            for (const QString &l : filas("SELECT IdProducto, Cantidad FROM Facturas_Articulos WHERE "
                                          "NroInterno = " +
                                          n + " ORDER BY Id"))
                lineas << l.section('|', 0, 0) + "x" + QString::number(l.section('|', 1).toDouble());
            r << filas("SELECT Tipo, Letra, Anterior FROM Facturas WHERE NroInterno = " + n).join(',') + ":" +
                     lineas.join(' ');
        }
        return r;
    }
    frmMain *v = nullptr;
};

TEST_P(DemoDosFilas, ABatchOfCategoryMGivesBothRowsTheDifferenceVoucherAndTheStockExits) {
    // The customer's delivery addresses are loaded with an order chosen by number; the batch keeps
    // them.
    v->ibxNroComprobante->SetText("301");
    v->ibxNroComprobante->AlSalir();
    v->OptVarios->click();
    v->EstablecerAlAbrirFiltro([&](frmFacturarRemitosGlobal_Filtro &f) {
        f.mskFecha[0]->SetText("01/11/2026");
        f.mskFecha[1]->SetText("30/11/2026");
        f.ibxNumeros[0]->SetText("301");
        f.ibxNumeros[1]->SetText("310");
        f.ibxCliente->SetText("1001");
        f.ibxCliente->AlSalir();
        dialogos.answer(MsgAnswer::Yes);  // the orders to process
        f.cmdBotones[0]->click();
    });
    v->cmdGrupal->click();
    // The orders' category sets both rows: A (the customer's letter) and X, whole halves each.
    EXPECT_FALSE(v->chkUnComprobante->isChecked());
    EXPECT_EQ(v->cboDiferencia[0]->currentText(), "=");
    EXPECT_EQ(v->cboDiferencia[1]->currentText(), "=");
    destinos();
    if (!v->chkUnoDeCada->isChecked()) v->chkUnoDeCada->click();
    if (!v->chkGenerarSalida->isChecked()) v->chkGenerarSalida->click();
    dialogos.clear();
    crear();

    // Order 301: yerba 7, flour 4, water 1; order 302: oil 5, juice 2. Each order gives its A and X
    // vouchers, the difference voucher (letter X) with one unit of every odd line, and its stock
    // exit (type 5) with the whole quantities.
    const QString p301 = "P" + QString::number(pedido(301)), p302 = "P" + QString::number(pedido(302));
    EXPECT_EQ(escritos(),
              QStringList({"1|A|" + p301 + ":1x3 2x2", "1|X|" + p301 + ":1x3 2x2", "1|X|" + p301 + ":1x1 4x1",
                           "5|X|:1x7 2x4 4x1", "1|A|" + p302 + ":3x2 5x1", "1|X|" + p302 + ":3x2 5x1",
                           "1|X|" + p302 + ":3x1", "5|X|:3x5 5x2"}))
        << dialogos.texts().join('\n').toStdString();
    // Both rows and the difference voucher add up to every line of the orders.
    std::map<QString, double> repartido;  // link to the origin and product: units written
    const auto &lista = CorridaGeneracion::NroInternosGenerados();
    for (std::size_t i = 1; i < lista.size(); ++i)
        for (const QString &l :
             filas("SELECT f.Anterior, fa.IdProducto, fa.Cantidad FROM Facturas f, "
                   "Facturas_Articulos fa WHERE f.NroInterno = fa.NroInterno AND f.Tipo = 1 "
                   "AND f.NroInterno = " +
                   QString::number(lista[i])))
            repartido[l.section('|', 0, 1)] += l.section('|', 2).toDouble();
    int lineas = 0;
    for (const int numero : {301, 302})
        for (const QString &l :
             filas("SELECT IdProducto, Cantidad FROM Presupuestos_Articulos WHERE NroInterno = " +
                   QString::number(pedido(numero)))) {
            ++lineas;
            EXPECT_EQ(repartido["P" + QString::number(pedido(numero)) + "|" + l.section('|', 0, 0)],
                      l.section('|', 1).toDouble())
                << numero << " " << l.toStdString();
        }
    EXPECT_EQ(lineas, 5);
    EXPECT_EQ(filas("SELECT Siguiente FROM Presupuestos WHERE Tipo = 13 AND Empresa = 1 AND Sucursal = 3 AND "
                    "Numero IN (301, 302)"),
              QStringList({"F", "F"}));
    // The order of category "R/" is left for its own run.
    EXPECT_EQ(filas("SELECT Siguiente FROM Presupuestos WHERE NroInterno = " + QString::number(pedido(311))),
              QStringList{""});
}

TEST_P(DemoDosFilas, TheOrderOfCategoryRSlashTakesTheSurchargeOnBothRows) {
    v->ibxNroComprobante->SetText("311");
    v->ibxNroComprobante->AlSalir();
    // The category gives one internal row with the surcharge; the user asks for both rows.
    EXPECT_TRUE(v->chkUnComprobante->isChecked());
    EXPECT_EQ(v->ibxPorcentajeRecargo->Text(), "10");
    v->chkUnComprobante->click();
    destinos();
    v->ibxDestinoLetra[1]->SetText("X");
    v->ElegirItem(v->cboDiferencia[0], v->cboDiferencia[0]->findText(">"));
    dialogos.clear();
    crear();
    // Flour 6 and water 3: the larger halves in the first row.
    const QString p311 = "P" + QString::number(pedido(311));
    EXPECT_EQ(escritos(), QStringList({"1|X|" + p311 + ":2x3 4x2", "1|X|" + p311 + ":2x3 4x1"}))
        << dialogos.texts().join('\n').toStdString();
    const auto &lista = CorridaGeneracion::NroInternosGenerados();
    for (std::size_t i = 1; i < lista.size(); ++i) {
        SCOPED_TRACE(i);
        const QStringList recargo = filas(
            "SELECT RecargoTotal, RecargoPorc, RecargoMonto, MontoComprobante FROM "
            "Facturas WHERE NroInterno = " +
            QString::number(lista[i]));
        ASSERT_EQ(recargo.size(), 1);
        const QStringList c = recargo[0].split('|');
        EXPECT_EQ(c[0].toDouble(), 10);
        EXPECT_EQ(c[1].toDouble(), 10);
        EXPECT_GT(c[2].toDouble(), 0);
        EXPECT_NEAR(c[2].toDouble(), c[3].toDouble() / 10, 0.01);
    }
}

INSTANTIATE_TEST_SUITE_P(Bases, DemoDosFilas,
                         ::testing::Values(consultastest::Base::Jet, consultastest::Base::MySql),
                         consultastest::nombreBase);

}  // namespace
