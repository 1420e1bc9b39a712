// Electronic invoices of a run: the marks for the authorising program, and the wait for their codes
// with the stand-in authoriser on the other side, on SQLite and on the MySQL test server.
#include "CorridaFixture.h"
#include "autorizador/AutorizadorCae.h"
#include "controls/frmMess.h"
#include "generation/EsperaCAE.h"
#include "generation/MarcasElectronicas.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/RelojMonotono.h"

#include <QLabel>
#include <QPushButton>

namespace {

using corridatest::CorridaTest;
namespace MsgAnswer = platform::MsgAnswer;

class Electronica : public CorridaTest {
public:
    QStringList base(const QString &sql) { return corridatest::filasTexto(*conexion, sql); }
    // A bare voucher of Facturas, enough for the marks and the wait.
    void comprobante(int nroInterno, int tipo, const QString &letra, const QString &cae = QString()) {
        ejecutar(QStringLiteral("INSERT INTO Facturas (NroInterno, Empresa, Sucursal, Tipo, Letra, Boca, "
                                "Numero, CAE) VALUES (%1, 1, 2, %2, '%3', 1, %1, %4)")
                     .arg(nroInterno)
                     .arg(tipo)
                     .arg(letra, cae.isEmpty() ? QStringLiteral("NULL") : "'" + cae + "'"));
    }
    QStringList preguntas() const {
        QStringList r;
        for (const auto &m : dialogos.shown())
            if (m.text == EsperaCAE::PreguntaReintento) r << QString::number(m.style);
        return r;
    }
};

TEST_P(Electronica, EveryLetterButXIsMarkedAndOnlyLetterETakesTheExportColumns) {
    comprobante(9001, 1, "A");
    comprobante(9002, 1, "E");
    comprobante(9003, 1, "X");
    comprobante(9004, 11, "B");
    comprobante(9005, 1, "E");  // not of the run
    ValoresRetenidos v;
    v.ExpoPais = "ARGENTINA";
    v.ExpoDestino = "250";
    v.ExpoConditions = "D'AT";  // an apostrophe stays in the text and never ends the statement
    v.ExpoIdPaisesCuit = 55;
    v.ExpoMonedaCotizacionParaIva = 1.25;  // a quote with decimals is written, not refused
    v.ExpoCodigoMoneda = "DOL";
    v.ExpoPermisoEmbarqueDestino = 7;
    MarcasElectronicas::Marcar({-1, 9001, 9002, 9003, 9004}, v);
    EXPECT_TRUE(mostrados().isEmpty()) << mostrados().join('\n').toStdString();
    EXPECT_EQ(base("SELECT NroInterno, CAE, PAIS, DESTINO, CONDITIONS, FactElec_IDPaisesCUIT, "
                   "MonedaCotizacionParaIVA, FactElec_CodigoMoneda, FactElec_PermisoEmbarque_Destino "
                   "FROM Facturas WHERE NroInterno >= 9001 ORDER BY NroInterno"),
              QStringList({"9001|FACTELEC|<null>|<null>|<null>|<null>|<null>|<null>|<null>",
                           "9002|FACTELEC|ARGENTINA|250|D'AT|55|1.25|DOL|7",
                           "9003|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>",
                           "9004|FACTELEC|<null>|<null>|<null>|<null>|<null>|<null>|<null>",
                           "9005|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>"}));
}

TEST_P(Electronica, TheRunMarksItsInvoiceOnlyWithTheElectronicBoxOn) {
    for (const bool electronica : {false, true}) {
        v.chkElectronica = electronica;
        dialogos.answer(MsgAnswer::No);
        correr();
        const auto &lista = CorridaGeneracion::NroInternosGenerados();
        ASSERT_EQ(lista.size(), 2u) << mostrados().join('\n').toStdString();
        EXPECT_EQ(base("SELECT CAE FROM Facturas WHERE NroInterno = " + QString::number(lista[1])),
                  QStringList{electronica ? "FACTELEC" : "<null>"});
        ejecutar("UPDATE Presupuestos SET Siguiente = '', IdEstado = 1 WHERE Tipo = 13");
        ejecutar("UPDATE Presupuestos_Articulos SET Entregado = 0");
    }
}

TEST(EsperaCAE, TheWaitingTimeInSecondsAndTheRowsThatHoldInvoices) {
    EXPECT_EQ(EsperaCAE::Segundos("00:00:30"), 30);
    EXPECT_EQ(EsperaCAE::Segundos("00:01:30"), 90);
    EXPECT_EQ(EsperaCAE::Segundos("00:100:00"), 6000);
    EXPECT_TRUE(EsperaCAE::HayFacturas({1, -1}));
    EXPECT_TRUE(EsperaCAE::HayFacturas({11, 1}));
    EXPECT_FALSE(EsperaCAE::HayFacturas({11, 11}));
    EXPECT_FALSE(EsperaCAE::HayFacturas({11, -1}));
}

// The wait against the stand-in authoriser. Time is a counter that only the pauses move: the wall
// clock stands one second before midnight for the whole wait, so only a wait that measures with
// its own monotonic clock ever reaches its waiting time.
class Espera : public Electronica {
public:
    void SetUp() override {
        Electronica::SetUp();
        if (IsSkipped()) return;
        platform::Clock::setFixed(QDateTime(QDate(2026, 11, 30), QTime(23, 59, 59)));
        comprobante(9101, 1, "A", "FACTELEC");
        comprobante(9102, 1, "B", "FACTELEC");
        comprobante(9103, 1, "E", "FACTELEC");
    }
    // Runs the wait; with a delay the authoriser looks at the database at every pause.
    bool esperar(const QString &tiempo, std::optional<int> demoraAutorizador) {
        autorizador::AutorizadorCae autorizador(*conexion,
                                                std::chrono::milliseconds(demoraAutorizador.value_or(0)));
        const auto comienzo = autorizador::Reloj::now();
        EsperaCAE::Reloj reloj;
        reloj.milisegundos = [this] { return ms; };
        reloj.pausa = [&](int pausa) {
            ms += pausa;
            ++pausas;
            if (demoraAutorizador)
                autorizador.Pasada(comienzo + std::chrono::milliseconds(ms), QDate(2026, 11, 30));
        };
        if (demoraAutorizador) autorizador.Pasada(comienzo, QDate(2026, 11, 30));
        return EsperaCAE::Esperar(*conexion, {-1, 9101, 9102, 9103, 9104}, tiempo, reloj);
    }
    QStringList caes() {
        return base("SELECT CAE FROM Facturas WHERE NroInterno BETWEEN 9101 AND 9103 ORDER BY NroInterno");
    }
    std::int64_t ms = 0;
    int pausas = 0;
};

TEST_P(Espera, EndsOnceTheAuthoriserHasWrittenEveryCodeWithoutAsking) {
    esperar("00:00:30", 2000);
    EXPECT_TRUE(preguntas().isEmpty());
    for (const QString &cae : caes()) EXPECT_EQ(cae.size(), 14) << cae.toStdString();
    // Marked for two seconds before the authoriser takes them, polled every half second.
    EXPECT_EQ(ms, 2000);
    EXPECT_EQ(pausas, 4);
}

TEST_P(Espera, CodesWrittenBeforeTheFirstPassEndItWithoutAPause) {
    esperar("00:00:30", 0);
    EXPECT_EQ(pausas, 0);
    EXPECT_TRUE(preguntas().isEmpty());
}

TEST_P(Espera, OnlyInvoicesOfALetterOtherThanXHoldTheWait) {
    ejecutar("UPDATE Facturas SET Tipo = 11 WHERE NroInterno = 9101");
    ejecutar("UPDATE Facturas SET Letra = 'X' WHERE NroInterno IN (9102, 9103)");
    esperar("00:00:30", std::nullopt);
    EXPECT_EQ(pausas, 0);
    EXPECT_EQ(caes(), QStringList({"FACTELEC", "FACTELEC", "FACTELEC"}));
}

TEST_P(Espera, OverTheTimeTheUserIsAskedOnceAndCancelEndsTheWait) {
    // Three invoices still marked when the time is over: one question for the pass, not one per
    // invoice, and one Cancel ends it.
    dialogos.answer(MsgAnswer::Cancel);
    EXPECT_FALSE(esperar("00:00:03", std::nullopt));
    EXPECT_EQ(preguntas(), QStringList({"37"}));
    EXPECT_EQ(ms, 3500);
    EXPECT_EQ(caes(), QStringList({"FACTELEC", "FACTELEC", "FACTELEC"}));
}

TEST_P(Espera, RetryWaitsTheWholeTimeAgain) {
    dialogos.answer(MsgAnswer::Retry);
    dialogos.answer(MsgAnswer::Cancel);
    EXPECT_FALSE(esperar("00:00:03", std::nullopt));
    // Asked first at 3.5 s; the clock starts again there and runs out once more at 7 s.
    EXPECT_EQ(preguntas(), QStringList({"37", "37"}));
    EXPECT_EQ(ms, 7000);
}

// The question over the time closes itself when the codes arrive while it is up, and the wait ends
// at that look, as after "Reintentar"; meanwhile the wait window counts the seconds and the codes.
TEST_P(Espera, TheQuestionClosesItselfWhenTheCodesArriveWhileItIsUp) {
    ejecutar("UPDATE Facturas SET CAE = '12345678901234' WHERE NroInterno = 9101");
    autorizador::AutorizadorCae autorizador(*conexion, std::chrono::milliseconds(5000));
    const auto comienzo = autorizador::Reloj::now();
    autorizador.Pasada(comienzo, QDate(2026, 11, 30));
    QStringList progreso;
    platform::RelojMonotono reloj;
    reloj.milisegundos = [this] { return ms; };
    reloj.pausa = [&](int pausa) {
        ms += pausa;
        progreso << frmMess::Instancia().Label2->text();
        autorizador.Pasada(comienzo + std::chrono::milliseconds(ms), QDate(2026, 11, 30));
    };
    platform::FijarReloj(&reloj);
    // The clerk is away: the question stays up for twenty of its polls.
    dialogos.answerLate(20, MsgAnswer::Cancel);
    EXPECT_TRUE(EsperaCAE::Esperar(*conexion, {-1, 9101, 9102, 9103}, "00:00:03", reloj));
    platform::FijarReloj(nullptr);
    EXPECT_EQ(preguntas(), QStringList({"37"}));
    ASSERT_EQ(dialogos.shown().size(), 1u);
    EXPECT_TRUE(dialogos.shown().front().answeredByData);
    EXPECT_EQ(dialogos.pendingAnswers(), 0u);
    // Asked at 3.5 s; the codes came at 5 s, and the wait ended at that look.
    EXPECT_EQ(ms, 5000);
    for (const QString &cae : caes()) EXPECT_EQ(cae.size(), 14) << cae.toStdString();
    ASSERT_GE(progreso.size(), 4);
    EXPECT_EQ(progreso.front(), QStringLiteral("0 s · con CAE: 1 de 3"));
    EXPECT_EQ(progreso[3], QStringLiteral("1 s · con CAE: 1 de 3"));
    EXPECT_FALSE(frmMess::Instancia().isVisible());
}

TEST_P(Espera, HundredsOfInvoicesAreOneQuestionAndAFewStatementsPerPass) {
    std::vector<std::int32_t> generados{-1};
    // Only the last 50 still wait: every pass reads all three blocks of ids.
    for (int i = 0; i < 450; ++i) {
        comprobante(9200 + i, 1, "A", i < 400 ? "12345678901234" : "FACTELEC");
        generados.push_back(9200 + i);
    }
    int consultas = 0;
    conexion->setStatementHook([&](const QString &sql) {
        if (sql.contains(QLatin1String("FROM Facturas"))) ++consultas;
    });
    dialogos.answer(MsgAnswer::Cancel);
    EsperaCAE::Reloj reloj;
    reloj.milisegundos = [this] { return ms; };
    reloj.pausa = [this](int pausa) { ms += pausa; };
    EXPECT_FALSE(EsperaCAE::Esperar(*conexion, generados, "00:00:01", reloj));
    conexion->setStatementHook({});
    EXPECT_EQ(preguntas(), QStringList({"37"}));
    // Passes at 0, 0.5, 1 and 1.5 s, the question after the last; each pass a statement per 200
    // invoices.
    EXPECT_EQ(ms, 1500);
    EXPECT_EQ(consultas, 4 * 3);
}

// The wait window's "Cancelar" ends the wait at once, before the waiting time is over, without a
// question.
TEST_P(Espera, TheWaitWindowsCancelEndsTheWaitBeforeItsTime) {
    EsperaCAE::Reloj reloj;
    reloj.milisegundos = [this] { return ms; };
    reloj.pausa = [this](int pausa) {
        ms += pausa;
        ++pausas;
        QPushButton *cancelar = frmMess::Instancia().cmdCancelar;
        EXPECT_TRUE(cancelar->isVisible());
        if (ms == 1000) cancelar->click();
    };
    EXPECT_FALSE(EsperaCAE::Esperar(*conexion, {-1, 9101, 9102, 9103}, "00:00:30", reloj));
    EXPECT_EQ(ms, 1000);
    EXPECT_TRUE(preguntas().isEmpty());
    EXPECT_FALSE(frmMess::Instancia().isVisible());
    EXPECT_FALSE(frmMess::Instancia().cmdCancelar->isVisible());
}

// The wait window's close box ends the wait as "Cancelar" does, instead of hiding a wait that goes
// on; while the wait lasts the program knows it is on.
TEST_P(Espera, TheWaitWindowsCloseBoxEndsTheWaitAsCancelDoes) {
    EsperaCAE::Reloj reloj;
    reloj.milisegundos = [this] { return ms; };
    reloj.pausa = [this](int pausa) {
        ms += pausa;
        EXPECT_TRUE(EsperaCAE::EnCurso());
        if (ms == 1000) {
            frmMess::Instancia().close();
            // Still on screen until the wait sees the request.
            EXPECT_TRUE(frmMess::Instancia().isVisible());
        }
    };
    EXPECT_FALSE(EsperaCAE::EnCurso());
    EXPECT_FALSE(EsperaCAE::Esperar(*conexion, {-1, 9101, 9102, 9103}, "00:00:30", reloj));
    EXPECT_FALSE(EsperaCAE::EnCurso());
    EXPECT_EQ(ms, 1000);
    EXPECT_TRUE(preguntas().isEmpty());
    EXPECT_FALSE(frmMess::Instancia().isVisible());
    // Closed by the program, the window closes as it always did.
    frmMess::Instancia().Mostrar();
    frmMess::Instancia().Cerrar();
    EXPECT_FALSE(frmMess::Instancia().isVisible());
}

TEST_P(Espera, AFailingStatementEndsTheWaitAndIsShown) {
    ejecutar("DROP TABLE Facturas");
    esperar("00:00:30", std::nullopt);
    ASSERT_EQ(dialogos.shown().size(), 1u);
    EXPECT_EQ(dialogos.shown().front().style, platform::MsgStyle::Exclamation);
    EXPECT_FALSE(dialogos.shown().front().text.isEmpty());
    EXPECT_EQ(pausas, 0);
}

INSTANTIATE_TEST_SUITE_P(Bases, Electronica,
                         ::testing::Values(consultastest::Base::Jet, consultastest::Base::MySql),
                         consultastest::nombreBase);
INSTANTIATE_TEST_SUITE_P(Bases, Espera,
                         ::testing::Values(consultastest::Base::Jet, consultastest::Base::MySql),
                         consultastest::nombreBase);

}  // namespace
