#include "CuentasFixture.h"

#include "accounts/clsCaja.h"
#include "accounts/clsCheques.h"
#include "accounts/clsCobroPago.h"
#include "accounts/clsCtaCte.h"

#include "common/SesionDeCopia.h"
#include "support/CopiasSimultaneas.h"

#include <functional>
#include <set>

using namespace cuentastest;
using platform::Currency;

namespace {

constexpr int Procesos = 8;
constexpr int ComprobantesPorProceso = 60;
constexpr int RecibosPorProceso = 30;
constexpr int ChequesPorProceso = 25;
const char *const VariableConexion = "TRAMVALE_CUENTAS_CONEXION";

std::int32_t factura(int proceso, int i) {
    return proceso * 1000 + i;
}

// Writes `cantidad` documents of this copy, each in its own transaction as the program does; a
// failed one is rolled back and reported with the failure kept.
void escribirEnTransacciones(int proceso, int cantidad,
                             const std::function<bool(std::int32_t id, int i)> &escribir) {
    int fallidos = 0;
    for (int i = 0; i < cantidad; ++i) {
        const std::int32_t id = factura(proceso, i);
        ObjetoDB().BeginTrans();
        if (escribir(id, i)) {
            ObjetoDB().CommitTrans();
        } else {
            ++fallidos;
            ADD_FAILURE() << id << ": " << platform::ErrorState::description().toStdString();
            ObjetoDB().RollbackTrans();
        }
    }
    EXPECT_EQ(fallidos, 0);
    mMainTramvale::ReiniciarSesion();
}

// One copy of the program writing credit and cash sales: started by the test below as a copy of
// this binary, never on its own. Every voucher is one transaction, as the voucher writer makes it.
TEST(CuentasConcurrentes, DISABLED_Escritor) {
    platform::ScriptedDialogService dialogos;  // a question would throw: none may come
    auto conexion = consultastest::abrirSesionDeCopiaDelEntorno(VariableConexion);
    ASSERT_TRUE(conexion);
    const int proceso = testsupport::numeroDeCopia();
    clsCtaCte ctaCte;
    clsCaja caja;
    testsupport::esperarSalidaComun();
    escribirEnTransacciones(proceso, ComprobantesPorProceso, [&](std::int32_t id, int i) {
        std::int32_t empresa = -1, sucursal = -1;
        QString anulada, concepto = QStringLiteral("F/V A 0001-%1").arg(id);
        return ctaCte.AgregarMovimiento(proceso, "DC", "10/03/2024", "10/04/2024", "10/04/2024", 1, id, 0, 0,
                                        0, Currency(i + 1), Currency(), QString(), *conexion, Currency(),
                                        empresa, sucursal, anulada, "N") &&
               caja.EliminarMovimientoXIdFactura(id) &&
               caja.NuevoMovimiento("10/03/2024", 1, concepto, Currency(i + 1), Currency(), "A", 1, 0,
                                    *conexion, Currency(1), id, -1, 0, proceso, false) > 0;
    });
}

// One copy of the program writing receipts: each one an imputation and a cash means, in one
// transaction as the receipt window writes them. Started by the test below, never on its own.
TEST(CuentasConcurrentes, DISABLED_EscritorDeRecibos) {
    platform::ScriptedDialogService dialogos;  // a question would throw: none may come
    auto conexion = consultastest::abrirSesionDeCopiaDelEntorno(VariableConexion);
    ASSERT_TRUE(conexion);
    const int proceso = testsupport::numeroDeCopia();
    clsCobroPago cobroPago;
    testsupport::esperarSalidaComun();
    escribirEnTransacciones(proceso, RecibosPorProceso, [&](std::int32_t id, int i) {
        std::int32_t caja = -1;
        return cobroPago.NuevaImputacion(QDateTime(QDate(2024, 3, 10), QTime(0, 0)), id, proceso, "CO",
                                         Currency(i + 1), *conexion, id, 1, "", "") > 0 &&
               cobroPago.NuevoMedio(id, 0, Currency(i + 1), "10/03/2024", 8, id, caja, "LOPEZ HNOS",
                                    *conexion, 1, 1);
    });
}

// One copy of the program issuing own cheques, each call on its own as the bank window makes it:
// every call must give a number, none taken by another copy. Started by the test below.
TEST(CuentasConcurrentes, DISABLED_EmisorDeCheques) {
    platform::ScriptedDialogService dialogos;  // a question would throw: none may come
    auto conexion = consultastest::abrirSesionDeCopiaDelEntorno(VariableConexion);
    ASSERT_TRUE(conexion);
    const int proceso = testsupport::numeroDeCopia();
    clsCheques cheques;
    testsupport::esperarSalidaComun();
    for (int i = 0; i < ChequesPorProceso; ++i) {
        const std::int32_t id = factura(proceso, i);
        EXPECT_GT(cheques.CrearChequePropio(QString::number(id), QDateTime(QDate(2024, 3, 10), QTime(0, 0)),
                                            11, Currency(i + 1), id, 2, 6, proceso),
                  0)
            << id << ": " << platform::ErrorState::description().toStdString();
    }
    EXPECT_TRUE(dialogos.shown().empty());
    mMainTramvale::ReiniciarSesion();
}

class CuentasConcurrentes : public CuentasTest {
protected:
    QString textoConexion() {
        return consultastest::textoConexionDeLaPrueba(GetParam(), baseMySql.get(), dir);
    }
    // Every voucher (or receipt) of every copy, once, under keys of its own.
    void comprobar(const char *tabla, const char *clave, const char *importe,
                   int porProceso = ComprobantesPorProceso, const char *referencia = "IdFactura") {
        platform::db::Recordset rs;
        rs.open(QStringLiteral("SELECT %1, %4, %2 FROM %3").arg(clave, importe, tabla, referencia),
                *conexion);
        std::set<long long> claves, facturas;
        for (; !rs.EOF_(); rs.moveNext()) {
            claves.insert(rs.field(0).value().toLongLong());
            const std::int32_t id = rs.field(1).value().toInt();
            facturas.insert(id);
            EXPECT_EQ(platform::CCur(rs.field(2).value()), Currency(id % 1000 + 1)) << tabla << " " << id;
        }
        EXPECT_EQ(rs.recordCount(), Procesos * porProceso) << tabla;
        EXPECT_EQ(claves.size(), size_t(Procesos * porProceso)) << tabla;
        EXPECT_EQ(facturas.size(), size_t(Procesos * porProceso)) << tabla;
    }
};

TEST_P(CuentasConcurrentes, EightCopiesPostingTheirVouchersLoseNothingAndShareNoKey) {
    const std::vector<int> salidas =
        testsupport::correrCopiasAlMismoTiempo(QStringLiteral("CuentasConcurrentes.DISABLED_Escritor"),
                                               Procesos, {{VariableConexion, textoConexion()}});
    EXPECT_EQ(salidas, std::vector<int>(Procesos, 0));
    comprobar("CtaCte", "IdCtaCte", "Debe");
    comprobar("Caja", "CodCaja", "Ingresos");
}

TEST_P(CuentasConcurrentes, EightCopiesWritingReceiptsLoseNothingAndShareNoKey) {
    const std::vector<int> salidas = testsupport::correrCopiasAlMismoTiempo(
        QStringLiteral("CuentasConcurrentes.DISABLED_EscritorDeRecibos"), Procesos,
        {{VariableConexion, textoConexion()}});
    EXPECT_EQ(salidas, std::vector<int>(Procesos, 0));
    comprobar("CobrosPagos_Detalles", "IdDetalle", "Importe", RecibosPorProceso);
    comprobar("CtaCte", "IdCtaCte", "Haber", RecibosPorProceso);
    comprobar("Caja", "CodCaja", "Ingresos", RecibosPorProceso, "IdCobroPago");
    comprobar("CobrosPagos_Medios", "IdMedio", "Importe", RecibosPorProceso, "IdCobroPago");
}

// Every call of every copy saved its cheque under a number of its own: 1 to 200, none twice.
TEST_P(CuentasConcurrentes, EightCopiesIssuingOwnChequesAllSaveUnderNumbersOfTheirOwn) {
    const std::vector<int> salidas =
        testsupport::correrCopiasAlMismoTiempo(QStringLiteral("CuentasConcurrentes.DISABLED_EmisorDeCheques"),
                                               Procesos, {{VariableConexion, textoConexion()}});
    EXPECT_EQ(salidas, std::vector<int>(Procesos, 0));
    comprobar("RegistroCheques", "ChNroInterno", "Importe", ChequesPorProceso, "EnBanco");
    EXPECT_EQ(contar("SELECT MIN(ChNroInterno) FROM RegistroCheques"), 1);
    EXPECT_EQ(contar("SELECT MAX(ChNroInterno) FROM RegistroCheques"), Procesos * ChequesPorProceso);
}

INSTANTIATE_TEST_SUITE_P(Bases, CuentasConcurrentes, ::testing::Values(Base::Jet, Base::MySql), nombreBase);

}  // namespace
