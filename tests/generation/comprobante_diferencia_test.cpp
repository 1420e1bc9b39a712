// The difference voucher of a group on the two-row path, on SQLite and on the MySQL test server over
// the demo: its header from destination row 0, its lines from what the rows still owe, and the
// marks on the origins that go with its save.
#include "CorridaFixture.h"
#include "demo/DemoRows.h"
#include "generation/ComprobanteDiferencia.h"
#include "generation/GrabacionFila.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Conversions.h"
#include "session/mMainTramvaleIni.h"
#include "support/ValoresDosFilas.h"
#include "vouchers/clsComprobantes.h"

namespace {

using corridatest::CorridaTest;
using platform::Currency;

// Orders 9001 (customer 1, responsable inscripto) and 9002 (customer 2, monotributista) of
// company 1, branch 2, not yet processed; work rows in Tramelo to be split by "=" in category M
// between two destination rows, invoiced from row 0 (type 1, letter A, point of sale 1).
class Diferencia : public CorridaTest {
public:
    void SetUp() override {
        CorridaTest::SetUp();
        if (IsSkipped()) return;
        trabajo.open(schema::jetConnectionText(sesion.RutaBaseTemporal));
        for (const auto &[nro, cliente] : {std::pair{9001, 1}, std::pair{9002, 2}}) {
            demo::insertar(*conexion, "Presupuestos",
                           {{"NroInterno", nro},
                            {"Empresa", 1},
                            {"Sucursal", 2},
                            {"Tipo", 13},
                            {"Letra", "X"},
                            {"Boca", 3},
                            {"Numero", nro - 8924},
                            {"IdCliente", cliente},
                            {"IdEstado", 1}});
            demo::insertar(*conexion, "Presupuestos_Articulos",
                           {{"NroInterno", nro}, {"IdProducto", 1}, {"Cantidad", demo::importe(700)}});
        }
        testsupport::dosFilas(v);
        v.ibxDestinoBoca = {QStringLiteral("1"), QStringLiteral("2")};
        v.cboDiferencia = {QStringLiteral("="), QStringLiteral("=")};
        v.ibxLetraTic = QStringLiteral("M");
        v.ibxAgruparLenCod = QStringLiteral("6");
        v.ibxObs = QStringLiteral("lote 4");
        estado.TablaOrigen = QStringLiteral("Presupuestos pre");
        estado.TablaOrigenArticulos = QStringLiteral("Presupuestos_Articulos pa");
        estado.EstadoOrigenProcesado = 2;
    }
    // A work row of the group for an origin: product code, quantity and unit price in cents.
    void fila(int grupo, int origen, int cliente, const char *codigo, int idProducto, qint64 cantidad,
              qint64 precio) {
        demo::insertar(trabajo, "Tramelo",
                       {{"Numero", grupo},
                        {"Tipo", 13},
                        {"Letra", "X"},
                        {"Boca", 3},
                        {"NroInterno", origen},
                        {"idCliente", cliente},
                        {"IVA_Tipo", 1},
                        {"idVendedor", 1},
                        {"idLista", 1},
                        {"IdProducto", idProducto},
                        {"CantidadTotal", demo::importe(cantidad)},
                        {"Precio", demo::importe(precio)},
                        {"Descuento", demo::importe(0)},
                        {"CodProdPrincipal", codigo},
                        {"Detalle", "Del pedido"}});
    }
    // What both destination rows leave of the group's rows: row 1's pass, as the run makes it.
    std::vector<DivisionFilas::Deuda> deudas(int grupo) {
        DivisionFilas division(v, 1);
        platform::db::Recordset rs;
        rs.open(
            QStringLiteral("SELECT Id, CantidadTotal FROM Tramelo WHERE Numero = %1 ORDER BY Id").arg(grupo),
            trabajo);
        for (; !rs.EOF_(); rs.moveNext())
            division.Parte(rs.field(0).value().toInt(), platform::CCur(rs.field(1).value()));
        return division.IdsDiferencia();
    }
    ComprobanteDiferencia::Entrada entrada() { return {v, estado, trabajo, comprobante}; }
    QStringList filas(const QString &sql) { return corridatest::filasTexto(*conexion, sql); }

    platform::db::Connection trabajo;
    ValoresCorrida estado;
    clsComprobantes comprobante;
};

TEST_P(Diferencia, TheOddUnitsOfAGroupBecomeOneVoucherOfRowZeroWithItsOriginsMarked) {
    fila(1, 9001, 1, "ALM001", 1, 700, 10000);  // 7: 3 + 3 + 1
    fila(1, 9001, 1, "ALM002", 2, 400, 5000);   // 4: 2 + 2
    fila(1, 9001, 1, "BEB001", 4, 100, 3000);   // 1: 0 + 0 + 1
    fila(1, 9001, 1, "ALM003", 3, 250, 2000);   // 2,5: 1 + 1 + 0,5
    fila(1, 9001, 1, "HER001", 7, 300, 1000);   // a product of company 4 only: no line
    const std::int32_t escrito = ComprobanteDiferencia::Grabar(entrada(), 1, deudas(1));
    ASSERT_GT(escrito, 0);
    EXPECT_EQ(estado.UltimoComprobante, escrito);
    EXPECT_EQ(estado.NroInternosGenerados, (std::vector<std::int32_t>{-1, escrito}));
    const QString voucher = QString::number(escrito);
    EXPECT_EQ(
        filas(
            "SELECT Tipo, Letra, Boca, Empresa, Sucursal, IdCliente, Obs FROM Facturas WHERE NroInterno = " +
            voucher),
        QStringList{"1|X|1|1|2|1|PC Dif   lote 4"});
    EXPECT_EQ(filas("SELECT IdProducto, Cantidad, PRECIO FROM Facturas_Articulos WHERE NroInterno = " +
                    voucher + " ORDER BY Id"),
              QStringList({"1|1|100", "4|1|30", "3|0.5|20"}));
    EXPECT_EQ(filas("SELECT Siguiente, IdEstado FROM Presupuestos WHERE NroInterno IN (9001, 9002) ORDER BY "
                    "NroInterno"),
              QStringList({"F|2", "<null>|1"}));
    EXPECT_EQ(filas("SELECT Entregado FROM Presupuestos_Articulos WHERE NroInterno = 9001"),
              QStringList{"7"});
    // The run's company and branch are its own again.
    EXPECT_EQ(sesion.EmpresaActual, 7);
    EXPECT_EQ(sesion.SucursalActual, 8);
}

TEST_P(Diferencia, AVoucherRolledBackLeavesTheOriginsUnmarked) {
    fila(1, 9001, 1, "ALM001", 1, 700, 10000);
    comprobante.Pasos.Despachos = [](ContextoGrabacion &) { return SalidaPaso::Deshacer; };
    // A rollback without a kept error never passes unseen.
    EXPECT_THROW(ComprobanteDiferencia::Grabar(entrada(), 1, deudas(1)),
                 GrabacionFila::ComprobanteNoGenerado);
    EXPECT_EQ(
        filas("SELECT COUNT(*) FROM Facturas WHERE Empresa = 1 AND Sucursal = 2 AND Obs LIKE 'PC Dif%'"),
        QStringList{"0"});
    EXPECT_EQ(filas("SELECT Siguiente, IdEstado FROM Presupuestos WHERE NroInterno = 9001"),
              QStringList{"<null>|1"});
    EXPECT_EQ(filas("SELECT Entregado FROM Presupuestos_Articulos WHERE NroInterno = 9001"),
              QStringList{"<null>"});
    EXPECT_EQ(sesion.EmpresaActual, 7);
}

TEST_P(Diferencia, NothingOwedWithAProductWritesNothing) {
    fila(1, 9001, 1, "ALM002", 2, 400, 5000);
    fila(1, 9001, 1, "HER001", 7, 300, 1000);
    EXPECT_EQ(ComprobanteDiferencia::Grabar(entrada(), 1, deudas(1)), 0);
    EXPECT_EQ(filas("SELECT COUNT(*) FROM Facturas WHERE Obs LIKE 'PC Dif%'"), QStringList{"0"});
    EXPECT_EQ(filas("SELECT Siguiente FROM Presupuestos WHERE NroInterno = 9001"), QStringList{"<null>"});
}

TEST_P(Diferencia, TheHeaderFollowsTheLocalOptionsAndTheGroupsFirstRow) {
    fila(1, 9001, 1, "ALM001", 1, 700, 10000);
    fila(2, 9002, 2, "ALM001", 1, 300, 10000);
    // The customer's letter is looked up in the current company: the run's origin company.
    sesion.EmpresaActual = 1;
    sesion.SucursalActual = 2;
    const struct {
        const char *caso;
        const char *letraDiferencia;  // nullptr: missing
        const char *afectaGravamen;
        bool duplica;
        int grupo;
        const char *letra, *calculaIva, *obs;
        int cliente;
    } casos[] = {
        {"letter X by default", nullptr, "", false, 1, "X", "S", "PC Dif   lote 4", 1},
        {"X without VAT", "X", "N", false, 1, "X", "N", "PC Dif   lote 4", 1},
        {"the customer's letter", "A", "N", false, 1, "A", "S", "PC Dif   lote 4", 1},
        {"another group, another customer", "A", "", false, 2, "B", "S", "PC Dif   lote 4", 2},
        // The work row keeps its group in Numero.
        {"duplicate mode", "X", "", true, 1, "X", "S", "Comp. Origen: PED X 0003-00000001", 1},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // The first case runs before the key is ever written.
        if (c.letraDiferencia)
            mMainTramvale::EscribirIniLocal(QStringLiteral("PF_LetraDiferencia"),
                                            QString::fromLatin1(c.letraDiferencia));
        mMainTramvale::EscribirIniLocal(QStringLiteral("PF_AFECTA_GRAVAMEN"),
                                        QString::fromLatin1(c.afectaGravamen));
        v.optDuplica = c.duplica;
        // Each case is a run of its own: a run reads the options once.
        estado.Lecturas = LecturasCorrida();
        ASSERT_EQ(ComprobanteDiferencia::Llenar(entrada(), c.grupo, deudas(c.grupo)),
                  std::vector<std::int32_t>{c.grupo == 1 ? 9001 : 9002});
        EXPECT_EQ(comprobante.Letra(), c.letra);
        EXPECT_EQ(comprobante.LetraAutomatica, c.letraDiferencia && QLatin1String(c.letraDiferencia) != "X");
        EXPECT_EQ(comprobante.CalculaIVA, c.calculaIva);
        EXPECT_EQ(comprobante.Observaciones, c.obs);
        EXPECT_EQ(comprobante.IdCliente, c.cliente);
        EXPECT_EQ(comprobante.Tipo, 1);
        EXPECT_EQ(comprobante.Boca, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Bases, Diferencia,
                         ::testing::Values(consultastest::Base::Jet, consultastest::Base::MySql),
                         consultastest::nombreBase);

}  // namespace
