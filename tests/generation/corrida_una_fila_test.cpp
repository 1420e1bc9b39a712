// The one-row path end to end over the demo, on SQLite and on the MySQL test server: origins become
// vouchers through the voucher writer and are marked in the same transaction as their voucher.
#include "CorridaFixture.h"
#include "platform/runtime/ErrorState.h"
#include "session/basRef.h"
#include "support/SqlCapture.h"
#include "support/ValoresDosFilas.h"
#include "vouchers/clsComprobantes.h"

#include <QCursor>
#include <QGuiApplication>

namespace {

using corridatest::CorridaTest;
namespace MsgAnswer = platform::MsgAnswer;

class UnaFila : public CorridaTest {
public:
    void SetUp() override {
        CorridaTest::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be checked here
        // before the database is asked for the order.
        if (IsSkipped()) return;
        pedido = pedidoDemo(101);
    }
    void TearDown() override {
        // The hook is global to the run and some tests give it lambdas that hold references to
        // their own locals; left in place, it would be called by a later test after those are
        // gone.
        CorridaGeneracion::EstablecerAlCrearComprobante(nullptr);
        CorridaTest::TearDown();
    }
    // Reads the main database, where the vouchers are written; `enTrabajo` reads the work table.
    QStringList base(const QString &sql) { return corridatest::filasTexto(*conexion, sql); }
    QString generados() const {
        QStringList r;
        for (const auto n : CorridaGeneracion::NroInternosGenerados()) r << QString::number(n);
        return r.join(',');
    }
    int pedido = 0;
};

TEST_P(UnaFila, AnOrderByNumberBecomesAnInvoiceAndIsMarkedDelivered) {
    dialogos.answer(MsgAnswer::No);  // no printing
    // The capture starts before the run because the test also checks the order of the statements,
    // which the final rows cannot show.
    testsupport::SqlCapture captura(*conexion);
    correr();
    // The invoice points back to its order from its own header row.
    EXPECT_EQ(captura.containing(QStringLiteral("SET Anterior")), QStringList{});
    const auto &lista = CorridaGeneracion::NroInternosGenerados();
    // One voucher makes two entries: the leading -1 and the invoice at index 1.
    ASSERT_EQ(lista.size(), 2u) << mostrados().join('\n').toStdString();
    const QString factura = QString::number(lista[1]);
    // Links carry a letter before the internal number: P for an order in Presupuestos, F for an
    // invoice, R for a delivery note. `Anterior` looks back to the origin and `Siguiente` forward
    // to the invoice.
    EXPECT_EQ(
        base("SELECT Tipo, Letra, Empresa, Sucursal, Boca, IdCliente, Anterior, Obs FROM Facturas WHERE "
             "NroInterno = " +
             factura),
        QStringList{"1|A|1|2|1|1|P" + QString::number(pedido) + "|PC   "});
    EXPECT_EQ(
        base("SELECT Siguiente, IdEstado FROM Presupuestos WHERE NroInterno = " + QString::number(pedido)),
        QStringList{"F" + factura + "|2"});
    // It is marked first, by the statement that finds it still pending, before the invoice is
    // written; its link then names the invoice.
    const QStringList marcas = captura.containing(QStringLiteral("UPDATE Presupuestos SET"));
    ASSERT_EQ(marcas.size(), 2) << marcas.join('\n').toStdString();
    // The condition on `Siguiente` makes the mark a claim: an order that already has its link is
    // not matched by the statement, so it cannot be taken twice.
    EXPECT_TRUE(marcas[0].endsWith(QStringLiteral("AND (IsNull(Siguiente) OR Siguiente='')")))
        << marcas[0].toStdString();
    EXPECT_TRUE(marcas[1].contains(QStringLiteral("Siguiente = 'F") + factura + "'"))
        << marcas[1].toStdString();
    const QStringList escritas = captura.containing(QStringLiteral("INSERT INTO Facturas"));
    ASSERT_FALSE(escritas.isEmpty());
    EXPECT_LT(captura.statements().indexOf(marcas[0]), captura.statements().indexOf(escritas.front()));
    // The delivered quantities equal the quantities of the three invoice lines below, so the order
    // is delivered in full.
    EXPECT_EQ(base("SELECT Entregado FROM Presupuestos_Articulos WHERE NroInterno = " +
                   QString::number(pedido) + " ORDER BY Id"),
              QStringList({"10", "24", "12"}));
    // The order's lines, as they were: a letter-A invoice of an order keeps the order's prices.
    EXPECT_EQ(base("SELECT IdProducto, Cantidad, Descuento FROM Facturas_Articulos WHERE NroInterno = " +
                   factura + " ORDER BY Id"),
              QStringList({"1|10|0", "2|24|0", "4|12|5"}));
    // Both lists are read from the database in line order, so prices and VAT rates are compared as
    // stored, without fixing any price in the test.
    EXPECT_EQ(base("SELECT IdProducto, PRECIO, Alic_IVA FROM Facturas_Articulos WHERE NroInterno = " +
                   factura + " ORDER BY Id"),
              base("SELECT IdProducto, Precio, Alic_Iva FROM Presupuestos_Articulos WHERE NroInterno = " +
                   QString::number(pedido) + " ORDER BY Id"));
    // Cash, no stock effect: the cash book takes the invoice's amount, the current account nothing.
    const QString monto =
        base("SELECT MontoComprobante, AfectaStock FROM Facturas WHERE NroInterno = " + factura).value(0);
    EXPECT_TRUE(monto.endsWith("|N")) << monto.toStdString();
    EXPECT_NE(monto.section('|', 0, 0), "0");
    // The cash entry must repeat the amount of the header: with "121|N" as `monto`, the first
    // section, 121, is what Caja has to show.
    EXPECT_EQ(base("SELECT Ingresos FROM Caja WHERE IdFactura = " + factura),
              QStringList{monto.section('|', 0, 0)});
    EXPECT_EQ(base("SELECT COUNT(*) FROM CtaCte WHERE IdFactura = " + factura), QStringList{"0"});
    EXPECT_EQ(sesion.EmpresaActual, 7);
    EXPECT_EQ(ventana.llamadas, QStringList{"LimpiarPantalla"});
    EXPECT_EQ(mostrados().last(), "36|Ejecutable|Proceso Finalizado. ¿Desea Imprimir los Comprobantes?");
}

TEST_P(UnaFila, ALetterBInvoiceOnCurrentAccountAddsVatToTheOrdersPricesAffectsStockAndOwesItsAmount) {
    basRef::ModulosPorDefecto();  // as the program starts: one due date per voucher
    v.ibxDestinoLetra[0] = "B";
    // The value ends up in the invoice's `condicion`: 2 is current account, 0 is cash.
    v.cboMediodePago[0] = 2;
    v.chkAfectaStock = true;
    dialogos.answer(MsgAnswer::No);
    correr();
    const auto &lista = CorridaGeneracion::NroInternosGenerados();
    ASSERT_EQ(lista.size(), 2u) << mostrados().join('\n').toStdString();
    const QString factura = QString::number(lista[1]);
    EXPECT_EQ(base("SELECT IdProducto, Cantidad FROM Facturas_Articulos WHERE NroInterno = " + factura +
                   " ORDER BY Id"),
              QStringList({"1|10", "2|24", "4|12"}));
    // Both queries go by Id so that each invoice line meets the order line it came from. Plain
    // equality, as in the letter-A test, would not do, since here the VAT is added to the price.
    corridatest::preciosDeLineas(
        *conexion,
        "SELECT Precio, Alic_Iva FROM Presupuestos_Articulos WHERE NroInterno = " + QString::number(pedido) +
            " ORDER BY Id",
        "SELECT PRECIO, Alic_IVA FROM Facturas_Articulos WHERE NroInterno = " + factura + " ORDER BY Id",
        true);
    const QStringList cabecera = base(
        "SELECT Letra, AfectaStock, condicion, MontoComprobante FROM Facturas WHERE NroInterno = " + factura);
    ASSERT_EQ(cabecera.size(), 1);
    EXPECT_TRUE(cabecera[0].startsWith("B|S|2|")) << cabecera[0].toStdString();
    // The fourth field of the header is the amount: a header "B|S|2|121" asks for the movement
    // "DC|1|121|0", the whole amount owed by customer 1 in a single row.
    EXPECT_EQ(base("SELECT Operacion, IdCliente, Debe, Haber FROM CtaCte WHERE IdFactura = " + factura),
              QStringList{"DC|1|" + cabecera[0].section('|', 3, 3) + "|0"});
    EXPECT_EQ(base("SELECT COUNT(*) FROM Caja WHERE IdFactura = " + factura), QStringList{"0"});
}

TEST_P(UnaFila, ABatchOfDeliveryNotesGivesOneInvoicePerOriginEachMarkedByItsOwn) {
    loteDeRemitos();
    dialogos.answer(MsgAnswer::No);
    correr();
    const auto &lista = CorridaGeneracion::NroInternosGenerados();
    ASSERT_EQ(lista.size(), 3u) << mostrados().join('\n').toStdString();
    // Delivery notes live in Facturas too, as type 11. Sorting them by number lets `remitos[i]` be
    // paired with `lista[i + 1]`, so the run must also write its invoices in that order.
    const QStringList remitos = base(
        "SELECT NroInterno FROM Facturas WHERE Tipo = 11 AND Empresa = 1 AND Sucursal = 3 "
        "AND Numero IN (1201, 1202) ORDER BY Numero");
    ASSERT_EQ(remitos.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const QString factura = QString::number(lista[i + 1]);
        EXPECT_EQ(base("SELECT Siguiente FROM Facturas WHERE NroInterno = " + remitos[i]),
                  QStringList{"F" + factura});
        EXPECT_EQ(base("SELECT Anterior FROM Facturas WHERE NroInterno = " + factura),
                  QStringList{"R" + remitos[i]});
        // Each invoice carries its own delivery note's lines, nothing of the other one's.
        EXPECT_EQ(base("SELECT IdProducto, Cantidad FROM Facturas_Articulos WHERE NroInterno = " + factura +
                       " ORDER BY Id"),
                  base("SELECT IdProducto, Cantidad FROM Facturas_Articulos WHERE NroInterno = " +
                       remitos[i] + " ORDER BY Id"));
    }
    // The fixed total keeps the comparison above from passing with two empty lists, and shows that
    // no line was lost or written twice.
    EXPECT_EQ(base("SELECT COUNT(*) FROM Facturas_Articulos WHERE NroInterno IN (" +
                   QString::number(lista[1]) + ", " + QString::number(lista[2]) + ")"),
              QStringList{"5"});
}

TEST_P(UnaFila, AWriterFailureLeavesTheOriginsUnmarked) {
    // Two lines per voucher: the order's three lines give two vouchers, and the second one fails.
    v.ibxItemsPorCom[0] = "2";
    CorridaGeneracion::EstablecerAlCrearComprobante([](clsComprobantes &c) {
        c.Pasos.Despachos = [](ContextoGrabacion &ctx) -> SalidaPaso {
            // True only at the last voucher of the group: 1 of 2 goes on, 2 of 2 throws. The first
            // is therefore written but not yet committed when the error comes.
            if (ctx.salida == ctx.salidas) throw platform::VbError(3022, "falla inyectada");
            return SalidaPaso::Seguir;
        };
    });
    dialogos.answer(MsgAnswer::No);
    correr();
    // The group is told with its error; the first voucher went back with the second.
    const QStringList vistos = mostrados();
    // At least two messages are needed because the last but one is read by index: first the failed
    // group, then the closing question.
    ASSERT_GE(vistos.size(), 2);
    EXPECT_TRUE(vistos[vistos.size() - 2].endsWith(".\r\nfalla inyectada"));
    // Nothing was written and one group failed, hence 0 and 1; the vouchers count with their
    // group, so the first one is not reported as generated.
    EXPECT_EQ(vistos.last(), "36|Ejecutable|" + CorridaGeneracion::PreguntaImprimirConFallidos(0, 1));
    EXPECT_EQ(CorridaGeneracion::NroInternosGenerados().size(), 1u);
    // An empty link and state 1 are the order as it was before the run, so the mark made ahead of
    // the invoice was rolled back too.
    EXPECT_EQ(
        base("SELECT Siguiente, IdEstado FROM Presupuestos WHERE NroInterno = " + QString::number(pedido)),
        QStringList{"|1"});
    EXPECT_EQ(base("SELECT DISTINCT Entregado FROM Presupuestos_Articulos WHERE NroInterno = " +
                   QString::number(pedido)),
              QStringList{"0"});
    EXPECT_EQ(sesion.EmpresaActual, 7);
    // The window is cleared even though the only group failed, unlike the exits that stop before
    // any writing.
    EXPECT_EQ(ventana.llamadas, QStringList{"LimpiarPantalla"});
}

// A caller that hands the run fewer than one item a voucher for a row it writes from (the window
// refuses it) gets the run's own message, and nothing is written; the second row's box counts only
// on the two-row path.
TEST_P(UnaFila, FewerThanOneItemAVoucherIsRefusedBeforeAnythingIsWritten) {
    struct Caso {
        const char *nombre;
        bool dosFilas;
        std::array<QString, 2> items;
    };
    // An empty or non-numeric box must be refused just like 0. The two-row cases put the bad value
    // in each box in turn, with 30 in the other, so each box is seen to be checked.
    const Caso casos[] = {
        {"cero", false, {"0", ""}},
        {"negativo", false, {"-2", ""}},
        {"vacío", false, {"", ""}},
        {"no numérico", false, {"x", ""}},
        {"cero en la primera de dos filas", true, {"0", "30"}},
        {"cero en la segunda de dos filas", true, {"30", "0"}},
    };
    const ValoresVentanaPrincipal unaFila = v;
    // The order's mark and delivered quantities, and the invoices.
    const auto escrito = [this] {
        return base("SELECT Siguiente, IdEstado FROM Presupuestos WHERE NroInterno = " +
                    QString::number(pedido)) +
               base("SELECT Entregado FROM Presupuestos_Articulos WHERE NroInterno = " +
                    QString::number(pedido) + " ORDER BY Id") +
               base("SELECT COUNT(*) FROM Facturas");
    };
    const QStringList antes = escrito();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        dialogos.clear();
        ventana = corridatest::VentanaFalsa();
        v = unaFila;
        if (c.dosFilas) testsupport::dosFilas(v);
        // Set after `dosFilas`, so that the case's own values are the ones that count whatever the
        // helper puts in the form.
        v.ibxItemsPorCom = c.items;
        correr();
        EXPECT_EQ(mostrados(),
                  QStringList{"48||No se generaron comprobantes: los items por comprobante deben "
                              "ser 1 o más."});
        EXPECT_EQ(CorridaGeneracion::NroInternosGenerados(), std::vector<std::int32_t>{-1});
        EXPECT_EQ(escrito(), antes);
        // The window is new for each case, so its value and its empty call list speak of this run
        // alone.
        EXPECT_EQ(ventana.itemsPorComprobante, "0");
        EXPECT_TRUE(ventana.llamadas.isEmpty());
    }
    // One row: the second row's box is not read.
    dialogos.clear();
    v = unaFila;
    // One item a voucher turns the order's three lines into three invoices, four entries with the
    // leading -1. It also needs the order to be still pending after all the refused runs.
    v.ibxItemsPorCom = {QStringLiteral("1"), QStringLiteral("0")};
    dialogos.answer(MsgAnswer::No);  // no printing
    correr();
    EXPECT_EQ(CorridaGeneracion::NroInternosGenerados().size(), 4u) << mostrados().join('\n').toStdString();
}

// The pointer's shape now: the hourglass, or -1 for the normal pointer.
int puntero() {
    // Qt returns null when no override cursor is set; -1 stands for that, as no cursor shape has a
    // negative value.
    const QCursor *c = QGuiApplication::overrideCursor();
    return c ? int(c->shape()) : -1;
}

TEST_P(UnaFila, TheHourglassShowsWhileEachGroupIsWrittenAndTheNormalPointerAfterIt) {
    loteDeRemitos();
    std::vector<int> alGrabar;
    CorridaGeneracion::EstablecerAlCrearComprobante([&alGrabar](clsComprobantes &c) {
        // The replaced step runs while a voucher is being written, so each call reads the pointer
        // at that moment: one reading per invoice, two for the batch.
        c.Pasos.Despachos = [&alGrabar](ContextoGrabacion &) {
            alGrabar.push_back(puntero());
            return SalidaPaso::Seguir;
        };
    });
    std::vector<int> alMostrar;
    dialogos.onShown([&alMostrar](const platform::ScriptedDialogService::Shown &m) {
        // Only the printing question is noted. The pointer must already be normal while it is on
        // screen, not just once the run has returned.
        if (m.text == CorridaGeneracion::PreguntaImprimir) alMostrar.push_back(puntero());
    });
    dialogos.answer(MsgAnswer::No);
    correr();
    ASSERT_EQ(CorridaGeneracion::NroInternosGenerados().size(), 3u) << mostrados().join('\n').toStdString();
    EXPECT_EQ(alGrabar, std::vector<int>(2, int(Qt::WaitCursor)));
    EXPECT_EQ(alMostrar, std::vector<int>{-1});
    EXPECT_EQ(puntero(), -1);
}

TEST_P(UnaFila, AFailedRunDoesNotLeaveTheHourglass) {
    CorridaGeneracion::EstablecerAlCrearComprobante([](clsComprobantes &c) {
        // The return type has to be written out: the body only throws, so the lambda would
        // otherwise be deduced as returning void and not fit a step that gives a `SalidaPaso`.
        c.Pasos.Despachos = [](ContextoGrabacion &) -> SalidaPaso {
            throw platform::VbError(3022, "falla inyectada");
        };
    });
    dialogos.answer(MsgAnswer::No);
    correr();
    // The error is told exactly once, which also proves that the run did reach the failing step.
    EXPECT_TRUE(mostrados().filter(".\r\nfalla inyectada").size() == 1)
        << mostrados().join('\n').toStdString();
    // The override cursor belongs to the whole application, so one left by the failure would stay
    // on after the run.
    EXPECT_EQ(puntero(), -1);
}

INSTANTIATE_TEST_SUITE_P(Bases, UnaFila,
                         ::testing::Values(consultastest::Base::Jet, consultastest::Base::MySql),
                         consultastest::nombreBase);

}  // namespace
