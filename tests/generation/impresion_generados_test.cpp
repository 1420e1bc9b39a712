// Printing the vouchers of a run after "Proceso Finalizado": each one in the order written, on the
// printer and with the copies of its letter, skipped or held back where the rules say; on SQLite
// and on the MySQL test server, with recording printers.
#include "CorridaFixture.h"
#include "autorizador/AutorizadorCae.h"
#include "generation/EsperaCAE.h"
#include "platform/printer/ImpresorasGrabadas.h"
#include "printing/frmImprimirfacturas.h"
#include "session/mMainTramvaleIni.h"

#include <QRegularExpression>

namespace {

using corridatest::CorridaTest;
namespace MsgAnswer = platform::MsgAnswer;

const QString kEpson = QStringLiteral("Epson LX-300");
const QString kHp = QStringLiteral("HP LaserJet");
const QString kPregunta = QStringLiteral("Proceso Finalizado. ¿Desea Imprimir los Comprobantes?");

class ImpresionGenerados : public CorridaTest {
public:
    void SetUp() override {
        CorridaTest::SetUp();
        if (IsSkipped()) return;
        // One invoice per line of order 101: three invoices of letter A.
        v.ibxItemsPorCom[0] = QStringLiteral("1");
        v.Retenidos.TiempoEsperaCAE = QStringLiteral("00:00:30");
        sesion.RutaServidor = programa.path();
        // The print layouts are those of the company and branch the user logged into.
        sesion.FiltroEmpresaSucursal = QStringLiteral(" Empresa = 1 AND Sucursal = 2 ");
        local("PC_Impresora_A", kEpson);
        local("PC_Impresora_CantidadA", "1");
        // The user prints; a wait for codes that runs out is cancelled. Before the answer, the test
        // puts the written vouchers in the state it needs, as other programs would.
        dialogos.onShown([this](const platform::ScriptedDialogService::Shown &s) {
            if (s.text == kPregunta) {
                escritos =
                    corridatest::filasTexto(*conexion, "SELECT NroInterno FROM Facturas WHERE NroInterno > " +
                                                           ultimoAntes + " ORDER BY NroInterno");
                if (antesDeImprimir) antesDeImprimir();
                dialogos.answer(MsgAnswer::Yes);
            } else if (s.text.startsWith(QStringLiteral("No se pudo obtener el CAE"))) {
                dialogos.answer(MsgAnswer::Cancel);
            }
        });
    }
    void TearDown() override {
        frmImprimirfacturas::Destruir();
        CorridaTest::TearDown();
    }

    void local(const QString &clave, const QString &valor) { mMainTramvale::EscribirIniLocal(clave, valor); }
    // The n-th voucher the run wrote, from 1.
    QString generado(int n) const { return escritos.value(n - 1, QStringLiteral("-1")); }
    void cambiar(int n, const QString &asignacion) {
        conexion->execute("UPDATE Facturas SET " + asignacion + " WHERE NroInterno = " + generado(n));
    }
    // "A-0001-00000012": letter, point of sale and number of the n-th voucher written.
    QString nombre(int n) {
        const QStringList fila = corridatest::filasTexto(
            *conexion, "SELECT Letra, Boca, Numero FROM Facturas WHERE NroInterno = " + generado(n));
        const QStringList c = fila.value(0).split('|');
        return QStringLiteral("%1-%2-%3")
            .arg(c.value(0))
            .arg(c.value(1).toInt(), 4, 10, QLatin1Char('0'))
            .arg(c.value(2).toInt(), 8, 10, QLatin1Char('0'));
    }
    // What came out of the printers: "printer|A-0001-00000012|copies", one entry per document.
    QStringList impresos() const {
        static const QRegularExpression documento(
            QStringLiteral("^documento \"\\S+ (\\S+)\" copias (\\d+)$"));
        QStringList r;
        QString impresora;
        for (const QString &linea : impresoras.registro()) {
            if (linea.startsWith(QStringLiteral("impresora \""))) impresora = linea.mid(11).chopped(1);
            const auto m = documento.match(linea);
            if (m.hasMatch()) r << impresora + '|' + m.captured(1) + '|' + m.captured(2);
        }
        return r;
    }
    QString marcados() {
        QStringList r;
        for (int n = 1; n <= 3; ++n)
            r << (corridatest::filasTexto(*conexion, "SELECT YaSeImprimio FROM Facturas WHERE NroInterno = " +
                                                         generado(n)) == QStringList{"S"}
                      ? "S"
                      : "N");
        return r.join(',');
    }
    // The messages of the printing: after the print question, without those of the wait for codes.
    QStringList despues() const {
        QStringList r;
        bool visto = false;
        for (const auto &m : dialogos.shown()) {
            if (visto && m.text != EsperaCAE::PreguntaReintento)
                r << QString::number(m.style) + '|' + m.title + '|' + m.text;
            visto = visto || m.text == kPregunta;
        }
        return r;
    }
    void correrYContar() {
        ultimoAntes = consultar("SELECT MAX(NroInterno) FROM Facturas").toString();
        correr();
        QStringList lista;
        for (const auto n : CorridaGeneracion::NroInternosGenerados()) lista << QString::number(n);
        ASSERT_EQ(lista.size(), 4) << mostrados().join('\n').toStdString();
        ASSERT_EQ(lista.mid(1), escritos) << "the run's list is the vouchers it wrote, in order";
    }

    // Each written voucher takes its change in turn; the authoriser gives a code to the marks it
    // finds once the voucher `autorizada` has taken its own.
    void retenidas(bool electronica, const QStringList &cambios, int autorizada, const QString &esperados,
                   const std::vector<int> &impresas, const std::vector<int> &sinCodigo);

    platform::printer::ImpresorasGrabadas impresoras{{kEpson, kHp}, kHp};
    std::function<void()> antesDeImprimir;
    QString ultimoAntes;
    QStringList escritos;
};

TEST_P(ImpresionGenerados, EveryVoucherPrintsInOrderOnThePrinterAndCopiesOfItsLetter) {
    local("PC_Impresora_CantidadA", "2");
    local("PC_Impresora_X", kHp);
    local("PC_Impresora_CantidadX", "1");
    // Letter X is skipped only in runs of category M.
    local("PC_NoImprimirXenM", "S");
    v.CategoriaOrigen = QStringLiteral("B");
    antesDeImprimir = [this] { cambiar(2, "Letra = 'X'"); };
    correrYContar();
    EXPECT_EQ(impresos(), QStringList({kEpson + '|' + nombre(1) + "|2", kHp + '|' + nombre(2) + "|1",
                                       kEpson + '|' + nombre(3) + "|2"}));
    EXPECT_EQ(marcados(), "S,S,S");
    EXPECT_TRUE(despues().isEmpty()) << despues().join('\n').toStdString();
    EXPECT_EQ(ventana.llamadas, QStringList{"LimpiarPantalla"});
}

TEST_P(ImpresionGenerados, LetterXIsNotPrintedInARunOfCategoryMWhenTheMachineSaysSo) {
    local("PC_Impresora_X", kHp);
    local("PC_NoImprimirXenM", "S");
    v.CategoriaOrigen = QStringLiteral("M");
    antesDeImprimir = [this] { cambiar(2, "Letra = 'X'"); };
    correrYContar();
    EXPECT_EQ(impresos(), QStringList({kEpson + '|' + nombre(1) + "|1", kEpson + '|' + nombre(3) + "|1"}));
    EXPECT_EQ(marcados(), "S,N,S");
}

TEST_P(ImpresionGenerados, ALetterWithoutPrinterStopsThePrintingThere) {
    antesDeImprimir = [this] { cambiar(2, "Letra = 'B'"); };
    correrYContar();
    EXPECT_EQ(impresos(), QStringList{kEpson + '|' + nombre(1) + "|1"});
    EXPECT_EQ(marcados(), "S,N,N");
    EXPECT_EQ(despues(), QStringList{"64||No se definio Impresora para la letra B"});
    EXPECT_EQ(ventana.llamadas, QStringList{"LimpiarPantalla"});
}

TEST_P(ImpresionGenerados, CopiesThatAreNoNumberKeepThoseOfTheVoucherBefore) {
    local("PC_Impresora_B", kHp);
    local("PC_Impresora_CantidadB", "3");
    local("PC_Impresora_CantidadA", "dos");
    antesDeImprimir = [this] { cambiar(1, "Letra = 'B'"); };
    correrYContar();
    EXPECT_EQ(impresos(), QStringList({kHp + '|' + nombre(1) + "|3", kEpson + '|' + nombre(2) + "|3",
                                       kEpson + '|' + nombre(3) + "|3"}));
}

// An invoice whose authorisation code has not come is neither printed as a valid voucher nor marked
// printed; delivery notes and letter X are not waited for.
void ImpresionGenerados::retenidas(bool electronica, const QStringList &cambios, int autorizada,
                                   const QString &esperados, const std::vector<int> &impresas,
                                   const std::vector<int> &sinCodigo) {
    v.chkElectronica = electronica;
    // The wait for codes gives up at once.
    v.Retenidos.TiempoEsperaCAE = QStringLiteral("00:00:00");
    local("PC_Impresora_X", kEpson);
    antesDeImprimir = [&] {
        for (int n = 1; n <= 3; ++n) {
            cambiar(n, cambios.at(n - 1));
            // The authoriser answers at once.
            if (cambios.at(n - 1).contains("FACTELEC") && autorizada == n)
                autorizador::AutorizadorCae(*conexion, std::chrono::milliseconds(0))
                    .Pasada(autorizador::Reloj::now(), QDate(2026, 11, 30));
        }
    };
    correrYContar();
    QStringList porImprimir, retenidos;
    for (const int n : impresas) porImprimir << kEpson + '|' + nombre(n) + "|1";
    for (const int n : sinCodigo) retenidos << "F/V " + nombre(n);
    EXPECT_EQ(impresos(), porImprimir);
    EXPECT_EQ(marcados(), esperados);
    EXPECT_EQ(despues(), QStringList{"64||No se imprimieron los comprobantes que todavía no tienen CAE: " +
                                     retenidos.join(", ") + ". Quedan sin marcar como impresos."});
}

TEST_P(ImpresionGenerados, AnElectronicRunPrintsOnlyTheInvoicesWhoseCodeCame) {
    retenidas(true, {"CAE = NULL", "CAE = 'FACTELEC'", "CAE = 'FACTELEC'"}, 2, "N,S,N", {2}, {1, 3});
}

TEST_P(ImpresionGenerados, AnInvoiceMarkedAsWaitingIsHeldBackWhateverTheRun) {
    retenidas(false, {"CAE = 'ESPERA'", "Tipo = 11, CAE = 'FACTELEC'", "Letra = 'X', CAE = 'FACTELEC'"}, 0,
              "N,S,S", {2, 3}, {1});
}

INSTANTIATE_TEST_SUITE_P(Bases, ImpresionGenerados,
                         ::testing::Values(consultastest::Base::Jet, consultastest::Base::MySql),
                         consultastest::nombreBase);

}  // namespace
