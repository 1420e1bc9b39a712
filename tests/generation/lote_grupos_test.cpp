// The groups of a run are made durable in batches on SQLite, each group a unit of its own inside
// them; on the MySQL test server each group stays its own transaction. Either way the groups done
// are durable, seen by other copies, before the user is asked about a failed one.
#include "CorridaFixture.h"
#include "data/BloqueoNombrado.h"
#include "generation/CorridaGeneracion.h"
#include "generation/LoteGrupos.h"
#include "platform/db/Connection.h"
#include "support/EstiloMensaje.h"
#include "support/FalloInyectado.h"
#include "support/OtraTerminal.h"
#include "support/SqlCapture.h"
#include "support/ValoresDosFilas.h"

namespace {

using corridatest::CorridaTest;
namespace MsgAnswer = platform::MsgAnswer;

constexpr int Pedidos = 80;
constexpr int Fallido = 10;  // from 1: its second line is refused
constexpr int PrimerNroInterno = 610001;
constexpr int PrimerNumero = 6101;

class LoteGruposTest : public CorridaTest {
public:
    // Only the count of groups and the question end a batch here.
    void SetUp() override {
        CorridaTest::SetUp();
        LoteGrupos::EstablecerPlazo(600000);
    }
    void TearDown() override {
        LoteGrupos::EstablecerPlazo(0);
        CorridaTest::TearDown();
    }
    // Orders marked as processed among the first `cantidad`, as another copy reads them.
    int marcadosVistosDeAfuera(int cantidad) {
        platform::db::Connection otra;
        otra.open(GetParam() == consultastest::Base::MySql ? baseMySql->databaseText() : dir.file("SS.mdb"));
        return corridatest::filasTexto(
                   otra,
                   QStringLiteral("SELECT COUNT(*) FROM Presupuestos WHERE NroInterno BETWEEN %1 AND %2 "
                                  "AND Siguiente LIKE 'F%'")
                       .arg(PrimerNroInterno)
                       .arg(PrimerNroInterno + cantidad - 1))
            .value(0)
            .toInt();
    }
};

TEST_P(LoteGruposTest, GroupsCommitInBatchesAndTheDoneOnesAreDurableBeforeTheQuestion) {
    corridatest::cargarPedidos(*conexion, Pedidos, PrimerNroInterno, PrimerNumero, {Fallido - 1, 1});
    testsupport::lotePorNumeros(v, PrimerNumero, Pedidos);
    rechazarLineaDistinta();
    int antesDeLaPregunta = -1;
    bool transaccionAlPreguntar = true;
    dialogos.onShown([&](const platform::ScriptedDialogService::Shown &m) {
        if (testsupport::botonesDe(m.style) != platform::MsgStyle::YesNo) return;
        const bool seguir = m.text.contains(CorridaGeneracion::PreguntaSeguirConGrupos);
        if (seguir) {
            transaccionAlPreguntar = conexion->inTransaction();
            antesDeLaPregunta = marcadosVistosDeAfuera(Pedidos);
        }
        dialogos.answer(seguir ? MsgAnswer::Yes : MsgAnswer::No);
    });
    int confirmaciones = 0;
    conexion->setCommitHook([&](bool exterior) { confirmaciones += exterior ? 1 : 0; });
    correr();
    conexion->setCommitHook({});
    testsupport::dejarDeFallar(*conexion, dir.file("SS.mdb"));

    EXPECT_FALSE(transaccionAlPreguntar);
    EXPECT_EQ(antesDeLaPregunta, Fallido - 1);
    EXPECT_EQ(marcadosVistosDeAfuera(Pedidos), Pedidos - 1);
    EXPECT_FALSE(conexion->inTransaction());
    EXPECT_EQ(CorridaGeneracion::NroInternosGenerados().size(), std::size_t(Pedidos));
    if (GetParam() == consultastest::Base::MySql) {
        EXPECT_GE(confirmaciones, Pedidos - 1);
    } else {
        // The groups before the question, the first full batch after it, the rest at the end.
        EXPECT_EQ(confirmaciones, 3);
    }
}

// Before they write, the groups' origins are read together, not one statement a group: on SQLite
// once for the batch, and again when it begins if another copy wrote them meanwhile; on the
// server once for the next fifty groups. A failed group past the first read is still told by its
// origin.
TEST_P(LoteGruposTest, TheGroupsOriginsAreReadTogetherAndAFailedOneIsToldByItsOrigin) {
    constexpr int Rechazado = 60;  // from 1: its second line is refused
    corridatest::cargarPedidos(*conexion, Pedidos, PrimerNroInterno, PrimerNumero, {Rechazado - 1, 1});
    testsupport::lotePorNumeros(v, PrimerNumero, Pedidos);
    testsupport::SqlCapture captura(*conexion);
    correrRechazandoLineaDistinta();
    EXPECT_EQ(CorridaGeneracion::NroInternosGenerados().size(), std::size_t(Pedidos));
    const QStringList fallas = dialogos.texts().filter(CorridaGeneracion::MensajeGrupoNoGenerado);
    ASSERT_EQ(fallas.size(), 1) << dialogos.texts().join('\n').toStdString();
    EXPECT_TRUE(fallas[0].startsWith(
        CorridaGeneracion::MensajeGrupoNoGenerado +
        QStringLiteral("X 0001- %1.").arg(PrimerNumero + Rechazado - 1, 8, 10, QLatin1Char('0'))))
        << fallas[0].toStdString();
    // Three batches: the fifty first groups, those up to the failed one, the rest.
    const QStringList lecturas =
        captura.containing(QStringLiteral("SELECT NroInterno, Letra, Boca, Numero, Siguiente FROM"));
    EXPECT_GE(lecturas.size(), 1);
    EXPECT_LE(lecturas.size(), GetParam() == consultastest::Base::MySql ? 2 : 6);
}

// On the server a group whose rows go to two tables keeps the first table's numbering while it
// writes the second's voucher: the number it took is not committed yet, and another copy would
// take it too.
TEST_P(LoteGruposTest, ARowOfAnotherTableKeepsTheFirstRowsNumberingUntilTheGroupCommits) {
    if (GetParam() != consultastest::Base::MySql) GTEST_SKIP() << "sólo con un servidor";
    constexpr int Cantidad = 3;
    corridatest::cargarPedidos(*conexion, Cantidad, PrimerNroInterno, PrimerNumero);
    testsupport::lotePorNumeros(v, PrimerNumero, Cantidad);
    testsupport::dosFilas(v);
    v.cboTipoDestino = {1, 10};  // invoices, then budgets
    platform::db::Connection otra;
    testsupport::AbrirComoOtraTerminal(otra, baseMySql->databaseText());
    const QString sesion =
        corridatest::filasTexto(*conexion, QStringLiteral("SELECT CONNECTION_ID()")).value(0);
    const QString facturas =
        QStringLiteral("SELECT IS_USED_LOCK(") +
        data::BloqueoNombrado::nombreEnElServidor(otra, QStringLiteral("Tramvale.Numeracion.Facturas")) +
        QStringLiteral(")");
    QStringList duenos;  // the invoices' numbering's holder as each budget's header begins
    conexion->setStatementHook([&](const QString &sql) {
        if (sql.contains(QStringLiteral("FROM Presupuestos where 1=2"), Qt::CaseInsensitive))
            duenos << corridatest::filasTexto(otra, facturas).value(0);
    });
    dialogos.answer(MsgAnswer::No);  // no printing
    correr();
    conexion->setStatementHook(nullptr);
    EXPECT_EQ(duenos, QStringList(Cantidad, sesion)) << dialogos.texts().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Bases, LoteGruposTest,
                         ::testing::Values(consultastest::Base::Jet, consultastest::Base::MySql),
                         consultastest::nombreBase);

}  // namespace
