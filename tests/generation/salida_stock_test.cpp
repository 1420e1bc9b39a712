// The stock-exit voucher after each group, end to end over the demo on SQLite and on the MySQL
// test server.
#include "CorridaFixture.h"
#include "session/mMainTramvaleIni.h"
#include "vouchers/clsComprobantes.h"

namespace {

using corridatest::CorridaTest;
namespace MsgAnswer = platform::MsgAnswer;

// Runs with the stock exit switched on, at point of sale 9, and one refusal to print already
// queued, so a test that runs once needs no further answer.
class SalidaStock : public CorridaTest {
public:
    void SetUp() override {
        CorridaTest::SetUp();
        if (IsSkipped()) return;
        v.chkGenerarSalida = true;
        v.ibxDestinoBoca[1] = QStringLiteral("9");
        v.ibxObs = QStringLiteral("lote 7");
        dialogos.answer(MsgAnswer::No);  // no printing
    }
    void TearDown() override {
        // The hook one test installs captures a local list by reference, so it must be gone before
        // anything else can create a voucher.
        CorridaGeneracion::EstablecerAlCrearComprobante(nullptr);
        CorridaTest::TearDown();
    }
    QStringList base(const QString &sql) { return corridatest::filasTexto(*conexion, sql); }
    // The lines of a stored voucher as product and quantity, optionally with the price.
    QStringList lineas(const QString &tabla, long long nro, const QString &precio = QString()) {
        // CCur brings quantities and prices of both line tables to one type, so that equal amounts
        // also read as equal text when the lists are compared.
        return base(
            QStringLiteral("SELECT IdProducto, CCur(Cantidad)%1 FROM %2 WHERE NroInterno = %3 ORDER BY Id")
                .arg(precio.isEmpty() ? QString() : QStringLiteral(", CCur(") + precio + ')')
                .arg(tabla)
                .arg(nro));
    }
};

TEST_P(SalidaStock, AnOrderLeavesStockWithEveryLineWholeInAnExitOfItsOwnSeries) {
    const int pedido = pedidoDemo(101);
    // A line delivered in part before: the invoice gets the rest, the exit the whole line.
    ejecutar(QStringLiteral("UPDATE Presupuestos_Articulos SET Entregado = 4 WHERE NroInterno = %1 AND Id = "
                            "(SELECT MIN(Id) FROM Presupuestos_Articulos WHERE NroInterno = %1)")
                 .arg(pedido));

    correr();

    const auto &lista = CorridaGeneracion::NroInternosGenerados();
    // The list holds one leading entry before the generated vouchers: index 1 is the invoice and
    // index 2 the exit.
    ASSERT_EQ(lista.size(), 3u) << mostrados().join('\n').toStdString();
    const long long salida = lista[2];
    const QString cliente =
        base("SELECT IdCliente FROM Presupuestos WHERE NroInterno = " + QString::number(pedido)).value(0);
    // The exit is the first of its series, hence number 1, although the run has just numbered an
    // invoice. Its remarks end with the text typed in ibxObs.
    EXPECT_EQ(
        base("SELECT Tipo, Letra, Boca, Numero, IdCliente, condicion, AfectaStock, Obs FROM Facturas WHERE "
             "NroInterno = " +
             QString::number(salida)),
        QStringList{"5|X|9|1|" + cliente + "|0|S|PC Dif   lote 7"});
    EXPECT_EQ(lineas("Facturas_Articulos", salida, "PRECIO"),
              lineas("Presupuestos_Articulos", pedido, "Precio"));
    // Guards the setup: if the invoice had also taken the whole first line, the comparison above
    // would not show that the exit ignores the 4 units already delivered.
    EXPECT_NE(lineas("Facturas_Articulos", lista[1]), lineas("Presupuestos_Articulos", pedido));
    EXPECT_EQ(sesion.EmpresaActual, 7);
}

TEST_P(SalidaStock, EachGroupLeavesStockOfItsOwnOriginsOnce) {
    loteDeRemitos();

    correr();

    const auto &lista = CorridaGeneracion::NroInternosGenerados();
    ASSERT_EQ(lista.size(), 5u) << mostrados().join('\n').toStdString();
    const QStringList remitos = base(
        "SELECT NroInterno FROM Facturas WHERE Tipo = 11 AND Empresa = 1 AND Sucursal = 3 AND Numero IN "
        "(1201, "
        "1202) ORDER BY Numero");
    ASSERT_EQ(remitos.size(), 2);
    // Invoice and exit of the first delivery note, then of the second; the exits numbered in turn.
    for (int i = 0; i < 2; ++i) {
        // Past the leading entry the vouchers come in pairs, so the exits are at 2 and 4.
        const long long salida = lista[2 * i + 2];
        EXPECT_EQ(base("SELECT Tipo, Numero FROM Facturas WHERE NroInterno = " + QString::number(salida)),
                  QStringList{"5|" + QString::number(i + 1)});
        EXPECT_EQ(lineas("Facturas_Articulos", salida),
                  lineas("Facturas_Articulos", remitos[i].toLongLong()));
    }
    // Rules out a further exit for the batch as a whole, besides one for each group.
    EXPECT_EQ(base("SELECT COUNT(*) FROM Facturas WHERE Tipo = 5"), QStringList{"2"});
}

TEST_P(SalidaStock, TheExitTakesTheVatSwitchOfTheLocalSettings) {
    struct Caso {
        const char *afectaGravamen;
        const char *calculaIva;
    };
    // A blank setting counts as S; only the N case turns the VAT calculation off.
    for (const Caso caso : {Caso{"N", "N"}, Caso{"S", "S"}, Caso{"", "S"}}) {
        mMainTramvale::EscribirIniLocal(QStringLiteral("PF_AFECTA_GRAVAMEN"),
                                        QString::fromLatin1(caso.afectaGravamen));
        QStringList guardados;
        CorridaGeneracion::EstablecerAlCrearComprobante([&guardados](clsComprobantes &c) {
            // The step already set on the voucher is kept and called after recording, so the hook
            // observes the save without replacing any of its work. The text pairs type and switch,
            // as in "5:N".
            const auto previo = c.Pasos.AlComenzar;
            c.Pasos.AlComenzar = [previo, &guardados](ContextoGrabacion &ctx) {
                guardados << QString::number(ctx.comprobante.Tipo) + ':' + ctx.comprobante.CalculaIVA;
                if (previo) previo(ctx);
            };
        });
        // The order as it was before the previous turn marked it.
        const QString pedido = QString::number(pedidoDemo(101));
        // Each turn generates from the same order, so the mark, the state and the delivered
        // quantities left by the previous turn are cleared; otherwise the order would no longer be
        // as pending as in the first turn.
        ejecutar("UPDATE Presupuestos SET Siguiente = '', IdEstado = 1 WHERE NroInterno = " + pedido);
        ejecutar("UPDATE Presupuestos_Articulos SET Entregado = 0 WHERE NroInterno = " + pedido);
        dialogos.answer(MsgAnswer::No);

        correr();

        // One entry for the invoice and one for the exit, in that order; the size must hold before
        // index 1 is read.
        ASSERT_EQ(guardados.size(), 2) << caso.afectaGravamen;
        EXPECT_EQ(guardados[1], QStringLiteral("5:") + caso.calculaIva) << caso.afectaGravamen;
    }
}

INSTANTIATE_TEST_SUITE_P(Bases, SalidaStock,
                         ::testing::Values(consultastest::Base::Jet, consultastest::Base::MySql),
                         consultastest::nombreBase);

}  // namespace
