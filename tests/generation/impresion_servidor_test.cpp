// The run's printing of what it wrote on a queue of the private print server: the vouchers the
// server took are marked printed; a queue that refuses, is stopped or is gone, and a server that is
// down or silent, get nothing, and the clerk is told once for the run which vouchers were left.
#include "CorridaFixture.h"
#include "platform/printer/ServicioImpresoras.h"
#include "printing/frmImprimirfacturas.h"
#include "session/mMainTramvaleIni.h"
#include "support/CasosServidorImpresion.h"
#include "support/NombrePropio.h"

namespace {

using corridatest::CorridaTest;
using testsupport::CasoServidor;
using testsupport::ServidorCupsPrueba;

const QString kPregunta = QStringLiteral("Proceso Finalizado. ¿Desea Imprimir los Comprobantes?");

class ImpresionServidor : public CorridaTest {
public:
    void SetUp() override {
        if (!ServidorCupsPrueba::disponible())
            GTEST_SKIP() << "no private print server (scripts/test starts it with scripts/cups)";
        CorridaTest::SetUp();
        if (IsSkipped()) return;
        platform::printer::setImpresoras(nullptr);
        // One invoice per line of order 101: three invoices of letter A.
        v.ibxItemsPorCom[0] = QStringLiteral("1");
        sesion.RutaServidor = programa.path();
        sesion.FiltroEmpresaSucursal = QStringLiteral(" Empresa = 1 AND Sucursal = 2 ");
        dialogos.onShown([this](const platform::ScriptedDialogService::Shown &s) {
            if (s.text != kPregunta) return;
            ultimo = consultar("SELECT MAX(NroInterno) FROM Facturas").toString();
            dialogos.answer(platform::MsgAnswer::Yes);
        });
    }
    void TearDown() override {
        frmImprimirfacturas::Destruir();
        CorridaTest::TearDown();
    }
    // What the run wrote, "F/V A-0001-00000012" each, with its mark.
    QStringList escritos(int desde) {
        return corridatest::filasTexto(
            *conexion, "SELECT Letra, Boca, Numero, YaSeImprimio FROM Facturas WHERE NroInterno > " +
                           QString::number(desde) + " ORDER BY NroInterno");
    }
    QString nombre(const QString &fila) const {
        const QStringList c = fila.split('|');
        return QStringLiteral("F/V %1-%2-%3")
            .arg(c.value(0))
            .arg(c.value(1).toInt(), 4, 10, QLatin1Char('0'))
            .arg(c.value(2).toInt(), 8, 10, QLatin1Char('0'));
    }
    // The messages after the print question.
    QStringList despues() const {
        QStringList r;
        bool visto = false;
        for (const auto &m : dialogos.shown()) {
            if (visto) r << m.text;
            visto = visto || m.text == kPregunta;
        }
        return r;
    }

    // Order 101 pending again, as before the first run: each case runs on it afresh.
    void reponerPedido() {
        const QString pedido = QString::number(pedidoDemo(101));
        if (m_pedido.isEmpty()) {
            m_pedido = corridatest::filasTexto(
                *conexion, "SELECT IdEstado FROM Presupuestos WHERE NroInterno = " + pedido);
            m_lineas = corridatest::filasTexto(
                *conexion, "SELECT ID, Entregado FROM Presupuestos_Articulos WHERE NroInterno = " + pedido);
            return;
        }
        const auto valor = [](const QString &texto) {
            return texto == "<null>" ? QStringLiteral("NULL") : texto;
        };
        conexion->execute("UPDATE Presupuestos SET Siguiente = NULL, IdEstado = " + valor(m_pedido.value(0)) +
                          " WHERE NroInterno = " + pedido);
        for (const QString &linea : m_lineas)
            conexion->execute("UPDATE Presupuestos_Articulos SET Entregado = " +
                              valor(linea.section('|', 1)) + " WHERE ID = " + linea.section('|', 0, 0));
    }

    ServidorCupsPrueba servidor;
    QStringList m_pedido, m_lineas;
    QString ultimo;
};

TEST_P(ImpresionServidor, TheRunMarksOnlyWhatTheServerTookAndTellsOnceWhatItLeft) {
    int n = 0;
    reponerPedido();
    for (const CasoServidor &c : testsupport::kCasosServidor) {
        SCOPED_TRACE(c.nombre);
        reponerPedido();
        const QString cola =
            testsupport::NombrePropio(QStringLiteral("t76_corrida")) + QStringLiteral("_%1").arg(++n);
        testsupport::EscenarioServidor escenario(servidor, cola, c);
        ASSERT_TRUE(escenario.listo);
        mMainTramvale::EscribirIniLocal(QStringLiteral("PC_Impresora_A"), cola);
        mMainTramvale::EscribirIniLocal(QStringLiteral("PC_Impresora_CantidadA"),
                                        c.estado == CasoServidor::Estado::DosCopias ? "2" : "1");
        dialogos.clear();
        const int antes = consultar("SELECT MAX(NroInterno) FROM Facturas").toInt();
        correr();
        escenario.restablecer();

        const QStringList filas = escritos(antes);
        ASSERT_EQ(filas.size(), 3) << mostrados().join('\n').toStdString();
        const bool aceptada = c.copias > 0;
        const auto trabajos = servidor.trabajos(cola);
        ASSERT_EQ(trabajos.size(), aceptada ? 3 : 0);
        for (const auto &t : trabajos) EXPECT_EQ(t.copias, c.copias) << "job " << t.id;
        QStringList nombres;
        for (const QString &f : filas) {
            nombres << nombre(f);
            EXPECT_EQ(f.section('|', 3), aceptada ? "S" : "N") << f.toStdString();
        }
        if (aceptada) {
            EXPECT_TRUE(despues().isEmpty()) << despues().join('\n').toStdString();
        } else {
            ASSERT_EQ(despues().size(), 1) << despues().join('\n').toStdString();
            const QString mensaje = despues()[0];
            EXPECT_TRUE(
                mensaje.startsWith(testsupport::comienzoDelRechazo(cola) + QString::fromUtf8(c.motivo)))
                << mensaje.toStdString();
            EXPECT_TRUE(mensaje.endsWith(QStringLiteral(". Quedaron sin imprimir: ") + nombres.join(", ") +
                                         QStringLiteral(". Pueden imprimirse de nuevo desde \"Imprimir "
                                                        "Comprobantes\".")))
                << mensaje.toStdString();
        }
        // Every wait keeps to its bound, and only a silent server's runs it out: once in the run
        // (one notice), the calls after it told at once.
        const bool mudo = c.estado == CasoServidor::Estado::ServidorMudo;
        escenario.esperas.comprobar(platform::printer::ConexionCups::Espera::kLimitesPorDocumento);
        EXPECT_EQ(escenario.esperas.vencidas() > 0, mudo);
        EXPECT_EQ(escenario.avisos, mudo ? QStringList({"mostrar", "ocultar"}) : QStringList());
    }
}

INSTANTIATE_TEST_SUITE_P(Bases, ImpresionServidor,
                         ::testing::Values(consultastest::Base::Jet, consultastest::Base::MySql),
                         consultastest::nombreBase);

}  // namespace
