/*
 * Adds to the account fixture what a receipt needs: means of payment, cash and bank accounts, and
 * a customer with three open invoices. A test calls escribirRecibo to build a full receipt, partly
 * through clsCobroPago and clsBanco and partly with direct inserts, and uses the returned ids to
 * find the movements it caused. The allocations and the means of payment both add up to 500, and
 * the numbers in the registers must match the ones given to the means.
 */
#pragma once

#include "CuentasFixture.h"

#include "accounts/clsBanco.h"
#include "accounts/clsCobroPago.h"
#include "support/FalloInyectado.h"
#include "support/FamilyDatabase.h"
#include "vouchers/EstadoBase.h"

namespace cuentastest {

using platform::Currency;

// The means of payment, cash and bank accounts, and customer 5 owing invoices 120, 122 and 123
// (1000, 1000 and 300) on its current account.
class RecibosTest : public CuentasTest {
protected:
    void SetUp() override {
        CuentasTest::SetUp();
        // The parent SetUp may have been skipped too, and its return does not stop this function.
        if (IsSkipped()) return;
        // The codes matter: escribirRecibo pays with 0, 2, 3 and 5, and its deposit uses bank
        // account 1.
        ejecutar({
            "INSERT INTO Medios_Pago (IdMedioPago, Nombre) VALUES (0, 'Efectivo')",
            "INSERT INTO Medios_Pago (IdMedioPago, Nombre) VALUES (1, 'Dolares')",
            "INSERT INTO Medios_Pago (IdMedioPago, Nombre) VALUES (2, 'Cheque')",
            "INSERT INTO Medios_Pago (IdMedioPago, Nombre) VALUES (3, 'Tarjeta de Credito')",
            "INSERT INTO Medios_Pago (IdMedioPago, Nombre) VALUES (4, 'Tickets')",
            "INSERT INTO Medios_Pago (IdMedioPago, Nombre) VALUES (5, 'Deposito Bancario')",
            "INSERT INTO CajaCuentas (IdCuenta, Descripcion) VALUES (1, 'Cobranzas')",
            "INSERT INTO CajaCuentas (IdCuenta, Descripcion) VALUES (2, 'Pagos a proveedores')",
            "INSERT INTO MovimientosBancoCuentas (IdCuenta, Descripcion) VALUES (1, 'Banco Nacion cta cte')",
            "INSERT INTO Facturas (NroInterno, Empresa, Sucursal, Tipo, IdCliente, IdVendedor) VALUES (122, "
            "1, 1, "
            "1, 5, 3)",
            "INSERT INTO Facturas (NroInterno, Empresa, Sucursal, Tipo, IdCliente, IdVendedor) VALUES (123, "
            "1, 1, "
            "1, 5, 3)",
        });
        // The invoice number doubles as the key of its current account row, so invoice 122 is row
        // 122. The full amount stands in Debe with nothing in Haber, which leaves each invoice
        // wholly owed.
        for (const auto &[factura, importe] : {std::pair{120, 1000}, {122, 1000}, {123, 300}})
            ejecutar(QStringLiteral(
                         "INSERT INTO CtaCte (IdCtaCte, IdCliente, Operacion, Fecha, Empresa, Sucursal, "
                         "Cuota, IdFactura, IdFactura2, IdCobroPago, IdCobroPago2, Debe, Haber, Anulado) "
                         "VALUES (%1, 5, 'DC', '2024-03-01', 1, 1, 1, %1, 0, 0, 0, %2, 0, 'N')")
                         .arg(factura)
                         .arg(importe));
    }

    // The ids a test needs to follow a receipt into the bank and the cash register. The cheque has
    // no field because it makes no cash movement.
    struct Recibo {
        std::int32_t id;
        std::int32_t movimientoBanco = 0;
        std::int32_t cajaEfectivo = 0;
        std::int32_t cajaTarjeta = 0;
    };

    // Receipt `id` of customer 5 for 500: 300 to the first invoice and 200 to the second, paid
    // with 100 in cash, a cheque of 150, a card slip of 50 and a bank deposit of 200. The header
    // and the registers are written by the receipt window; here by hand.
    Recibo escribirRecibo(std::int32_t id, std::int32_t primeraFactura, std::int32_t segundaFactura) {
        Recibo r{id};
        ejecutar(
            QStringLiteral("INSERT INTO CobrosPagos (IdCobroPago, Empresa, Sucursal, Tipo, Letra, Boca, "
                           "Recibo, IdCliente, Anulado, Obs) VALUES (%1, 1, 1, 8, 'X', 2, %1, 5, 'N', 'Pago "
                           "parcial')")
                .arg(id));
        const QDateTime dia(QDate(2024, 3, 10), QTime(0, 0));
        // The two allocations, 300 and 200, equal the 500 of the four means below (100 + 150 + 50
        // + 200); changing one side means changing the other.
        EXPECT_GT(
            cobroPago.NuevaImputacion(dia, id, 5, "CO", Currency(300), *conexion, primeraFactura, 1, "", ""),
            0);
        EXPECT_GT(
            cobroPago.NuevaImputacion(dia, id, 5, "CO", Currency(200), *conexion, segundaFactura, 1, "", ""),
            0);
        // Numbers each means as id * 10 + orden, so receipt 200 uses 2001 to 2004 and receipts
        // with different ids do not collide. caja starts at -1 and comes back so when NuevoMedio
        // records no cash movement.
        const auto medio = [&](int orden, std::int16_t codigo, int importe) {
            std::int32_t caja = -1;
            EXPECT_TRUE(cobroPago.NuevoMedio(id * 10 + orden, codigo, Currency(importe), "10/03/2024", 8, id,
                                             caja, "LOPEZ HNOS", *conexion, 1, 1))
                << codigo;
            return caja;
        };
        r.cajaEfectivo = medio(1, 0, 100);
        EXPECT_EQ(medio(2, 2, 150), -1);  // a cheque passes no cash
        r.cajaTarjeta = medio(3, 3, 50);
        medio(4, 5, 200);
        // Has to come before the RegistroDepositos insert, which stores the id of this bank
        // movement.
        r.movimientoBanco = clsBanco().NuevoMovimiento("10/03/2024", -1, "011", 1, 1, "Deposito del recibo",
                                                       "11/03/2024", Currency(200), Currency(), 0, "DEP", "");
        EXPECT_GT(r.movimientoBanco, 0);
        // IdMedio repeats the number the cheque received above, id * 10 + 2 (2002 for receipt
        // 200). If the order of the means changes, this must change with it.
        ejecutar(QStringLiteral("INSERT INTO RegistroCheques (ChNroInterno, IdCobroPago, IdMedio, ChEstado, "
                                "ChPropio, Importe) VALUES (%1, %1, %2, 0, 'N', 150)")
                     .arg(id)
                     .arg(id * 10 + 2));
        ejecutar(QStringLiteral("INSERT INTO RegistroTarjetasCredito (IdCobroPago, Importe) VALUES (%1, 50)")
                     .arg(id));
        ejecutar(
            QStringLiteral("INSERT INTO RegistroDepositos (IdCobroPago, IdMovBanco, Importe) VALUES (%1, %2, "
                           "200)")
                .arg(id)
                .arg(r.movimientoBanco));
        return r;
    }

    // The local copy of the payments database, a Jet file in either mode, open as the session's.
    platform::db::Connection &abrirCopiaLocal() {
        // The session owns the connection; the reference returned is good only while
        // sesion.ConexionCobrosPagos still holds it.
        sesion.ConexionCobrosPagos = testsupport::createFamilyDatabase(dir.file("COBROSPAGOS.MDB"), false);
        return *sesion.ConexionCobrosPagos;
    }

    clsCobroPago cobroPago;
};

}  // namespace cuentastest
