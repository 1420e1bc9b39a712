// Each group of a generation run is one unit of work, on SQLite and on the MySQL test server: a
// group whose save fails anywhere (a voucher of either row, a piece of a cut voucher, the
// difference voucher, the stock exit, the surcharge) or that the user cancels leaves the database
// as it was before the group, and the user is told which origin failed and why.
#include "CorridaFixture.h"
#include "data/ProtocoloNumeracion.h"
#include "generation/CorridaGeneracion.h"
#include "generation/GrabacionFila.h"
#include "platform/db/Connection.h"
#include "platform/runtime/ErrorState.h"
#include "platform/runtime/Format.h"
#include "support/FalloInyectado.h"
#include "support/PeticionesServidor.h"
#include "support/TablasBase.h"
#include "support/ValoresDosFilas.h"
#include "vouchers/clsComprobantes.h"

#include <QRegularExpression>

namespace {

using corridatest::CorridaTest;
namespace MsgAnswer = platform::MsgAnswer;

enum class Camino { UnaFila, DosFilas, CategoriaM, SalidaStock, Cortes };
// How the writer leaves the failing output voucher: a step that throws, the rollback exit that
// answers -1 with no error kept, the cancel at a customs dispatch without stock.
enum class Salida { Lanza, Deshace, Detiene };

const QString ErrorDePrueba = QStringLiteral("rechazado por la prueba");
constexpr long NumeroDePrueba = -2147217900;

class UnidadGrupo : public CorridaTest {
public:
    void SetUp() override {
        CorridaTest::SetUp();
        if (IsSkipped()) return;
        abrirTemporal();
        // A database this build numbered on before: a group leaves nothing else behind.
        data::ProtocoloNumeracion::Comprobar(*conexion);
    }
    void TearDown() override {
        CorridaGeneracion::EstablecerAlCrearComprobante(nullptr);
        sesion.ModulosActivos.set(61, false);
        CorridaTest::TearDown();
    }

    // Order 103 (product 6 by 3, product 2 by 10) by number, on the path of the case.
    void camino(Camino c) {
        v = corridatest::valoresUnaFila();
        v.optUno = true;
        v.ibxNroComprobanteTag = QString::number(pedidoDemo(103));
        v.ibxVendedor = v.ibxVendedorTag = QStringLiteral("1");
        v.ibxVendedorVisible = true;
        switch (c) {
            case Camino::UnaFila:
                break;
            case Camino::Cortes:
                v.ibxItemsPorCom = {QStringLiteral("1"), QString()};
                break;
            case Camino::SalidaStock:
                v.chkGenerarSalida = true;
                break;
            case Camino::DosFilas:
                testsupport::dosFilas(v);
                break;
            case Camino::CategoriaM:
                testsupport::dosFilas(v);
                v.cboDiferencia = {QStringLiteral("="), QStringLiteral("=")};
                v.ibxLetraTic = QStringLiteral("M");
                v.Chkusarcomo = true;
                break;
        }
    }

    // The output voucher `falla` of the run (from 1, counting every piece) leaves as `salida` says.
    void fallarEn(int falla, Salida salida) {
        salidas = 0;
        CorridaGeneracion::EstablecerAlCrearComprobante([this, falla, salida](clsComprobantes &c) {
            c.Pasos.Despachos = [this, falla, salida, previo = c.Pasos.Despachos](ContextoGrabacion &ctx) {
                if (++salidas == falla) switch (salida) {
                        case Salida::Lanza:
                            throw platform::VbError(NumeroDePrueba, ErrorDePrueba);
                        case Salida::Deshace:
                            platform::ErrorState::clear();
                            return SalidaPaso::Deshacer;
                        case Salida::Detiene:
                            return SalidaPaso::Detener;
                    }
                return previo ? previo(ctx) : SalidaPaso::Seguir;
            };
        });
    }

    QString numeroPedido(int numero) { return platform::Format(numero, QStringLiteral("00000000")); }

    int salidas = 0;
};

TEST_P(UnidadGrupo, AGroupThatFailsAnywhereLeavesTheDatabaseAsBeforeTheGroup) {
    struct Caso {
        const char *nombre;
        Camino camino;
        int falla;  // the output voucher of the run that fails, from 1
        Salida salida;
        int vouchers;  // output vouchers of the group when nothing fails
    };
    const Caso casos[] = {
        {"una fila, primera", Camino::UnaFila, 1, Salida::Lanza, 1},
        {"una fila, primera", Camino::UnaFila, 1, Salida::Deshace, 1},
        {"una fila, primera", Camino::UnaFila, 1, Salida::Detiene, 1},
        {"cortes, primera pieza", Camino::Cortes, 1, Salida::Lanza, 2},
        {"cortes, ultima pieza", Camino::Cortes, 2, Salida::Lanza, 2},
        {"cortes, ultima pieza", Camino::Cortes, 2, Salida::Deshace, 2},
        {"cortes, ultima pieza", Camino::Cortes, 2, Salida::Detiene, 2},
        {"dos filas, fila 0", Camino::DosFilas, 1, Salida::Lanza, 2},
        {"dos filas, fila 0", Camino::DosFilas, 1, Salida::Deshace, 2},
        {"dos filas, fila 1", Camino::DosFilas, 2, Salida::Lanza, 2},
        {"dos filas, fila 1", Camino::DosFilas, 2, Salida::Deshace, 2},
        {"dos filas, fila 1", Camino::DosFilas, 2, Salida::Detiene, 2},
        {"categoria M, diferencia", Camino::CategoriaM, 3, Salida::Lanza, 3},
        {"categoria M, diferencia", Camino::CategoriaM, 3, Salida::Deshace, 3},
        {"categoria M, diferencia", Camino::CategoriaM, 3, Salida::Detiene, 3},
        {"salida de stock", Camino::SalidaStock, 2, Salida::Lanza, 2},
        {"salida de stock", Camino::SalidaStock, 2, Salida::Deshace, 2},
        {"salida de stock", Camino::SalidaStock, 2, Salida::Detiene, 2},
    };
    const QString origen = numeroPedido(103);
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.nombre) + " salida " + std::to_string(int(c.salida)));
        camino(c.camino);
        fallarEn(c.falla, c.salida);
        // Only the customs-dispatch module makes the no-stock stop a cancel of the run.
        sesion.ModulosActivos.set(61, c.salida == Salida::Detiene);
        dialogos.clear();
        ventana.llamadas.clear();
        if (c.salida != Salida::Detiene) dialogos.answer(MsgAnswer::No);  // no printing
        const auto antes = testsupport::tablasDeLaBase(*conexion);
        correr();
        const QStringList vistos = mostrados();
        EXPECT_EQ(salidas, c.falla) << vistos.join('\n').toStdString();
        EXPECT_EQ(CorridaGeneracion::NroInternosGenerados().size(), 1u) << vistos.join('\n').toStdString();
        const auto despues = testsupport::tablasDeLaBase(*conexion);
        for (const auto &[tabla, filas] : antes) EXPECT_EQ(despues.at(tabla), filas) << tabla.toStdString();
        EXPECT_EQ(dialogos.pendingAnswers(), 0u) << vistos.join('\n').toStdString();
        if (c.salida == Salida::Detiene) {
            // The user's own cancel: the run is undone and the window reset, with no failure told.
            EXPECT_TRUE(vistos.filter(CorridaGeneracion::MensajeGrupoNoGenerado).isEmpty())
                << vistos.join('\n').toStdString();
            EXPECT_EQ(ventana.llamadas.value(ventana.llamadas.size() - 1), QStringLiteral("LimpiarPantalla"));
            continue;
        }
        const QStringList fallas = vistos.filter(CorridaGeneracion::MensajeGrupoNoGenerado);
        ASSERT_EQ(fallas.size(), 1) << vistos.join('\n').toStdString();
        EXPECT_TRUE(fallas.front().startsWith(QString::number(platform::MsgStyle::Exclamation) + "||"))
            << fallas.front().toStdString();
        EXPECT_TRUE(fallas.front().contains(origen)) << fallas.front().toStdString();
        if (c.salida == Salida::Lanza)
            EXPECT_TRUE(fallas.front().endsWith(origen + QStringLiteral(".\r\n") + ErrorDePrueba))
                << fallas.front().toStdString();
        else
            EXPECT_TRUE(fallas.front().endsWith(origen + QStringLiteral(".")))
                << fallas.front().toStdString();
        EXPECT_EQ(vistos.last(),
                  QStringLiteral("36|Ejecutable|") + CorridaGeneracion::PreguntaImprimirConFallidos(0, 1));
    }
}

TEST_P(UnidadGrupo, ARefusedSurchargeOrLineFailsTheWholeGroup) {
    struct Caso {
        const char *nombre;
        QString evento, tabla, condicion;
        bool recargo;
    };
    const Caso casos[] = {
        // The surcharge of row 0's voucher, written after its save.
        {"recargo", "UPDATE", "Facturas", "NEW.RecargoPorc = 10", true},
        // A line of row 1's voucher.
        {"linea", "INSERT", "Facturas_Articulos", "NEW.Cantidad = 5", false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        camino(Camino::DosFilas);
        if (c.recargo) {
            v.ibxLetraTic = QStringLiteral("r/");
            v.ibxPorcentajeRecargo = QStringLiteral("10");
        } else {
            v.cboDiferencia = {QStringLiteral("<"), QStringLiteral(">")};  // row 1 takes the larger share
        }
        dialogos.clear();
        dialogos.answer(MsgAnswer::No);
        const auto antes = testsupport::tablasDeLaBase(*conexion);
        testsupport::hacerFallar(*conexion, dir.file("SS.mdb"), c.evento, c.tabla, "fallo_inyectado",
                                 c.condicion);
        correr();
        testsupport::dejarDeFallar(*conexion, dir.file("SS.mdb"));
        const QStringList vistos = mostrados();
        EXPECT_EQ(CorridaGeneracion::NroInternosGenerados().size(), 1u) << vistos.join('\n').toStdString();
        const auto despues = testsupport::tablasDeLaBase(*conexion);
        for (const auto &[tabla, filas] : antes) EXPECT_EQ(despues.at(tabla), filas) << tabla.toStdString();
        const QStringList fallas = vistos.filter(CorridaGeneracion::MensajeGrupoNoGenerado);
        ASSERT_EQ(fallas.size(), 1) << vistos.join('\n').toStdString();
        // The cause after the origin, in the program's words: no internal error number before it.
        EXPECT_TRUE(fallas.front().contains(QStringLiteral(".\r\n"))) << fallas.front().toStdString();
        EXPECT_FALSE(fallas.front().contains(QRegularExpression(QStringLiteral("Error -?\\d"))))
            << fallas.front().toStdString();
        EXPECT_EQ(vistos.last(),
                  QStringLiteral("36|Ejecutable|") + CorridaGeneracion::PreguntaImprimirConFallidos(0, 1));
    }
}

TEST_P(UnidadGrupo, ARunOfTwentyGroupsWithOneFailureWritesNineteenAndSaysSo) {
    // Twenty pending orders of two lines, one group each; the tenth has a line the database refuses.
    corridatest::cargarPedidos(*conexion, 20, 600001, 6001, {9, 1});
    v.optUno = false;
    v.OptVarios = true;
    v.chkUnoDeCada = true;
    v.FiltroSeleccionGlobal = {"0", "01/11/2026", "30/11/2026", "6001", "6020", "", "-1", ""};
    correrRechazandoLineaDistinta();
    const QStringList vistos = mostrados();
    EXPECT_EQ(CorridaGeneracion::NroInternosGenerados().size(), 20u) << vistos.join('\n').toStdString();
    EXPECT_EQ(
        corridatest::filasTexto(*conexion,
                                "SELECT Numero FROM Presupuestos WHERE NroInterno BETWEEN 600001 AND 600020 "
                                "AND (Siguiente IS NULL OR Siguiente = '')"),
        QStringList{"6010"});
    const QStringList fallas = vistos.filter(CorridaGeneracion::MensajeGrupoNoGenerado);
    ASSERT_EQ(fallas.size(), 1) << vistos.join('\n').toStdString();
    EXPECT_TRUE(fallas.front().contains(numeroPedido(6010))) << fallas.front().toStdString();
    EXPECT_TRUE(fallas.front().endsWith(CorridaGeneracion::PreguntaSeguirConGrupos))
        << fallas.front().toStdString();
    EXPECT_EQ(vistos.last(),
              QStringLiteral("36|Ejecutable|") + CorridaGeneracion::PreguntaImprimirConFallidos(19, 1));
}

TEST_P(UnidadGrupo, ALineOutOfTheMoneyRangeOrANegativeTotalFailsItsGroupAloneNamingTheOrigin) {
    // Five pending orders: the second has a price no line amount can hold, the third a negative
    // quantity, the fourth a value the money type cannot hold at all (a price of 1e308 on SQLite; a
    // quantity the server's column holds and the money type does not); each fails alone and the run
    // goes on.
    corridatest::cargarPedidos(*conexion, 5, 600001, 6001);
    conexion->execute(
        QStringLiteral("UPDATE Presupuestos_Articulos SET PRECIO = 900000000000000 WHERE NroInterno = 600002 "
                       "AND IdProducto = 1"));
    conexion->execute(QStringLiteral(
        "UPDATE Presupuestos_Articulos SET Cantidad = -5 WHERE NroInterno = 600003 AND IdProducto = 1"));
    conexion->execute(
        GetParam() == consultastest::Base::MySql
            ? QStringLiteral("UPDATE Presupuestos_Articulos SET Cantidad = 999999999999999 WHERE "
                             "NroInterno = 600004 AND IdProducto = 1")
            : QStringLiteral("UPDATE Presupuestos_Articulos SET PRECIO = 1e308 WHERE NroInterno = "
                             "600004 AND IdProducto = 1"));
    v.optUno = false;
    v.OptVarios = true;
    v.chkUnoDeCada = true;
    v.FiltroSeleccionGlobal = {"0", "01/11/2026", "30/11/2026", "6001", "6005", "", "-1", ""};
    for (int i = 0; i < 3; ++i) dialogos.answer(MsgAnswer::Yes);  // go on after each failed group
    dialogos.answer(MsgAnswer::No);                               // no printing
    correr();
    const QStringList vistos = mostrados();
    EXPECT_EQ(CorridaGeneracion::NroInternosGenerados().size(), 3u) << vistos.join('\n').toStdString();
    const QStringList fallas = vistos.filter(CorridaGeneracion::MensajeGrupoNoGenerado);
    ASSERT_EQ(fallas.size(), 3) << vistos.join('\n').toStdString();
    EXPECT_TRUE(fallas[0].contains(numeroPedido(6002))) << fallas[0].toStdString();
    EXPECT_TRUE(fallas[0].contains(GrabacionFila::MensajeImporteFueraDeRango)) << fallas[0].toStdString();
    EXPECT_TRUE(fallas[1].contains(numeroPedido(6003))) << fallas[1].toStdString();
    EXPECT_TRUE(fallas[1].contains(GrabacionFila::MensajeTotalNegativo)) << fallas[1].toStdString();
    EXPECT_TRUE(fallas[2].contains(numeroPedido(6004))) << fallas[2].toStdString();
    EXPECT_TRUE(fallas[2].contains(GrabacionFila::MensajeImporteFueraDeRango)) << fallas[2].toStdString();
    EXPECT_EQ(corridatest::filasTexto(*conexion,
                                      "SELECT Numero FROM Presupuestos WHERE NroInterno BETWEEN "
                                      "600001 AND 600005 AND (Siguiente IS NULL OR Siguiente = '') "
                                      "ORDER BY Numero"),
              (QStringList{"6002", "6003", "6004"}));
    EXPECT_EQ(vistos.last(),
              QStringLiteral("36|Ejecutable|") + CorridaGeneracion::PreguntaImprimirConFallidos(2, 3));
}

TEST_P(UnidadGrupo, AnAnswerNotToGoOnEndsTheRunAfterTheFailedGroup) {
    loteDeRemitos();
    fallarEn(1, Salida::Lanza);
    dialogos.answer(MsgAnswer::No);  // do not go on
    dialogos.answer(MsgAnswer::No);  // no printing
    correr();
    const QStringList vistos = mostrados();
    EXPECT_EQ(salidas, 1) << vistos.join('\n').toStdString();
    EXPECT_EQ(CorridaGeneracion::NroInternosGenerados().size(), 1u);
    EXPECT_EQ(vistos.last(),
              QStringLiteral("36|Ejecutable|") + CorridaGeneracion::PreguntaImprimirConFallidos(0, 1));
}

// On a data source the group's transaction is the unit itself: its voucher sets no savepoint inside
// it, a failing voucher takes the group back with one rollback, and a group costs a bounded number of
// requests to the server.
TEST_P(UnidadGrupo, OnADataSourceTheGroupIsItsTransactionWithoutSavepoints) {
    if (GetParam() != consultastest::Base::MySql) GTEST_SKIP() << "sólo con un servidor";
    testsupport::PeticionesServidor servidor(
        *conexion, {QStringLiteral("Com_savepoint"), QStringLiteral("Com_rollback"),
                    QStringLiteral("Com_rollback_to_savepoint"), QStringLiteral("Com_commit")});
    // (Com_commit counts the groups that went through.)
    // A voucher that fails, by each way out.
    for (const Salida salida : {Salida::Lanza, Salida::Deshace, Salida::Detiene}) {
        SCOPED_TRACE(int(salida));
        camino(Camino::UnaFila);
        fallarEn(1, salida);
        sesion.ModulosActivos.set(61, salida == Salida::Detiene);
        dialogos.clear();
        if (salida != Salida::Detiene) dialogos.answer(MsgAnswer::No);  // no printing
        const auto antes = testsupport::tablasDeLaBase(*conexion);
        servidor.medir([&] { correr(); });
        const auto despues = testsupport::tablasDeLaBase(*conexion);
        for (const auto &[tabla, filas] : antes) EXPECT_EQ(despues.at(tabla), filas) << tabla.toStdString();
        EXPECT_EQ(servidor.cambio(QStringLiteral("Com_savepoint")), 0);
        EXPECT_EQ(servidor.cambio(QStringLiteral("Com_rollback_to_savepoint")), 0);
        EXPECT_EQ(servidor.cambio(QStringLiteral("Com_rollback")), 1);
    }
    CorridaGeneracion::EstablecerAlCrearComprobante(nullptr);
    sesion.ModulosActivos.set(61, false);

    // Groups that go through: the requests of one group are those of a run of three groups less
    // those of a run of one.
    corridatest::cargarPedidos(*conexion, 5, 600001, 6001);
    v = corridatest::valoresUnaFila();
    v.optUno = false;
    v.OptVarios = true;
    v.chkUnoDeCada = true;
    v.ibxVendedor = v.ibxVendedorTag = QStringLiteral("1");
    v.ibxVendedorVisible = true;
    const auto correrPedidos = [&](int desde, int hasta) {
        v.FiltroSeleccionGlobal = {
            "0", "01/11/2026", "30/11/2026", QString::number(desde), QString::number(hasta), "", "-1", ""};
        dialogos.clear();
        dialogos.answer(MsgAnswer::No);  // no printing
        servidor.medir([&] { correr(); });
        EXPECT_EQ(servidor.cambio(QStringLiteral("Com_savepoint")), 0);
        EXPECT_EQ(servidor.cambio(QStringLiteral("Com_commit")), hasta - desde + 1);
        return servidor.peticiones();
    };
    correrPedidos(6001, 6001);  // what a run reads once is read by now
    const qlonglong uno = correrPedidos(6002, 6002);
    const qlonglong tres = correrPedidos(6003, 6005);
    EXPECT_EQ(corridatest::filasTexto(*conexion,
                                      "SELECT COUNT(*) FROM Presupuestos WHERE NroInterno BETWEEN 600001 AND "
                                      "600005 AND Siguiente LIKE 'F%'"),
              QStringList{"5"});
    const qlonglong porGrupo = (tres - uno) / 2;
    EXPECT_GT(porGrupo, 0);
    EXPECT_LE(porGrupo, 26) << "uno " << uno << ", tres " << tres;
}

INSTANTIATE_TEST_SUITE_P(Bases, UnidadGrupo,
                         ::testing::Values(consultastest::Base::Jet, consultastest::Base::MySql),
                         consultastest::nombreBase);

}  // namespace
