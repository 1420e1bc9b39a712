// A run reads what it does not write (options, price list, customer and seller, exchange rate,
// perception parameters) once per distinct key, not once per voucher, and writes the same rows as
// when every voucher reads them anew.
#include "CorridaFixture.h"
#include "common/LecturasFijasCorrida.h"
#include "support/SqlCapture.h"
#include "support/ValoresDosFilas.h"
#include "vouchers/clsComprobantes.h"

namespace {

using corridatest::CorridaTest;

constexpr int Pedidos = 6;

// The look-ups of each voucher's save that the run keeps.
const char *const Constantes[] = {
    "FROM Listas_Precios l",   "FROM Opciones",           "FROM Empresas WHERE CodEmpresa",
    "FROM Clientes o",         "FROM Vendedores o",       "FROM CotizacionMoneda",
    "FROM ClientesProvIIBB l", "FROM TablaRetencionIIBB", "FROM RetencionesIIBB WHERE IdRetencion",
};

class LecturasFijasTest : public CorridaTest {
public:
    void TearDown() override {
        CorridaGeneracion::EstablecerAlCrearComprobante(nullptr);
        CorridaTest::TearDown();
    }
    // Orders of customers 1 and 2 in turn; the run over them, whose vouchers it returns.
    std::vector<std::int32_t> correrPedidos(int primerNroInterno, int primerNumero) {
        corridatest::cargarPedidos(*conexion, Pedidos, primerNroInterno, primerNumero);
        for (int p = 1; p < Pedidos; p += 2)
            conexion->execute(QStringLiteral("UPDATE Presupuestos SET IdCliente = 2 WHERE NroInterno = %1")
                                  .arg(primerNroInterno + p));
        testsupport::lotePorNumeros(v, primerNumero, Pedidos);
        dialogos.answer(platform::MsgAnswer::No);  // no printing
        correr();
        std::vector<std::int32_t> generados = CorridaGeneracion::NroInternosGenerados();
        generados.erase(generados.begin());
        return generados;
    }
    // What the run wrote for its vouchers, without their own numbers.
    QStringList escrito(const std::vector<std::int32_t> &comprobantes) {
        QStringList filas;
        for (const std::int32_t nro : comprobantes) {
            const QString n = QString::number(nro);
            filas << corridatest::filasTexto(
                         *conexion,
                         "SELECT Tipo, Letra, IdCliente, IdVendedor, IdLista, IVA_Tipo, "
                         "VendedorComision, Moneda, MonedaCotizacion, PercepcionIIBB, "
                         "MontoComprobante, ImpNeto, ImpIVA, ImpExento, ImpTributos FROM Facturas "
                         "WHERE NroInterno = " +
                             n)
                  << corridatest::filasTexto(
                         *conexion,
                         "SELECT IdProducto, Cantidad, PRECIO, Importe, Alic_IVA, GNE FROM "
                         "Facturas_Articulos WHERE NroInterno = " +
                             n + " ORDER BY IdProducto, Cantidad")
                  << corridatest::filasTexto(*conexion,
                                             "SELECT IdProvincia, Tipo, IIBB FROM PercepcionesProvincias "
                                             "WHERE IdComprobante = " +
                                                 n + " ORDER BY IdProvincia")
                  << corridatest::filasTexto(*conexion,
                                             "SELECT Ingresos, Egresos, Moneda, CotizacionMoneda FROM Caja "
                                             "WHERE IdFactura = " +
                                                 n + " ORDER BY CodCaja");
        }
        return filas;
    }
};

TEST_P(LecturasFijasTest, EachConstantIsReadOncePerKeyAndTheRowsAreTheSameAsReadPerVoucher) {
    testsupport::SqlCapture captura(*conexion);
    const std::vector<std::int32_t> unaVez = correrPedidos(620001, 6201);
    ASSERT_EQ(unaVez.size(), std::size_t(Pedidos)) << mostrados().join('\n').toStdString();
    for (const char *constante : Constantes) {
        QStringList leidas = captura.containing(QString::fromLatin1(constante));
        EXPECT_FALSE(leidas.isEmpty()) << constante;
        const auto veces = leidas.size();
        EXPECT_EQ(leidas.removeDuplicates(), 0) << constante << ": " << veces;
    }
    // One per customer.
    EXPECT_EQ(captura.containing(QStringLiteral("FROM Clientes o")).size(), 2);
    EXPECT_EQ(captura.containing(QStringLiteral("FROM ClientesProvIIBB l")).size(), 2);

    // The same orders again, every voucher reading everything anew as outside a run.
    CorridaGeneracion::EstablecerAlCrearComprobante([](clsComprobantes &c) {
        c.Pasos.AlComenzar = [antes = c.Pasos.AlComenzar](ContextoGrabacion &ctx) {
            LecturasFijasCorrida::olvidar();
            if (antes) antes(ctx);
        };
    });
    captura.clear();
    const std::vector<std::int32_t> cadaVez = correrPedidos(630001, 6301);
    ASSERT_EQ(cadaVez.size(), std::size_t(Pedidos)) << mostrados().join('\n').toStdString();
    EXPECT_EQ(captura.containing(QStringLiteral("FROM Clientes o")).size(), Pedidos);
    EXPECT_EQ(escrito(unaVez), escrito(cadaVez));
}

INSTANTIATE_TEST_SUITE_P(Bases, LecturasFijasTest,
                         ::testing::Values(consultastest::Base::Jet, consultastest::Base::MySql),
                         consultastest::nombreBase);

}  // namespace
