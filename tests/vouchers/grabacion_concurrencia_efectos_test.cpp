#include "GrabacionFixture.h"
#include "dispatches/DespachosFixture.h"

#include "common/SesionDeCopia.h"
#include "common/basVornCommonDecimales.h"
#include "data/SchemaInstaller.h"
#include "platform/db/Connection.h"
#include "platform/dialogs/ScriptedDialogService.h"
#include "platform/runtime/Clock.h"
#include "support/CopiasSimultaneas.h"
#include "support/TempDir.h"
#include "vouchers/clsComprobantes.h"

#include <algorithm>
#include <set>

namespace {

using consultastest::Base;
using despachostest::cur;
using platform::Currency;

constexpr int Procesos = 8;
constexpr int ComprobantesPorProceso = 10;
constexpr int UnidadesPorComprobante = 2;  // of the dispatched product
constexpr int Despachos = 6;
constexpr int UnidadesPorDespacho = 30;  // 180 in all, 160 sold: the oldest dispatches empty first
const char *const VariableConexion = "TRAMVALE_GRABACION_EFECTOS_CONEXION";

// The session a copy needs to write the dispatch exits: its own temporary database, the
// dispatch module on.
void prepararSesionDeDespachos(const QString &rutaTemporal) {
    auto &sesion = mMainTramvale::Sesion();
    sesion.RutaBaseTemporal = rutaTemporal;
    schema::createTemporalTemplate(rutaTemporal);
    sesion.ConexionSecundaria = sesion.ConexionPrincipal;
    sesion.MonedaCorrienteActual = 1;
    sesion.MonedaDefaultActual = 1;
    sesion.IdUsuarioActual = 7;
    sesion.ModulosActivos.set(61, true);
    sesion.ModulosActivos.set(16, true);
    sesion.ArmarFiltroEmpresaSucursal();
    basVornCommon::EstablecerDecimales(2, 2, 2, 2);
}

// One copy of the program saving sales of three lines (the dispatched product 7, product 8 without
// dispatches, the service 9) in two series, on credit and cash by turns: started by the test
// below as a copy of this binary, never on its own.
TEST(GrabacionEfectosConcurrente, DISABLED_Escritor) {
    const QString textoConexion = qEnvironmentVariable(VariableConexion);
    const int proceso = testsupport::numeroDeCopia();
    ASSERT_FALSE(textoConexion.isEmpty());
    ASSERT_GT(proceso, 0);
    platform::ScriptedDialogService dialogos;  // a question would throw: none may come
    testsupport::TempDir temporal;
    auto conexion = consultastest::abrirSesionDeCopia(textoConexion);
    prepararSesionDeDespachos(temporal.file(QStringLiteral("Temporal.mdb")));
    clsComprobantes c;
    testsupport::esperarSalidaComun();
    int fallidos = 0;
    for (int i = 0; i < ComprobantesPorProceso; ++i) {
        c.Clear();
        c.Tipo = 1;
        c.setLetra(QLatin1String(i % 2 == 0 ? "A" : "B"));
        c.Boca = 3;
        c.IdCliente = 1;
        c.IdVendedor = proceso;
        c.CondicionVenta = i % 3 == 0 ? 0 : 2;
        const int productos[] = {7, 8, 9};
        const int cantidades[] = {UnidadesPorComprobante, 1, 1};
        for (int r = 0; r < 3; ++r) {
            clsComprobantesItems &item = *c.items(c.AddItem(productos[r], 0));
            item.Cantidad = Currency(cantidades[r]);
            // Within 21 % of each other, so that no A total (VAT added) equals a B total.
            item.PRECIO = Currency(10000 + proceso * 100 + i);
            item.IVAVentas = Currency(21);
            item.Detalle = QStringLiteral("Producto %1").arg(productos[r]);
        }
        if (!grabaciontest::grabarEnCopia(c, *conexion, i)) ++fallidos;
    }
    EXPECT_EQ(fallidos, 0);
    mMainTramvale::ReiniciarSesion();
}

class GrabacionEfectosConcurrente : public despachostest::DespachosTest {
protected:
    void cargar() override {
        DespachosTest::cargar();
        ejecutar(
            {"INSERT INTO Clientes (IdCliente, Empresa, Numero, Nombre, IVA_Tipo, CUIT) VALUES (1, 1, "
             "'1042', 'LOPEZ HNOS', 0, '27-11111111-1')",
             "INSERT INTO Productos (IdProducto, Empresa, Numero, Nombre, ManejaDespachos, BajaStock) "
             "VALUES (8, 1, 'CLA002', 'Clavos', 'N', 'S')",
             "INSERT INTO Productos (IdProducto, Empresa, Numero, Nombre, ManejaDespachos, BajaStock) "
             "VALUES (9, 1, 'SRV003', 'Flete', 'N', 'N')"});
        for (int d = 1; d <= Despachos; ++d) {
            despacho(d, d, qPrintable(QStringLiteral("D-%1").arg(d)));
            entrada(d, qPrintable(QString::number(UnidadesPorDespacho)));
        }
    }
    QString textoConexion() {
        return GetParam() == Base::MySql
                   ? baseMySql->databaseText()
                   : platform::db::jetConnectionText(dir.file(QStringLiteral("SS.mdb")));
    }
    long long contar(const QString &sql) { return consultar(sql).toLongLong(); }
    Currency monto(const QString &sql) { return platform::CCur(consultar(sql)); }
};

TEST_P(GrabacionEfectosConcurrente, EightCopiesSavingWithEffectsLoseNothingAndTheDispatchesAddUp) {
    const std::vector<int> salidas = testsupport::correrCopiasAlMismoTiempo(
        QStringLiteral("GrabacionEfectosConcurrente.DISABLED_Escritor"), Procesos,
        {{VariableConexion, textoConexion()}});
    EXPECT_EQ(salidas, std::vector<int>(Procesos, 0));
    constexpr int Total = Procesos * ComprobantesPorProceso;

    // Every voucher once, numbered without gaps or repeats in each series.
    for (const char *letra : {"A", "B"}) {
        platform::db::Recordset rs;
        rs.open(QStringLiteral("SELECT Numero FROM Facturas WHERE Letra = '%1' ORDER BY Numero").arg(letra),
                *conexion);
        int esperado = 1;
        for (; !rs.EOF_(); rs.moveNext(), ++esperado)
            EXPECT_EQ(rs.field(0).value().toInt(), esperado) << letra;
        EXPECT_EQ(esperado - 1, Total / 2) << letra;
    }

    // Each voucher with its three lines, its exits of the dispatched product, and its current
    // account row or its cash movement at its own total.
    platform::db::Recordset rs;
    rs.open(QStringLiteral("SELECT NroInterno, condicion, MontoComprobante FROM Facturas"), *conexion);
    std::set<long long> totales;  // each copy's prices are its own: a voucher saved twice repeats one
    for (; !rs.EOF_(); rs.moveNext()) {
        const QString nro = rs.field(0).value().toString();
        const bool contado = rs.field(1).value().toInt() == 0;
        const Currency total = platform::CCur(rs.field(2).value());
        EXPECT_GT(total, Currency()) << nro.toStdString();
        EXPECT_TRUE(totales.insert(total.toDouble() * 100).second) << total.toString().toStdString();
        EXPECT_EQ(contar("SELECT COUNT(*) FROM Facturas_Articulos WHERE NroInterno = " + nro), 3)
            << nro.toStdString();
        EXPECT_EQ(monto("SELECT SUM(Cantidad) FROM DespachosSalidas WHERE IdFacturaSalida = " + nro),
                  Currency(UnidadesPorComprobante))
            << nro.toStdString();
        EXPECT_EQ(contar("SELECT COUNT(*) FROM CtaCte WHERE IdFactura = " + nro), contado ? 0 : 1)
            << nro.toStdString();
        EXPECT_EQ(contar("SELECT COUNT(*) FROM Caja WHERE IdFactura = " + nro), contado ? 1 : 0)
            << nro.toStdString();
        const QString movimiento = contado ? "SELECT Ingresos FROM Caja WHERE IdFactura = "
                                           : "SELECT Debe FROM CtaCte WHERE IdFactura = ";
        EXPECT_EQ(monto(movimiento + nro), total) << nro.toStdString();
    }
    EXPECT_EQ(totales.size(), size_t(Total));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM DespachosSalidas WHERE IdFacturaSalida NOT IN (SELECT NroInterno "
                     "FROM Facturas)"),
              0);

    // The units sold leave the oldest dispatches first and no dispatch gives more than it holds.
    const int vendidas = Total * UnidadesPorComprobante;
    EXPECT_EQ(monto("SELECT SUM(Cantidad) FROM Facturas_Articulos WHERE IdProducto = 7"), Currency(vendidas));
    EXPECT_EQ(monto("SELECT SUM(Cantidad) FROM DespachosSalidas"), Currency(vendidas));
    for (int d = 1; d <= Despachos; ++d) {
        const int esperadas = std::clamp(vendidas - (d - 1) * UnidadesPorDespacho, 0, UnidadesPorDespacho);
        EXPECT_EQ(
            monto(QStringLiteral("SELECT SUM(Cantidad) FROM DespachosSalidas WHERE IdDespachos = %1").arg(d)),
            Currency(esperadas))
            << d;
    }
}

INSTANTIATE_TEST_SUITE_P(Bases, GrabacionEfectosConcurrente, ::testing::Values(Base::Jet, Base::MySql),
                         consultastest::nombreBase);

}  // namespace
