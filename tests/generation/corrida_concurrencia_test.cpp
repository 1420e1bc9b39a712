// Eight copies of the program running the one-row generation at once over one database (an SQLite
// file, or the MySQL test server), each over its own batch of orders or over batches that overlap:
// every order is invoiced once, no invoice is lost or doubled, numbers stay unique in their series.
#include "CorridaFixture.h"
#include "common/SesionDeCopia.h"
#include "generation/CorridaGeneracion.h"
#include "generation/MarcasOrigen.h"
#include "support/CopiasSimultaneas.h"
#include "vouchers/clsComprobantes.h"

#include <QSet>

namespace {

using consultastest::Base;
using corridatest::CorridaTest;

constexpr int Copias = 8;
constexpr int Pedidos = 24;
constexpr int PrimerNumero = 601;
const char *const VariableConexion = "TRAMVALE_CORRIDA_CONEXION";
const char *const VariableCarpeta = "TRAMVALE_CORRIDA_CARPETA";
const char *const VariableSolapados = "TRAMVALE_CORRIDA_SOLAPADOS";

// The order numbers of one copy's batch: three of its own, or ten that the next copies share.
std::pair<int, int> Lote(int copia, bool solapados) {
    if (!solapados) return {PrimerNumero + 3 * (copia - 1), PrimerNumero + 3 * copia - 1};
    const int desde = PrimerNumero + 2 * (copia - 1);
    return {desde, std::min(desde + 9, PrimerNumero + Pedidos - 1)};
}

// One copy of the program invoicing its batch of orders, one invoice per order: started by the
// tests below as a copy of this binary, never on its own.
TEST(CorridaConcurrente, DISABLED_Copia) {
    const QString textoConexion = qEnvironmentVariable(VariableConexion);
    const int copia = testsupport::numeroDeCopia();
    ASSERT_FALSE(textoConexion.isEmpty());
    ASSERT_GT(copia, 0);
    platform::ScriptedDialogService dialogos;  // a question not scripted here would throw
    dialogos.answer(platform::MsgAnswer::No);  // no printing
    auto conexion = consultastest::abrirSesionDeCopia(textoConexion);
    auto &sesion = mMainTramvale::Sesion();
    sesion.FormatoGeneral = QStringLiteral("##########,##0.00");
    sesion.ArmarFiltroEmpresa();
    sesion.ArmarFiltroEmpresaSucursal();
    sesion.PasswordBase = QStringLiteral("clave");
    sesion.RutaBaseTemporal =
        qEnvironmentVariable(VariableCarpeta) + QStringLiteral("/Temporal%1.mdb").arg(copia);
    schema::createTemporalTemplate(sesion.RutaBaseTemporal);
    platform::Clock::setFixed(QDateTime(QDate(2026, 11, 30), QTime(10, 0)));

    const auto [desde, hasta] = Lote(copia, qEnvironmentVariableIntValue(VariableSolapados) != 0);
    ValoresVentanaPrincipal v = corridatest::valoresUnaFila();
    v.OptVarios = true;
    v.chkUnoDeCada = true;
    v.ibxDestinoBoca[0] = QStringLiteral("7");
    v.FiltroSeleccionGlobal = {QStringLiteral("0"),          QStringLiteral("01/11/2026"),
                               QStringLiteral("30/11/2026"), QString::number(desde),
                               QString::number(hasta),       QString(),
                               QStringLiteral("-1"),         QString()};
    corridatest::VentanaFalsa ventana;
    testsupport::esperarSalidaComun();
    CorridaGeneracion::GenerarComprobantes(v, ventana);
    // A copy whose whole batch the others took after it chose its orders finds no line pending, says
    // so and stops there.
    const auto &mostrados = dialogos.shown();
    if (mostrados.size() == 1 && mostrados.front().text == CorridaGeneracion::MensajeSinPendientes) {
        mMainTramvale::ReiniciarSesion();
        platform::Clock::reset();
        return;
    }
    // Otherwise only the writer's lists, one summary of the batches other copies took first, and the
    // print question.
    int resumenes = 0;
    for (const auto &m : mostrados) {
        const bool resumen = m.text.startsWith(QStringLiteral("Otra terminal ya procesó"));
        resumenes += resumen ? 1 : 0;
        EXPECT_TRUE(m.title == QStringLiteral("Ejecutable") || resumen) << m.text.toStdString();
    }
    EXPECT_LE(resumenes, 1);
    EXPECT_EQ(dialogos.pendingAnswers(), 0u);
    EXPECT_EQ(ventana.llamadas, QStringList{QStringLiteral("LimpiarPantalla")});
    mMainTramvale::ReiniciarSesion();
    platform::Clock::reset();
}

class CorridaConcurrente : public CorridaTest {
public:
    void SetUp() override {
        CorridaTest::SetUp();
        if (IsSkipped()) return;
        // The orders of the batches: copies of order 101, each with its three lines pending.
        sesion.EmpresaActual = 1;
        sesion.SucursalActual = 2;
        for (int i = 0; i < Pedidos; ++i) {
            QString texto;
            const int nuevo = clsComprobantes().CopiarComprobante(pedidoDemo(101), 13, QStringLiteral("X"), 1,
                                                                  PrimerNumero + i, 0, QString(), -1,
                                                                  platform::Currency(1), false, false, texto);
            ASSERT_GT(nuevo, 0);
            pedidos << QString::number(nuevo);
        }
    }
    QString textoConexion() {
        return GetParam() == Base::MySql
                   ? baseMySql->databaseText()
                   : platform::db::jetConnectionText(dir.file(QStringLiteral("SS.mdb")));
    }
    QStringList base(const QString &sql) { return corridatest::filasTexto(*conexion, sql); }

    void correrCopias(bool solapados) {
        const std::vector<int> salidas = testsupport::correrCopiasAlMismoTiempo(
            QStringLiteral("CorridaConcurrente.DISABLED_Copia"), Copias,
            {{VariableConexion, textoConexion()},
             {VariableCarpeta, dir.path()},
             {VariableSolapados, solapados ? QStringLiteral("1") : QStringLiteral("0")}});
        EXPECT_EQ(salidas, std::vector<int>(Copias, 0));
    }

    void cadaPedidoUnaVez() {
        const QString lista = pedidos.join(',');
        // Each order names its one invoice, which names it back and carries its three lines.
        const QStringList marcas =
            base("SELECT NroInterno, Siguiente, IdEstado FROM Presupuestos WHERE NroInterno IN (" + lista +
                 ") ORDER BY NroInterno");
        ASSERT_EQ(marcas.size(), Pedidos);
        QSet<QString> facturas;
        for (const QString &m : marcas) {
            const QString pedido = m.section('|', 0, 0), siguiente = m.section('|', 1, 1);
            ASSERT_TRUE(siguiente.startsWith('F') && siguiente.size() > 1) << m.toStdString();
            EXPECT_EQ(m.section('|', 2, 2), "2") << m.toStdString();
            const QString factura = siguiente.mid(1);
            facturas.insert(factura);
            EXPECT_EQ(base("SELECT Anterior, Tipo, Letra, Boca FROM Facturas WHERE NroInterno = " + factura),
                      QStringList{"P" + pedido + "|1|A|7"});
            EXPECT_EQ(base("SELECT COUNT(*) FROM Facturas_Articulos WHERE NroInterno = " + factura),
                      QStringList{"3"});
        }
        EXPECT_EQ(facturas.size(), Pedidos);
        // No invoice besides those: none doubled, none left without its order's mark.
        EXPECT_EQ(base("SELECT COUNT(*) FROM Facturas WHERE Tipo = 1 AND Boca = 7"),
                  QStringList{QString::number(Pedidos)});
        EXPECT_EQ(base("SELECT COUNT(DISTINCT Numero) FROM Facturas WHERE Tipo = 1 AND Boca = 7"),
                  QStringList{QString::number(Pedidos)});
        EXPECT_EQ(base("SELECT MIN(Numero), MAX(Numero) FROM Facturas WHERE Tipo = 1 AND Boca = 7"),
                  QStringList{"1|" + QString::number(Pedidos)});
        EXPECT_EQ(base("SELECT COUNT(*) FROM Presupuestos_Articulos WHERE NroInterno IN (" + lista +
                       ") AND Entregado <> Cantidad"),
                  QStringList{"0"});
    }

    QStringList pedidos;
};

TEST_P(CorridaConcurrente, EightCopiesOverTheirOwnBatchesInvoiceEveryOrderOnce) {
    correrCopias(false);
    cadaPedidoUnaVez();
}

TEST_P(CorridaConcurrente, EightCopiesOverOverlappingBatchesInvoiceEveryOrderOnce) {
    correrCopias(true);
    cadaPedidoUnaVez();
}

INSTANTIATE_TEST_SUITE_P(Bases, CorridaConcurrente, ::testing::Values(Base::Jet, Base::MySql),
                         consultastest::nombreBase);

}  // namespace
