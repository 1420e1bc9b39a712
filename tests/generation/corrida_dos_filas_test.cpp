// The two-row path end to end over the demo, on SQLite and on the MySQL test server: each group
// becomes the vouchers of both destination rows, with the category surcharge and the link to the
// origin on every voucher, the numbers made equal and the origins marked with the first save.
#include "CorridaFixture.h"
#include "generation/MarcasOrigen.h"
#include "generation/NumeroLibre.h"
#include "platform/db/Connection.h"
#include "platform/runtime/ErrorState.h"
#include "support/SqlCapture.h"
#include "support/ValoresDosFilas.h"
#include "vouchers/clsComprobantes.h"

namespace {

using corridatest::CorridaTest;
namespace MsgAnswer = platform::MsgAnswer;

class DosFilas : public CorridaTest {
public:
    void SetUp() override {
        CorridaTest::SetUp();
        if (IsSkipped()) return;
        abrirTemporal();
        // Order 103: product 6 by 3 and product 2 by 10, customer 3.
        pedido = pedidoDemo(103);
        v.ibxNroComprobanteTag = QString::number(pedido);
        testsupport::dosFilas(v);
        dialogos.answer(MsgAnswer::No);  // no printing
    }
    void TearDown() override {
        CorridaGeneracion::EstablecerAlCrearComprobante(nullptr);
        sesion.ModulosActivos.set(61, false);
        CorridaTest::TearDown();
    }
    QStringList base(const QString &sql) { return corridatest::filasTexto(*conexion, sql); }
    QStringList generados() const {
        QStringList r;
        const auto &lista = CorridaGeneracion::NroInternosGenerados();
        for (std::size_t i = 1; i < lista.size(); ++i) r << QString::number(lista[i]);
        return r;
    }
    // Each written voucher as its letter and its lines' products and quantities.
    QStringList vouchers() {
        QStringList r;
        for (const QString &n : generados()) {
            const QStringList lineas =
                base("SELECT IdProducto, Cantidad FROM Facturas_Articulos WHERE NroInterno = " + n +
                     " ORDER BY Id");
            r << base("SELECT Letra FROM Facturas WHERE NroInterno = " + n).join(',') + ":" +
                     lineas.join(' ');
        }
        return r;
    }
    QStringList origen() {
        return base("SELECT Siguiente, IdEstado FROM Presupuestos WHERE NroInterno = " +
                    QString::number(pedido));
    }
    // The batch of orders 102 and 103 in category M with "Usar Comodin", one group each.
    void loteCategoriaM() {
        v.optUno = false;
        v.OptVarios = true;
        v.chkUnoDeCada = true;
        v.FiltroSeleccionGlobal = {"0", "01/11/2026", "30/11/2026", "102", "103", "", "-1", ""};
        v.ibxLetraTic = "M";
        v.Chkusarcomo = true;
        v.cboDiferencia = {"=", "="};
    }
    int pedido = 0;
};

TEST_P(DosFilas, EachRowTakesItsShareOfEveryLine) {
    struct Caso {
        QString regla0, regla1, categoria;
        bool comodin;
        QStringList esperado;
    };
    const Caso casos[] = {
        {">", "<", "", false, {"A:6|2 2|5", "X:6|1 2|5"}},
        {"<", ">", "", false, {"A:6|1 2|5", "X:6|2 2|5"}},
        // Whole halves only: the odd unit of 3 goes into the difference voucher.
        {"=", "=", "M", true, {"A:6|1 2|5", "X:6|1 2|5", "X:6|1"}},
        {"=", "=", "M", false, {"A:6|1.5 2|5", "X:6|1.5 2|5"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE((c.regla0 + c.regla1 + c.categoria).toStdString());
        // The order pending again: the difference voucher delivers every line of its origins.
        conexion->execute("UPDATE Presupuestos SET Siguiente = '', IdEstado = 1 WHERE NroInterno = " +
                          QString::number(pedido));
        conexion->execute("UPDATE Presupuestos_Articulos SET Entregado = 0 WHERE NroInterno = " +
                          QString::number(pedido));
        v.cboDiferencia = {c.regla0, c.regla1};
        v.ibxLetraTic = c.categoria;
        v.Chkusarcomo = c.comodin;
        dialogos.answer(MsgAnswer::No);
        correr();
        QStringList obtenido = vouchers();
        obtenido.replaceInStrings(",0000", "").replaceInStrings(".0000", "").replaceInStrings(",5", ".5");
        EXPECT_EQ(obtenido, c.esperado) << mostrados().join('\n').toStdString();
        EXPECT_EQ(origen(), QStringList{"F|2"});
    }
    EXPECT_EQ(sesion.EmpresaActual, 7);
}

TEST_P(DosFilas, ABatchOfCategoryMGivesADifferenceVoucherOnlyForOddQuantities) {
    // Orders 102 (6, and 4 of which 2 were delivered) and 103 (3 and 10), one group each.
    loteCategoriaM();
    correr();
    QStringList obtenido = vouchers();
    obtenido.replaceInStrings(",0000", "").replaceInStrings(".0000", "");
    EXPECT_EQ(obtenido, QStringList({"A:3|3 5|1", "X:3|3 5|1", "A:6|1 2|5", "X:6|1 2|5", "X:6|1"}))
        << mostrados().join('\n').toStdString();
    // Every voucher names the origin it was made from, the difference voucher too.
    const QString otro = QString::number(pedidoDemo(102));
    const QString anteriores[] = {otro, otro, QString::number(pedido), QString::number(pedido),
                                  QString::number(pedido)};
    const QStringList escritos = generados();
    ASSERT_EQ(escritos.size(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(base("SELECT Anterior FROM Facturas WHERE NroInterno = " + escritos[i]),
                  QStringList{"P" + anteriores[i]});
    EXPECT_EQ(base("SELECT Siguiente, IdEstado FROM Presupuestos WHERE NroInterno IN (" + otro + "," +
                   QString::number(pedido) + ")"),
              QStringList({"F|2", "F|2"}));
}

TEST_P(DosFilas, EveryLinkAndOriginMarkGoesInWithTheSaveOfItsVoucher) {
    loteCategoriaM();
    QStringList dentro, fuera;
    conexion->setStatementHook([&](const QString &sql) {
        if (sql.contains("SET Anterior", Qt::CaseInsensitive) || sql.contains("SET Siguiente"))
            (conexion->inTransaction() ? dentro : fuera) << sql;
    });
    correr();
    conexion->setStatementHook(nullptr);
    ASSERT_EQ(generados().size(), 5) << mostrados().join('\n').toStdString();
    EXPECT_TRUE(fuera.isEmpty()) << fuera.join('\n').toStdString();
    // The link to the origin goes in with each voucher's header (ABatchOfCategoryM... reads it back):
    // no statement of its own. Each group's origin is marked with its first voucher, and again with
    // the difference voucher of order 103.
    EXPECT_EQ(dentro.filter("Anterior", Qt::CaseInsensitive).size(), 0) << dentro.join('\n').toStdString();
    EXPECT_EQ(dentro.filter("SET Siguiente").size(), 3) << dentro.join('\n').toStdString();
}

TEST_P(DosFilas, ABatchGroupWhoseOriginAnotherCopyMarkedMeanwhileWritesNothing) {
    // Another copy processes order 103 while this run writes the vouchers of order 102.
    loteCategoriaM();
    const QString tomado = QString::number(pedido);
    CorridaGeneracion::EstablecerAlCrearComprobante([tomado](clsComprobantes &c) {
        c.Pasos.Despachos = [tomado](ContextoGrabacion &ctx) {
            ctx.db2.execute("UPDATE Presupuestos SET Siguiente = 'F999', IdEstado = 2 WHERE NroInterno = " +
                            tomado + " AND (Siguiente IS NULL OR Siguiente = '')");
            return SalidaPaso::Seguir;
        };
    });
    correr();
    QStringList obtenido = vouchers();
    obtenido.replaceInStrings(",0000", "").replaceInStrings(".0000", "");
    // Order 102's two vouchers; none of either row nor the difference voucher for order 103.
    EXPECT_EQ(obtenido, QStringList({"A:3|3 5|1", "X:3|3 5|1"})) << mostrados().join('\n').toStdString();
    EXPECT_EQ(origen(), QStringList{"F999|2"});
    EXPECT_EQ(mostrados().filter(MarcasOrigen::MensajeOrigenesTomados).size(), 1)
        << mostrados().join('\n').toStdString();
    EXPECT_EQ(base("SELECT COUNT(*) FROM Facturas_Articulos WHERE NroInterno NOT IN (SELECT NroInterno FROM "
                   "Facturas)"),
              QStringList{"0"});
}

TEST_P(DosFilas, ABatchReadsEachProductAndTheMainListOnlyOnce) {
    // Four products on eight row lines and a difference line.
    loteCategoriaM();
    testsupport::SqlCapture captura(*conexion);
    correr();
    ASSERT_EQ(generados().size(), 5) << mostrados().join('\n').toStdString();
    const char *lecturas[] = {"FROM Productos WHERE Numero", "SELECT Descripcion FROM Productos",
                              "SELECT IvaVentas FROM ProductosCombinacionesCabecera",
                              "FROM Listas_Precios WHERE Nombre"};
    for (const char *lectura : lecturas) {
        const QStringList enviadas = captura.containing(QString::fromLatin1(lectura));
        QStringList distintas = enviadas;
        distintas.removeDuplicates();
        EXPECT_FALSE(enviadas.isEmpty()) << lectura;
        EXPECT_EQ(enviadas.size(), distintas.size()) << lectura << "\n" << enviadas.join('\n').toStdString();
    }
}

TEST_P(DosFilas, ARowWithoutAShareWritesNothingAndTheOriginIsStillMarked) {
    // Quantities 1: ">" takes all of them, "<" none.
    conexion->execute("UPDATE Presupuestos_Articulos SET Cantidad = 1 WHERE NroInterno = " +
                      QString::number(pedido));
    correr();
    EXPECT_EQ(vouchers().size(), 1);
    EXPECT_EQ(origen(), QStringList{"F|2"});
    // Nothing for either row: no voucher, the origin processed all the same.
    conexion->execute("UPDATE Presupuestos SET Siguiente = '', IdEstado = 1 WHERE NroInterno = " +
                      QString::number(pedido));
    v.cboDiferencia = {"", ""};
    dialogos.answer(MsgAnswer::No);
    correr();
    EXPECT_TRUE(generados().isEmpty());
    EXPECT_EQ(origen(), QStringList{"F|2"});
}

TEST_P(DosFilas, TheSurchargeAndTheLinkGoOnEveryVoucherOfASplit) {
    v.ibxLetraTic = "r/";
    v.ibxPorcentajeRecargo = "10";
    v.ibxItemsPorCom = {"1", "1"};
    correr();
    const QStringList escritos = generados();
    ASSERT_EQ(escritos.size(), 4) << mostrados().join('\n').toStdString();
    // A tenth of each voucher's amount: lines after the 5% general discount, VAT of 10,5% on
    // product 2 for letter A (product 6 is exempt), none for X.
    const double esperado[] = {0.1 * 2 * 15500 * 0.95, 0.1 * 5143.78, 0.1 * 15500 * 0.95,
                               0.1 * 5 * 980 * 0.95};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const QString n = escritos[i];
        EXPECT_EQ(base("SELECT RecargoTotal, RecargoPorc, Anterior FROM Facturas WHERE NroInterno = " + n),
                  QStringList{"10|10|P" + QString::number(pedido)});
        EXPECT_NEAR(consultar("SELECT RecargoMonto FROM Facturas WHERE NroInterno = " + n).toDouble(),
                    esperado[i], 0.00005);
    }
}

TEST_P(DosFilas, NoSurchargeOutsideTheCategoryAndNoLinkFromDeliveryNotes) {
    v.cboTipoComp = 11;
    v.cboSucursal = 3;
    v.ibxNroComprobanteTag = consultar(
                                 "SELECT NroInterno FROM Facturas WHERE Tipo = 11 AND Empresa = 1 AND "
                                 "Sucursal = 3 AND Numero = 1201")
                                 .toString();
    v.ibxLetraTic = "B";
    v.ibxPorcentajeRecargo = "10";
    correr();
    const QStringList escritos = generados();
    ASSERT_EQ(escritos.size(), 2) << mostrados().join('\n').toStdString();
    for (const QString &n : escritos)
        EXPECT_EQ(base("SELECT RecargoPorc, Anterior FROM Facturas WHERE NroInterno = " + n),
                  QStringList{"0|"});
}

TEST_P(DosFilas, EqualNumbersGiveTheSecondRowsVoucherTheFirstRowsNumber) {
    v.chkIgualarNumero = true;
    const QString siguiente = QString::number(
        consultar(
            "SELECT MAX(Numero) FROM Facturas WHERE Tipo = 1 AND Letra = 'A' AND Boca = 1 AND Empresa = 1 "
            "AND Sucursal = 2")
            .toInt() +
        1);
    correr();
    const QStringList escritos = generados();
    ASSERT_EQ(escritos.size(), 2) << mostrados().join('\n').toStdString();
    EXPECT_EQ(base("SELECT Letra, Numero FROM Facturas WHERE NroInterno IN (" + escritos.join(',') +
                   ") ORDER BY NroInterno"),
              QStringList({"A|" + siguiente, "X|" + siguiente}));
    EXPECT_EQ(enTrabajo("SELECT ID, Numero FROM IgualarNros"), QStringList{"1|" + siguiente});
    EXPECT_TRUE(mostrados().contains("64|Ejecutable|Comprobantes X generados"));
}

TEST_P(DosFilas, ATakenNumberInTheSecondRowsSeriesKeepsItsOwnAndSaysSo) {
    v.chkIgualarNumero = true;
    const int siguiente = consultar(
                              "SELECT MAX(Numero) FROM Facturas WHERE Tipo = 1 AND Letra = 'A' AND Boca = 1 "
                              "AND Empresa = 1 AND Sucursal = 2")
                              .toInt() +
                          1;
    // An X invoice of the same company, branch and point of sale already has that number.
    const int ocupada = consultar("SELECT MAX(NroInterno) FROM Facturas").toInt() + 100;
    conexion->execute(
        QString("INSERT INTO Facturas (NroInterno, Tipo, Letra, Boca, Numero, Empresa, Sucursal, "
                "IdCliente, Anulada) VALUES (%1, 1, 'X', 1, %2, 1, 2, 1, 'N')")
            .arg(ocupada)
            .arg(siguiente));
    correr();
    const QStringList escritos = generados();
    ASSERT_EQ(escritos.size(), 2) << mostrados().join('\n').toStdString();
    EXPECT_EQ(base("SELECT Numero FROM Facturas WHERE NroInterno = " + escritos[1]),
              QStringList{QString::number(siguiente + 1)});
    EXPECT_TRUE(mostrados().contains("48||No se pudo renumerar el comprobante X"));
}

TEST_P(DosFilas, AFailedFirstSaveLeavesTheOriginUnmarked) {
    CorridaGeneracion::EstablecerAlCrearComprobante([](clsComprobantes &c) {
        c.Pasos.Despachos = [](ContextoGrabacion &) -> SalidaPaso {
            throw platform::VbError(3022, "falla inyectada");
        };
    });
    correr();
    // The group is told by its origin with the error, and the run ends with its count.
    const QStringList vistos = mostrados();
    ASSERT_GE(vistos.size(), 2);
    EXPECT_TRUE(vistos[vistos.size() - 2].startsWith("48||" + CorridaGeneracion::MensajeGrupoNoGenerado));
    EXPECT_TRUE(vistos[vistos.size() - 2].endsWith(".\r\nfalla inyectada"));
    EXPECT_EQ(vistos.last(), "36|Ejecutable|" + CorridaGeneracion::PreguntaImprimirConFallidos(0, 1));
    EXPECT_TRUE(generados().isEmpty());
    EXPECT_EQ(origen(), QStringList{"|1"});
}

TEST_P(DosFilas, CancelAtADispatchWithoutStockStopsTheRun) {
    sesion.ModulosActivos.set(61, true);
    CorridaGeneracion::EstablecerAlCrearComprobante([](clsComprobantes &c) {
        c.Pasos.Despachos = [](ContextoGrabacion &) { return SalidaPaso::Detener; };
    });
    correr();
    EXPECT_TRUE(generados().isEmpty());
    EXPECT_EQ(origen(), QStringList{"|1"});
    EXPECT_EQ(ventana.llamadas, QStringList{"LimpiarPantalla"});
    EXPECT_FALSE(mostrados().join('\n').contains("Proceso Finalizado"));
}

TEST_P(DosFilas, TheNextFreeNumberIsThatOfTheDestinationSeries) {
    const auto siguiente = [&](int tipo, const char *letra, int empresa, int sucursal) {
        NumeroLibre::Serie s;
        s.tipo = tipo;
        s.boca = 1;
        s.letra = letra;
        s.empresa = empresa;
        s.sucursal = sucursal;
        return NumeroLibre::Siguiente(*conexion, s);
    };
    const int maximoA = consultar(
                            "SELECT MAX(Numero) FROM Facturas WHERE Tipo = 1 AND Letra = 'A' AND Boca = 1 "
                            "AND Empresa = 1 AND Sucursal = 2")
                            .toInt();
    ASSERT_GT(maximoA, 0);
    // The session stands in another company: the series is still the one asked for.
    EXPECT_EQ(siguiente(1, "A", 1, 2), maximoA + 1);
    EXPECT_EQ(siguiente(1, "Z", 1, 2), 1);
    EXPECT_EQ(siguiente(1, "A", 1, 99), 1);
    NumeroLibre::Serie a{1, 1, "A", 1, 2};
    EXPECT_TRUE(NumeroLibre::Ocupado(*conexion, a, maximoA));
    EXPECT_FALSE(NumeroLibre::Ocupado(*conexion, a, maximoA + 1));
    const int propio = consultar(
                           "SELECT NroInterno FROM Facturas WHERE Tipo = 1 AND Letra = 'A' AND Boca = 1 "
                           "AND Empresa = 1 AND Sucursal = 2 AND Numero = " +
                           QString::number(maximoA))
                           .toInt();
    EXPECT_FALSE(NumeroLibre::Ocupado(*conexion, a, maximoA, propio));
}

INSTANTIATE_TEST_SUITE_P(Bases, DosFilas,
                         ::testing::Values(consultastest::Base::Jet, consultastest::Base::MySql),
                         consultastest::nombreBase);

}  // namespace
