/*
 * Checks what marking a voucher as delivered writes to the order and invoice tables, and that a
 * failed statement leaves both the voucher and its lines as they were. The fixture inserts one
 * order and one invoice, a test may add a default state or a trigger, and
 * MarcarEntregado::Marcar() then runs. The result is read back as one string by estado() and
 * compared, along with the boxes shown. The suite is instantiated for two databases.
 */
#include "common/ConsultasFixture.h"

#include "mainwindow/MarcarEntregado.h"
#include "platform/db/HeldWork.h"
#include "platform/runtime/Conversions.h"

using namespace consultastest;

namespace {

// Order 1 (type 13) with two lines, invoice 2 (type 11) with one; voucher state 4 exists.
class MarcarEntregadoTest : public ConsultasConFilas {
protected:
    // The order's second line starts partly delivered, 1 of 2.5, so a test can tell a quantity
    // raised to the ordered amount from one left alone.
    void cargar() override {
        ejecutar({"INSERT INTO EstadoDeComprobantes (IdEstado, Nombre) VALUES (4, 'Entregado')",
                  "INSERT INTO Presupuestos (NroInterno, Tipo, IdEstado) VALUES (1, 13, 1)",
                  "INSERT INTO Presupuestos_Articulos (NroInterno, IdProducto, Cantidad, Entregado) VALUES "
                  "(1, 1, 5, 0)",
                  "INSERT INTO Presupuestos_Articulos (NroInterno, IdProducto, Cantidad, Entregado) VALUES "
                  "(1, 2, 2.5, 1)",
                  "INSERT INTO Facturas (NroInterno, Tipo, IdEstado) VALUES (2, 11, 1)",
                  "INSERT INTO Facturas_Articulos (NroInterno, IdProducto, Cantidad, Entregado) VALUES (2, "
                  "1, 3, 0)"});
    }
    // The value is put into the statement as it stands between quotes, so it must not contain a
    // single quote.
    void estadoPorDefecto(const char *valor) {
        ejecutar(QStringLiteral(
                     "INSERT INTO Defaults (Tabla, Campo, Empresa, Sucursal, Valor) VALUES ('COMPROBANTES', "
                     "'Estado a usar al Marcar como Entregado', 1, 1, '%1')")
                     .arg(QString::fromUtf8(valor)));
    }
    // Siguiente|IdEstado of the voucher, then the delivered quantities of its lines.
    QString estado(const char *tabla, int nroInterno) {
        // A null Siguiente reads as empty, so the untouched order is "|1|0|1". Once marked without
        // a default state it is "F|1|5|2,5": the flag, the old state, then both lines at their
        // full quantity, with a decimal comma.
        platform::db::Recordset rs;
        rs.open(QStringLiteral("SELECT Siguiente, IdEstado FROM %1 WHERE NroInterno = %2")
                    .arg(QString::fromUtf8(tabla))
                    .arg(nroInterno),
                *conexion);
        QString texto = rs.field(0).value().toString() + '|' + rs.field(1).value().toString();
        // The same recordset serves both queries, so it is closed before it is opened again.
        rs.close();
        // The order by product fixes which quantity comes first; without it the database could
        // return the lines either way.
        rs.open(QStringLiteral("SELECT Entregado FROM %1_Articulos WHERE NroInterno = %2 ORDER BY IdProducto")
                    .arg(QString::fromUtf8(tabla))
                    .arg(nroInterno),
                *conexion);
        for (; !rs.EOF_(); rs.moveNext()) texto += '|' + platform::CStr(rs.field(0).value());
        return texto;
    }
};

TEST_P(MarcarEntregadoTest, MarksTheVoucherOfItsTypeWithTheDefaultState) {
    struct Caso {
        const char *nombre;
        std::int16_t tipo;
        int nroInterno;
        const char *porDefecto;  // nullptr: no default row
        const char *pedido;
        const char *factura;
        int mensajes;
    };
    // With no default, or a blank one, the voucher is marked but keeps its state. A default that
    // does not exist stops the whole mark and shows one message. An order's lines are raised to
    // their quantity, while an invoice's line stays at 0.
    const Caso casos[] = {
        {"a type it does not handle", 1, 1, "4", "|1|0|1", "|1|0", 0},
        {"an order without a default state", 13, 1, nullptr, "F|1|5|2,5", "|1|0", 0},
        {"an order with a blank default", 13, 1, "  ", "F|1|5|2,5", "|1|0", 0},
        {"an invoice with the default state", 11, 2, "4", "|1|0|1", "F|4|0", 0},
        {"an invoice with a state that does not exist", 11, 2, "8", "|1|0|1", "|1|0", 1},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The cases share one database, so each starts by undoing what the one before it may have
        // written.
        ejecutar({"DELETE FROM Defaults", "UPDATE Presupuestos SET Siguiente = NULL, IdEstado = 1",
                  "UPDATE Presupuestos_Articulos SET Entregado = 0 WHERE IdProducto = 1",
                  "UPDATE Presupuestos_Articulos SET Entregado = 1 WHERE IdProducto = 2",
                  "UPDATE Facturas SET Siguiente = NULL, IdEstado = 1"});
        if (c.porDefecto) estadoPorDefecto(c.porDefecto);
        dialogos.clear();
        MarcarEntregado::Marcar(c.tipo, c.nroInterno);
        EXPECT_EQ(estado("Presupuestos", 1), c.pedido);
        EXPECT_EQ(estado("Facturas", 2), c.factura);
        EXPECT_EQ(dialogos.shown().size(), std::size_t(c.mensajes));
    }
    // The boxes are cleared at the start of each case, so only the last case's message is left
    // here. A case added after it would change this result.
    EXPECT_EQ(dialogos.texts(),
              QStringList{"El Estado por defecto definido en 'Administrar Valores por Defecto' no "
                          "existe en la base de datos"});
}

TEST_P(MarcarEntregadoTest, AFailingUpdateLeavesNothingOfTheMark) {
    // Each database needs its own trigger syntax. Both triggers refuse only an update that sets
    // state 4, which is why the default state below must be 4.
    if (GetParam() == Base::MySql)
        ejecutar(
            "CREATE TRIGGER no_estado BEFORE UPDATE ON Presupuestos FOR EACH ROW BEGIN IF NEW.IdEstado = 4 "
            "THEN "
            "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'bloqueado'; END IF; END");
    else
        ejecutar(
            "CREATE TRIGGER no_estado BEFORE UPDATE ON Presupuestos WHEN NEW.IdEstado = 4 BEGIN SELECT "
            "RAISE(ABORT, 'bloqueado'); END");
    estadoPorDefecto("4");
    // Told once the transaction has ended: no box stands while it holds the order's rows.
    bool conTrabajo = true;
    // The flag starts as true and is overwritten when a box is shown, so the final check also
    // fails if no box appears.
    dialogos.onShown([&](const auto &) { conTrabajo = platform::db::HeldWork::any(); });
    // Type 10 is written to the same table as type 13: the row is reached by its internal number,
    // although it was inserted with type 13.
    MarcarEntregado::Marcar(10, 1);
    // The callback holds a reference to a local variable, so it is removed before that variable
    // goes out of scope.
    dialogos.onShown({});
    EXPECT_EQ(estado("Presupuestos", 1), "|1|0|1");
    ASSERT_EQ(dialogos.shown().size(), 1u);
    EXPECT_TRUE(dialogos.texts()[0].contains("bloqueado"));
    EXPECT_FALSE(conTrabajo);
    EXPECT_FALSE(conexion->inTransaction());
}

// A refusal that makes the database end the transaction itself (as a deadlock does on a server)
// stops the mark there: the statements after it would be written on their own.
TEST_P(MarcarEntregadoTest, AFailureThatEndsTheTransactionLeavesNothingOfTheMark) {
    if (GetParam() == Base::MySql) GTEST_SKIP() << "a trigger cannot end a server's transaction";
    // In SQLite, RAISE(ROLLBACK) ends the whole transaction, while the ABORT used in the test
    // above undoes only the failing statement. The trigger is on the lines table, so the refusal
    // comes when the quantities are written.
    ejecutar(
        "CREATE TRIGGER sin_transaccion BEFORE UPDATE ON Presupuestos_Articulos BEGIN SELECT "
        "RAISE(ROLLBACK, 'bloqueado'); END");
    MarcarEntregado::Marcar(10, 1);
    EXPECT_EQ(estado("Presupuestos", 1), "|1|0|1");
    // The refusal is told, not the undo that found the transaction ended.
    ASSERT_EQ(dialogos.texts().size(), 1);
    EXPECT_TRUE(dialogos.texts()[0].contains("bloqueado")) << dialogos.texts()[0].toStdString();
    EXPECT_FALSE(dialogos.texts()[0].contains(QStringLiteral("transacción")))
        << dialogos.texts()[0].toStdString();
    // Nothing may stay open on the shared connection, whichever side ended the transaction.
    EXPECT_FALSE(conexion->inTransaction());
}

INSTANTIATE_TEST_SUITE_P(Bases, MarcarEntregadoTest, ::testing::Values(Base::Jet, Base::MySql), nombreBase);

}  // namespace
