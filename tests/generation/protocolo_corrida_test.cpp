// A generation run on a database a newer build numbered asks nothing and writes nothing, and one
// on a database without the record records this build's protocol with its vouchers; on SQLite and
// on the MySQL test server.
#include "CorridaFixture.h"

#include "data/ProtocoloNumeracion.h"

namespace {

using corridatest::CorridaTest;
namespace Protocolo = data::ProtocoloNumeracion;

class ProtocoloCorrida : public CorridaTest {
protected:
    QStringList base(const QString &sql) { return corridatest::filasTexto(*conexion, sql); }
    QStringList registro() {
        return base(
            QStringLiteral("SELECT Valor FROM Defaults WHERE Tabla = 'TRAMVALE' AND Campo = "
                           "'ProtocoloNumeracion' AND Empresa = 0 AND Sucursal = 0"));
    }
    // The order's mark and delivered quantities, and the invoices.
    QStringList escrito() {
        const QString pedido = v.ibxNroComprobanteTag;
        return base("SELECT Siguiente, IdEstado FROM Presupuestos WHERE NroInterno = " + pedido) +
               base("SELECT Entregado FROM Presupuestos_Articulos WHERE NroInterno = " + pedido +
                    " ORDER BY Id") +
               base("SELECT COUNT(*) FROM Facturas");
    }
};

TEST_P(ProtocoloCorrida, ARunOnADatabaseANewerBuildNumberedIsRefusedBeforeItAsksOrWrites) {
    const int nuevo = Protocolo::Actual + 1;
    ejecutar(QStringLiteral("INSERT INTO Defaults (Tabla, Campo, Empresa, Sucursal, Valor) VALUES "
                            "('TRAMVALE', 'ProtocoloNumeracion', 0, 0, '%1')")
                 .arg(nuevo));
    // A date the run would otherwise ask about.
    v.ibxFecha = QStringLiteral("01/01/20");
    const QStringList antes = escrito();
    correr();
    EXPECT_EQ(mostrados(), QStringList{"48||" + Protocolo::MensajeRechazo(nuevo)});
    EXPECT_EQ(escrito(), antes);
    EXPECT_EQ(registro(), QStringList{QString::number(nuevo)});
}

TEST_P(ProtocoloCorrida, TheFirstRunOnADatabaseWithoutTheRecordRecordsThisBuildsProtocol) {
    ASSERT_EQ(registro(), QStringList{});
    dialogos.answer(platform::MsgAnswer::No);  // no printing
    correr();
    ASSERT_EQ(CorridaGeneracion::NroInternosGenerados().size(), 2u) << mostrados().join('\n').toStdString();
    EXPECT_EQ(registro(), QStringList{QString::number(Protocolo::Actual)});
}

INSTANTIATE_TEST_SUITE_P(Bases, ProtocoloCorrida,
                         ::testing::Values(consultastest::Base::Jet, consultastest::Base::MySql),
                         consultastest::nombreBase);

}  // namespace
