// One customer's month of orders in one run, on SQLite and on the MySQL test server: a single group
// of tens of thousands of lines, more than a 16-bit line index or an engine's bound values hold, is
// generated whole, cut into vouchers by the items per voucher, with every order marked and every
// line delivered.
#include "CorridaFixture.h"
#include "generation/CorridaGeneracion.h"
#include "platform/db/Connection.h"
#include "session/RegistroActividad.h"
#include "support/FalloInyectado.h"
#include "support/InsercionEnLotes.h"
#include "support/ValoresDosFilas.h"

namespace {

using corridatest::CorridaTest;

constexpr int Pedidos = 12000;
constexpr int LineasPorPedido = 3;
constexpr int ItemsPorComprobante = 120;
constexpr int PrimerNroInterno = 700001;
constexpr int PrimerNumero = 70001;

class GrupoGrande : public CorridaTest {
public:
    // The orders of customer 1, line l of product 1 + l by l + 1 units at 100.
    void cargar() {
        testsupport::cargarPedidosEnLotes(*conexion, Pedidos, LineasPorPedido, PrimerNroInterno,
                                          PrimerNumero);
    }
    QString contar(const QString &sql) { return corridatest::filasTexto(*conexion, sql).value(0); }
};

TEST_P(GrupoGrande, AOneCustomerGroupOfThirtySixThousandLinesIsGeneratedWhole) {
    cargar();
    const QString antes = contar(QStringLiteral("SELECT MAX(NroInterno) FROM Facturas"));
    testsupport::lotePorNumeros(v, PrimerNumero, Pedidos);
    v.chkUnoDeCada = false;  // one group: the customer's
    v.ibxItemsPorCom = {QString::number(ItemsPorComprobante), QString()};
    dialogos.answer(platform::MsgAnswer::No);  // no printing
    correr();

    EXPECT_TRUE(dialogos.texts().filter(CorridaGeneracion::MensajeGrupoNoGenerado).isEmpty())
        << dialogos.texts().join('\n').toStdString();
    constexpr int Lineas = Pedidos * LineasPorPedido;
    constexpr int Comprobantes = Lineas / ItemsPorComprobante;
    // The run's list of generated vouchers opens with an empty slot.
    EXPECT_EQ(CorridaGeneracion::NroInternosGenerados().size(), std::size_t(Comprobantes + 1));
    const QString nuevos = QStringLiteral(" WHERE NroInterno > ") + antes;
    // Consecutive numbers of one series, each voucher full, every line once with its quantity.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT Numero), MAX(Numero) - MIN(Numero), "
                                    "MIN(Letra), MAX(Letra), MIN(IdCliente), MAX(IdCliente) FROM Facturas") +
                     nuevos),
              QStringLiteral("%1|%1|%2|A|A|1|1").arg(Comprobantes).arg(Comprobantes - 1));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM (SELECT NroInterno FROM Facturas_Articulos") +
                     nuevos + QStringLiteral(" GROUP BY NroInterno HAVING COUNT(*) <> ") +
                     QString::number(ItemsPorComprobante) + QStringLiteral(") llenos")),
              QStringLiteral("0"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*), SUM(Cantidad) FROM Facturas_Articulos") + nuevos),
              QStringLiteral("%1|%2").arg(Lineas).arg(Pedidos * (1 + 2 + 3)));
    // Every order processed and every line delivered whole.
    EXPECT_EQ(corridatest::pedidosPendientes(*conexion, PrimerNroInterno, Pedidos), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Presupuestos_Articulos WHERE NroInterno >= %1 AND "
                                    "(Entregado IS NULL OR Entregado <> Cantidad)")
                         .arg(PrimerNroInterno)),
              QStringLiteral("0"));
}

// A group the database refuses is told to the user by the cause the engine gave, and the activity
// log's line, which fits its column, also names the statement refused.
TEST_P(GrupoGrande, AGroupTheDatabaseRefusesIsLoggedWithTheStatementAndItsCause) {
    corridatest::cargarPedidos(*conexion, 2, PrimerNroInterno, PrimerNumero);
    testsupport::lotePorNumeros(v, PrimerNumero, 2);
    v.chkUnoDeCada = false;
    testsupport::hacerFallar(*conexion, dir.file("SS.mdb"), "INSERT", "Facturas_Articulos");
    QStringList errores;
    mMainTramvale::EstablecerEscritorActividad([&](long accion, const QString &texto) {
        if (accion == 3) errores << texto;
    });
    dialogos.answer(platform::MsgAnswer::No);  // no printing
    correr();
    mMainTramvale::EstablecerEscritorActividad(nullptr);
    testsupport::dejarDeFallar(*conexion, dir.file("SS.mdb"));

    const QStringList fallas = dialogos.texts().filter(CorridaGeneracion::MensajeGrupoNoGenerado);
    ASSERT_EQ(fallas.size(), 1) << dialogos.texts().join('\n').toStdString();
    EXPECT_TRUE(fallas[0].contains(QStringLiteral("rechazado"))) << fallas[0].toStdString();
    EXPECT_FALSE(fallas[0].contains(CorridaGeneracion::SentenciaRechazada)) << fallas[0].toStdString();
    ASSERT_EQ(errores.size(), 1) << errores.join('\n').toStdString();
    const QString &linea = errores[0];
    EXPECT_TRUE(linea.startsWith(CorridaGeneracion::MensajeGrupoNoGenerado)) << linea.toStdString();
    EXPECT_TRUE(linea.contains(QStringLiteral("rechazado"))) << linea.toStdString();
    // The server's statements name their tables in lower case.
    EXPECT_TRUE(linea.contains(
        CorridaGeneracion::SentenciaRechazada + QStringLiteral("INSERT INTO Facturas_Articulos"),
        Qt::CaseInsensitive))
        << linea.toStdString();
    EXPECT_LE(linea.size(), 255);
    EXPECT_EQ(corridatest::pedidosPendientes(*conexion, PrimerNroInterno, 2), 2);
}

INSTANTIATE_TEST_SUITE_P(Bases, GrupoGrande,
                         ::testing::Values(consultastest::Base::Jet, consultastest::Base::MySql),
                         consultastest::nombreBase);

}  // namespace
