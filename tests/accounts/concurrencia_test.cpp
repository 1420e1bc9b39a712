#include "CopiasConcurrentes.h"
#include "CuentasFixture.h"

#include "accounts/clsCaja.h"
#include "accounts/clsCheques.h"
#include "accounts/clsCobroPago.h"
#include "accounts/clsCtaCte.h"

#include <functional>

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
}

// One copy of the program writing credit and cash sales: started by the test below as a copy of
// this binary, never on its own. Every voucher is one transaction, as the voucher writer makes it.
TEST(CuentasConcurrentes, DISABLED_Escritor) {
    CopiaDePrueba copia(VariableConexion);
    ASSERT_TRUE(copia.conexion);
    clsCtaCte ctaCte;
    clsCaja caja;
    testsupport::esperarSalidaComun();
    escribirEnTransacciones(copia.proceso, ComprobantesPorProceso, [&](std::int32_t id, int i) {
        std::int32_t empresa = -1, sucursal = -1;
        QString anulada, concepto = QStringLiteral("F/V A 0001-%1").arg(id);
        return ctaCte.AgregarMovimiento(copia.proceso, "DC", "10/03/2024", "10/04/2024", "10/04/2024", 1, id,
                                        0, 0, 0, Currency(i + 1), Currency(), QString(), *copia.conexion,
                                        Currency(), empresa, sucursal, anulada, "N") &&
               caja.EliminarMovimientoXIdFactura(id) &&
               caja.NuevoMovimiento("10/03/2024", 1, concepto, Currency(i + 1), Currency(), "A", 1, 0,
                                    *copia.conexion, Currency(1), id, -1, 0, copia.proceso, false) > 0;
    });
}

// One copy of the program writing receipts: each one an imputation and a cash means, in one
// transaction as the receipt window writes them. Started by the test below, never on its own.
TEST(CuentasConcurrentes, DISABLED_EscritorDeRecibos) {
    CopiaDePrueba copia(VariableConexion);
    ASSERT_TRUE(copia.conexion);
    clsCobroPago cobroPago;
    testsupport::esperarSalidaComun();
    escribirEnTransacciones(copia.proceso, RecibosPorProceso, [&](std::int32_t id, int i) {
        std::int32_t caja = -1;
        return cobroPago.NuevaImputacion(QDateTime(QDate(2024, 3, 10), QTime(0, 0)), id, copia.proceso, "CO",
                                         Currency(i + 1), *copia.conexion, id, 1, "", "") > 0 &&
               cobroPago.NuevoMedio(id, 0, Currency(i + 1), "10/03/2024", 8, id, caja, "LOPEZ HNOS",
                                    *copia.conexion, 1, 1);
    });
}

// One copy of the program issuing own cheques, each call on its own as the bank window makes it:
// every call must give a number, none taken by another copy. Started by the test below.
TEST(CuentasConcurrentes, DISABLED_EmisorDeCheques) {
    CopiaDePrueba copia(VariableConexion);
    ASSERT_TRUE(copia.conexion);
    clsCheques cheques;
    testsupport::esperarSalidaComun();
    for (int i = 0; i < ChequesPorProceso; ++i) {
        const std::int32_t id = factura(copia.proceso, i);
        EXPECT_GT(cheques.CrearChequePropio(QString::number(id), QDateTime(QDate(2024, 3, 10), QTime(0, 0)),
                                            11, Currency(i + 1), id, 2, 6, copia.proceso),
                  0)
            << id << ": " << platform::ErrorState::description().toStdString();
    }
}

class CuentasConcurrentes : public CopiasSobreLaBase<CuentasTest> {
protected:
    void correr(const char *prueba) { correrCopias(prueba, Procesos, VariableConexion); }
    // Every voucher (or receipt) of every copy, once, under keys of its own.
    void comprobar(const char *tabla, const char *clave, const char *importe,
                   int porProceso = ComprobantesPorProceso, const char *referencia = "IdFactura") {
        comprobarFilas(QStringLiteral("SELECT %1, %4, %2 FROM %3").arg(clave, importe, tabla, referencia),
                       Procesos * porProceso, tabla);
    }
};

TEST_P(CuentasConcurrentes, EightCopiesPostingTheirVouchersLoseNothingAndShareNoKey) {
    correr("CuentasConcurrentes.DISABLED_Escritor");
    comprobar("CtaCte", "IdCtaCte", "Debe");
    comprobar("Caja", "CodCaja", "Ingresos");
}

TEST_P(CuentasConcurrentes, EightCopiesWritingReceiptsLoseNothingAndShareNoKey) {
    correr("CuentasConcurrentes.DISABLED_EscritorDeRecibos");
    comprobar("CobrosPagos_Detalles", "IdDetalle", "Importe", RecibosPorProceso);
    comprobar("CtaCte", "IdCtaCte", "Haber", RecibosPorProceso);
    comprobar("Caja", "CodCaja", "Ingresos", RecibosPorProceso, "IdCobroPago");
    comprobar("CobrosPagos_Medios", "IdMedio", "Importe", RecibosPorProceso, "IdCobroPago");
}

// Every call of every copy saved its cheque under a number of its own: 1 to 200, none twice.
TEST_P(CuentasConcurrentes, EightCopiesIssuingOwnChequesAllSaveUnderNumbersOfTheirOwn) {
    correr("CuentasConcurrentes.DISABLED_EmisorDeCheques");
    comprobar("RegistroCheques", "ChNroInterno", "Importe", ChequesPorProceso, "EnBanco");
    EXPECT_EQ(contar("SELECT MIN(ChNroInterno) FROM RegistroCheques"), 1);
    EXPECT_EQ(contar("SELECT MAX(ChNroInterno) FROM RegistroCheques"), Procesos * ChequesPorProceso);
}

INSTANTIATE_TEST_SUITE_P(Bases, CuentasConcurrentes, ::testing::Values(Base::Jet, Base::MySql), nombreBase);

}  // namespace
