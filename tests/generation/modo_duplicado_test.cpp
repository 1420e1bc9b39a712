// The duplicate mode over vouchers already written, on SQLite and on the MySQL test server: each
// becomes one line of a fixed product priced at its origin's subtotal 2, whole or not at all.
#include "CorridaFixture.h"
#include "data/TransaccionAnidada.h"
#include "generation/ModoDuplicado.h"
#include "support/FalloInyectado.h"

namespace {

using corridatest::CorridaTest;

// The origin invoice 9201 (letter B, $ 121 with 21 % VAT inside, 10 % header discount: subtotal 2
// of $ 90) names 9202 in its link; 9202 is the run's cash invoice with two lines, its cash row and
// its current-account movement.
class Duplicado : public CorridaTest {
public:
    // The rows are loaded here as well as by the looping tests, so a test starts from a known
    // state even if it never calls filas().
    void SetUp() override {
        CorridaTest::SetUp();
        if (IsSkipped()) return;
        filas();
    }
    // The rows as above, afresh, and the entry and dialogs of a new case.
    void filas() {
        // The keys are fixed, so the earlier rows have to go before they are inserted again; that
        // is what lets a test call this once per case. Both invoices are restored, the origin
        // included, since a case may have broken its link.
        ejecutar("DELETE FROM Facturas WHERE NroInterno IN (9201, 9202)");
        ejecutar("DELETE FROM Facturas_Articulos WHERE NroInterno IN (9201, 9202)");
        ejecutar("DELETE FROM Caja WHERE CodCaja = 9901");
        ejecutar("DELETE FROM CtaCte WHERE IdCtaCte = 9901");
        dialogos.clear();
        // Resets the options too, so a wrong type or product code set by one case does not reach
        // the next. A case must therefore change entrada after calling filas(), not before.
        entrada = ModoDuplicado::Entrada{};
        ejecutar(
            "INSERT INTO Facturas (NroInterno, Empresa, Sucursal, Tipo, Letra, Boca, Numero, IdCliente, "
            "DescuentoPorc, RecargoPorc, Siguiente, Moneda, condicion) VALUES (9201, 1, 2, 1, 'B', 1, "
            "9201, 1, 10, 0, 'F9202', 1, 0)");
        ejecutar(
            "INSERT INTO Facturas_Articulos (NroInterno, IdProducto, IdCombinacion, Detalle, Cantidad, "
            "Precio, Importe, Alic_IVA) VALUES (9201, 1, 0, 'Origen', 1, 121, 121, 21)");
        // The discounts of 5 and 12 are there to be seen going to zero, and the total of 240, the
        // sum of the two lines, to be seen replaced. The cash and current-account rows below carry
        // the same 240, so a row left behind shows at once.
        ejecutar(
            "INSERT INTO Facturas (NroInterno, Empresa, Sucursal, Tipo, Letra, Boca, Numero, IdCliente, "
            "DescuentoPorc, DescuentoMonto, RecargoPorc, Anterior, Moneda, condicion, MontoComprobante) "
            "VALUES (9202, 1, 2, 1, 'B', 1, 9202, 1, 5, 12, 0, 'F9201', 1, 0, 240)");
        for (const char *linea :
             {"(9202, 1, 0, 'Uno', 1, 121, 121, 0)", "(9202, 2, 0, 'Dos', 1, 119, 119, 0)"})
            ejecutar(QStringLiteral("INSERT INTO Facturas_Articulos (NroInterno, IdProducto, IdCombinacion, "
                                    "Detalle, Cantidad, Precio, Importe, Alic_IVA) VALUES ") +
                     linea);
        ejecutar(
            "INSERT INTO Caja (CodCaja, Empresa, Sucursal, Ingresos, Egresos, IdFactura, Moneda) VALUES "
            "(9901, 1, 2, 240, 0, 9202, 1)");
        ejecutar(
            "INSERT INTO CtaCte (IdCtaCte, IdCliente, Operacion, Empresa, Sucursal, IdFactura, Debe, Haber, "
            "Cuota, Moneda) VALUES (9901, 1, 'DC', 1, 2, 9202, 240, 0, 1, 1)");
        // Type 1 goes with the prefix F, which matches the links stored in both invoices. Product
        // 3 is in neither invoice, so finding it in 9202 proves that the line was replaced.
        entrada.tipoOrigen = 1;
        entrada.codigoProducto = consultar("SELECT Numero FROM Productos WHERE IdProducto = 3").toString();
        nombre = consultar("SELECT Nombre FROM Productos WHERE IdProducto = 3").toString();
    }
    QStringList base(const QString &sql) { return corridatest::filasTexto(*conexion, sql); }
    // Ordered by ID, so the lines come in the order of insertion and two calls can be compared as
    // whole lists.
    QStringList lineas() {
        return base(
            "SELECT IdProducto, Detalle, Alic_IVA, Cantidad, Precio, Importe FROM Facturas_Articulos "
            "WHERE NroInterno = 9202 ORDER BY ID");
    }
    ModoDuplicado::Entrada entrada;
    QString nombre;
};

// Each case rebuilds the rows, duplicates 9202 and expects a single line with rate 0, quantity 1
// and the same amount in price, importe, header total, cash and current account.
TEST_P(Duplicado, TheVoucherBecomesOneLineOfItsOriginsSubtotal2AndItsMoneyRowsFollow) {
    struct Caso {
        bool aplica;
        const char *porcentaje;
        const char *monto;
    };
    // The base is 121 / 1,21 = 100, less 10 % = 90. The percentage counts when aplicaPorcentaje is
    // set: 50,00 gives 45 there and is ignored in the first case. A rate of 0,00 leaves the 90
    // whole instead of giving zero. For 33,33 the product is 29,997, rounded to 30.
    const Caso casos[] = {{false, "50,00", "90"},
                          {true, "50,00", "45"},
                          {true, "0,00", "90"},
                          {true, "", "90"},
                          {true, "33,33", "30"}};
    for (const Caso &caso : casos) {
        SCOPED_TRACE(std::string(caso.porcentaje) + (caso.aplica ? " aplica" : ""));
        filas();
        entrada.aplicaPorcentaje = caso.aplica;
        entrada.porcentaje = caso.porcentaje;
        // The list has the shape of the run's own list of generated numbers, whose first entry is
        // not a voucher; the -1 fills that place.
        ModoDuplicado::Duplicar({-1, 9202}, entrada);
        EXPECT_TRUE(mostrados().isEmpty()) << mostrados().join('\n').toStdString();
        const QString m = caso.monto;
        EXPECT_EQ(lineas(), QStringList{"3|" + nombre + "|0|1|" + m + "|" + m});
        EXPECT_EQ(
            base("SELECT DescuentoPorc, DescuentoMonto, RecargoPorc, MontoComprobante FROM Facturas WHERE "
                 "NroInterno = 9202"),
            QStringList{"0|0|0|" + m});
        EXPECT_EQ(base("SELECT Ingresos FROM Caja WHERE IdFactura = 9202"), QStringList{m});
        EXPECT_EQ(base("SELECT Debe FROM CtaCte WHERE IdFactura = 9202"), QStringList{m});
        // The origin stays as it was.
        EXPECT_EQ(base("SELECT Importe FROM Facturas_Articulos WHERE NroInterno = 9201"), QStringList{"121"});
    }
}

// Each case spoils one thing that the duplicate needs, then expects one warning and invoice 9202
// with its lines, header and cash row unchanged.
TEST_P(Duplicado, AVoucherWithoutItsOriginOrProductOrWhoseStatementFailsStaysAsItWas) {
    struct Caso {
        const char *nombre;
        std::function<void()> preparar;
        QString mensaje;
    };
    // Type 11 goes with the prefix R while the stored links begin with F, so no origin is found.
    // In the second case the origin's link is a bare F, without the voucher's number. The refused
    // statement is an INSERT into Facturas_Articulos, which filas() also needs, so no case could
    // be set up after it.
    const Caso casos[] = {
        {"origen por remito", [this] { entrada.tipoOrigen = 11; }, ModoDuplicado::MensajeSinOrigen},
        {"sin origen", [this] { ejecutar("UPDATE Facturas SET Siguiente = 'F' WHERE NroInterno = 9201"); },
         ModoDuplicado::MensajeSinOrigen},
        {"producto inexistente", [this] { entrada.codigoProducto = "NOEXISTE"; },
         ModoDuplicado::MensajeSinProducto("NOEXISTE")},
        // Last: the refusal stays for the rest of the test.
        {"sentencia rechazada",
         [this] { testsupport::hacerFallar(*conexion, dir.file("SS.mdb"), "INSERT", "Facturas_Articulos"); },
         QString()},
    };
    // Told once the voucher's unit is undone: nobody reads a box while the voucher holds the database.
    dialogos.onShown([this](const platform::ScriptedDialogService::Shown &m) {
        EXPECT_FALSE(TransaccionAbierta(*conexion)) << m.text.toStdString();
    });
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        filas();
        // Taken before preparar(), so the comparison below is with the untouched lines.
        const QStringList antes = lineas();
        caso.preparar();
        // 9999 follows the failing voucher and has no row in the setup; still, exactly one message
        // may appear for the whole call.
        ModoDuplicado::Duplicar({-1, 9202, 9999}, entrada);
        ASSERT_EQ(dialogos.shown().size(), 1u) << mostrados().join('\n').toStdString();
        EXPECT_EQ(dialogos.shown().front().style, platform::MsgStyle::Exclamation);
        // The refused statement has no fixed text to compare, so for that case the number of
        // messages and the warning style are what is checked.
        if (!caso.mensaje.isEmpty()) {
            EXPECT_EQ(dialogos.shown().front().text, caso.mensaje);
        }
        EXPECT_EQ(lineas(), antes);
        // The values are those filas() inserted: a header already set to zero when the statement
        // failed would show here as a partial change.
        EXPECT_EQ(base("SELECT DescuentoPorc, MontoComprobante FROM Facturas WHERE NroInterno = 9202"),
                  QStringList{"5|240"});
        EXPECT_EQ(base("SELECT Ingresos FROM Caja WHERE IdFactura = 9202"), QStringList{"240"});
    }
    // Takes away the handler, which captures this test, before the teardown begins.
    dialogos.onShown(nullptr);
}

// A plain TEST, since the prefix depends on the type alone and needs no database. F and P are the
// same letters that the marks on origins use for invoices and orders.
TEST(ModoDuplicado, TheOriginsLinkPrefixByItsType) {
    EXPECT_EQ(ModoDuplicado::Prefijo(1), "F");
    EXPECT_EQ(ModoDuplicado::Prefijo(11), "R");
    EXPECT_EQ(ModoDuplicado::Prefijo(13), "P");
    EXPECT_EQ(ModoDuplicado::Prefijo(10), "C");
}

INSTANTIATE_TEST_SUITE_P(Bases, Duplicado,
                         ::testing::Values(consultastest::Base::Jet, consultastest::Base::MySql),
                         consultastest::nombreBase);

}  // namespace
