/*
 * Checks how saving a voucher settles its customer, seller and price list for the company of the
 * chosen branch. The branch passed in idSuc leads through Empresas to a company, where a row with
 * the same number is looked for; -1 leaves the ids as they are. Each test inserts rows for several
 * companies, saves through grabar and reads the result back from Facturas, Caja or the arguments.
 * The last tests count the reads and check how long a seller, once read, is reused.
 */
#include "GrabacionFixture.h"

#include "common/LecturasFijasCorrida.h"
#include "platform/db/Connection.h"

#include <QRegularExpression>

using namespace grabaciontest;

namespace {

// Branch 4 belongs to company 7, branch 6 to the current company 1.
class PreparacionCabecera : public GrabacionTest {
protected:
    void SetUp() override {
        GrabacionTest::SetUp();
        // A skip in the base SetUp does not stop this one, so it has to leave before using the
        // database.
        if (IsSkipped()) return;
        ejecutar({"INSERT INTO Empresas (CodEmpresa, Referencia) VALUES (4, 7)",
                  "INSERT INTO Empresas (CodEmpresa, Referencia) VALUES (6, 1)"});
    }
    // The value comes from the stored row, found by the internal number that grabar returned, and
    // not from the voucher object.
    QVariant columnaDe(std::int32_t nro, const char *columna) {
        return consultar(QStringLiteral("SELECT %1 FROM Facturas WHERE NroInterno = %2")
                             .arg(QLatin1String(columna))
                             .arg(nro));
    }
};

TEST_P(PreparacionCabecera, TheCustomerOfTheSameNumberAndTheNameInTheCashConcept) {
    // Ids 50 to 56 cover a customer with the same number in another company, Null and empty
    // numbers, a number without equivalent and a supplier that shares a customer's number. Seller
    // 30 is there because a save for branch 4 maps the seller to company 7 as well.
    ejecutar({
        "INSERT INTO Clientes (IdCliente, Empresa, Numero, Tipo, Nombre) VALUES (50, 7, '1042', 'C', 'LOPEZ "
        "SUR')",
        "INSERT INTO Clientes (IdCliente, Empresa, Numero, Tipo, Nombre) VALUES (51, 1, NULL, 'C', 'SIN "
        "NUMERO')",
        "INSERT INTO Clientes (IdCliente, Empresa, Numero, Tipo, Nombre) VALUES (52, 7, '', 'C', 'VACIO "
        "SUR')",
        "INSERT INTO Clientes (IdCliente, Empresa, Numero, Tipo, Nombre) VALUES (53, 2, '1042', 'C', 'LOPEZ "
        "NORTE')",
        "INSERT INTO Clientes (IdCliente, Empresa, Numero, Tipo, Nombre) VALUES (54, 2, '777', 'C', 'SOLO "
        "NORTE')",
        "INSERT INTO Clientes (IdCliente, Empresa, Numero, Tipo, Nombre) VALUES (55, 7, '1043', 'P', "
        "'PROVEEDOR "
        "SUR')",
        "INSERT INTO Clientes (IdCliente, Empresa, Numero, Tipo, Nombre) VALUES (56, 1, '1043', 'C', "
        "'GOMEZ')",
        "INSERT INTO Vendedores (IdVendedor, Empresa, Numero) VALUES (30, 7, 12)",
    });
    struct Caso {
        int idSuc, cliente, guardado;
        const char *concepto;  // the customer part of the cash concept; empty: the save fails
    };
    // A missing equivalent is treated differently by company: for branch 6, of the current
    // company, the original id is kept, while for branch 4, of company 7, the save fails.
    const Caso casos[] = {
        // A Null number finds the customer with an empty one.
        {4, 51, 52, "VACIO SUR ()"},
        {6, 51, 51, "SIN NUMERO ()"},
        // Another company's customer becomes this company's customer of the same number.
        {6, 53, 5, "LOPEZ HNOS (1042)"},
        // Without an equivalent nor a row in this company the name and number are empty.
        {6, 54, 54, " ()"},
        {6, 99, 99, " ()"},
        {-1, 53, 53, " ()"},
        {-1, 5, 5, "LOPEZ HNOS (1042)"},
        // Only a supplier of that number, or no customer at all, in the other company.
        {4, 56, 0, ""},
        {4, 99, 0, ""},
    };
    for (const Caso &caso : casos) {
        // Leaves at most one cash row per case, so the concept read below belongs to this save.
        ejecutar(QStringLiteral("DELETE FROM Caja"));
        auto c = comprobante({100}, 0);
        c->IdCliente = caso.cliente;
        ArgumentosGrabacion a;
        a.idSuc = std::int16_t(caso.idSuc);
        const std::string nombre = std::to_string(caso.idSuc) + "/" + std::to_string(caso.cliente);
        if (!*caso.concepto) {
            try {
                grabar(*c, a);
                // Reached only if the save did not throw, which would otherwise pass unnoticed.
                ADD_FAILURE() << nombre;
            } catch (const platform::VbError &e) {
                EXPECT_EQ(e.description(), "El cliente no existe en la empresa 7.") << nombre;
            }
            // The refused save must leave no cash movement behind.
            EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Caja")), 0) << nombre;
            continue;
        }
        const std::int32_t nro = grabar(*c, a);
        EXPECT_EQ(columnaDe(nro, "IdCliente").toInt(), caso.guardado) << nombre;
        // Takes everything after the separator, so the check does not depend on the text before
        // it.
        EXPECT_EQ(
            consultar(QStringLiteral("SELECT Concepto FROM Caja")).toString().section(" - Cliente : ", 1),
            QString::fromUtf8(caso.concepto))
            << nombre;
    }
}

TEST_P(PreparacionCabecera, TheSellerOfTheSameNumberAndItsCommissionInTheCurrentCompany) {
    // Sellers 30 and 31 share number 12 with seller 3 of the current company but carry commissions
    // 2 and 9, so a commission taken from the wrong row would show. Customer 50 is needed because
    // branch 4 maps the customer too.
    ejecutar({
        "INSERT INTO Clientes (IdCliente, Empresa, Numero, Tipo, Nombre) VALUES (50, 7, '1042', 'C', 'LOPEZ "
        "SUR')",
        "INSERT INTO Vendedores (IdVendedor, Empresa, Numero, Comision) VALUES (30, 7, 12, 2)",
        "INSERT INTO Vendedores (IdVendedor, Empresa, Numero, Comision) VALUES (31, 2, 12, 9)",
        "INSERT INTO Vendedores (IdVendedor, Empresa, Numero, Comision) VALUES (32, 2, 99, 7)",
        "INSERT INTO Vendedores (IdVendedor, Empresa, Numero, Comision) VALUES (33, 1, NULL, 6)",
        "INSERT INTO Vendedores (IdVendedor, Empresa, Numero, Comision) VALUES (34, 7, NULL, 1)",
        "INSERT INTO Vendedores (IdVendedor, Empresa, Numero, Comision) VALUES (35, 1, 40, NULL)",
    });
    struct Caso {
        int idSuc, vendedor, idVend;
        // idVendDespues is the seller argument after the save: it receives the mapped seller, or
        // keeps what it had when no seller was found.
        int guardado, idVendDespues;
        const char *comision;  // empty: the save fails
    };
    // In the second case seller 31 of company 2 has number 12, which in company 1 is seller 3, so
    // 3 is saved with its 4,5. Seller 32 has number 99, unknown in company 1, so it is kept and
    // gets no commission although its own row says 7. Seller 35 finds itself through number 40,
    // and its NULL commission counts as 0.
    const Caso casos[] = {
        // The seller of company 7 has no row in the current company: no commission.
        {4, 3, -1, 30, 30, "0"},
        {6, 31, -1, 3, 3, "4,5"},
        {6, 32, -1, 32, -1, "0"},
        // A Null number finds no seller, not even one with a Null number.
        {6, 33, -1, 33, -1, "6"},
        {4, 33, -1, 0, 0, ""},
        {6, 35, -1, 35, 35, "0"},
        // The seller argument is mapped; the commission follows the voucher's own seller.
        {6, 32, 31, 3, 3, "4,5"},
        {6, 3, 32, 32, 32, "4,5"},
        {-1, 31, -1, 31, -1, "0"},
    };
    for (const Caso &caso : casos) {
        auto c = comprobante({100});
        c->IdVendedor = caso.vendedor;
        ArgumentosGrabacion a;
        a.idSuc = std::int16_t(caso.idSuc);
        a.IDVend = std::int16_t(caso.idVend);
        const std::string nombre = std::to_string(caso.idSuc) + "/" + std::to_string(caso.vendedor) + "/" +
                                   std::to_string(caso.idVend);
        if (!*caso.comision) {
            try {
                grabar(*c, a);
                ADD_FAILURE() << nombre;
            } catch (const platform::VbError &e) {
                EXPECT_EQ(e.description(), "El vendedor no existe en la empresa 7.") << nombre;
            }
            continue;
        }
        const std::int32_t nro = grabar(*c, a);
        EXPECT_EQ(columnaDe(nro, "IdVendedor").toInt(), caso.guardado) << nombre;
        // The argument is passed by reference, so the caller sees the seller that was found.
        EXPECT_EQ(a.IDVend, caso.idVendDespues) << nombre;
        EXPECT_EQ(platform::CCur(columnaDe(nro, "VendedorComision")),
                  Currency::parse(QString::fromUtf8(caso.comision)))
            << nombre;
    }
}

TEST_P(PreparacionCabecera, AListWithoutNumberTakesTheListWithAnEmptyOne) {
    ejecutar(
        {"INSERT INTO Listas_Precios (IdLista, Empresa, Numero, IvaIncluido) VALUES (42, 2, NULL, 'S')",
         "INSERT INTO Listas_Precios (IdLista, Empresa, Numero, IvaIncluido) VALUES (43, 1, '', 'N')",
         "INSERT INTO Listas_Precios (IdLista, Empresa, Numero, IvaIncluido) VALUES (44, 2, '5', 'N')",
         "INSERT INTO Listas_Precios (IdLista, Empresa, Numero, IvaIncluido) VALUES (45, 1, '6', NULL)"});
    struct Caso {
        int lista, guardada;
        bool ivaIncluido;
    };
    // List 42 has a Null number and becomes 43, whose 'N' replaces the 'S' of 42. List 44 has no
    // equivalent in company 1 and is kept with its own 'N'. In list 45 a NULL IvaIncluido counts
    // as included.
    for (const Caso &caso : {Caso{42, 43, false}, Caso{44, 44, false}, Caso{45, 45, true}}) {
        auto c = comprobante({100});
        c->IdListaDePrecios = caso.lista;
        // Starts as the opposite of the expected value, so the check fails if the step below never
        // runs.
        bool ivaIncluido = !caso.ivaIncluido;
        // Looks at the prepared header from the lines step, by which time the list has been read,
        // and lets the save continue.
        c->Pasos.Lineas = [&](ContextoGrabacion &ctx) {
            ivaIncluido = ctx.preparacion.IvaIncluido;
            return SalidaPaso::Seguir;
        };
        ArgumentosGrabacion a;
        a.idSuc = 6;
        const std::int32_t nro = grabar(*c, a);
        EXPECT_EQ(columnaDe(nro, "IdLista").toInt(), caso.guardada) << caso.lista;
        EXPECT_EQ(ivaIncluido, caso.ivaIncluido) << caso.lista;
    }
}

// The list, the customer and the seller (with its commission) are each read once per voucher.
TEST_P(PreparacionCabecera, EachLookUpOfTheHeaderIsOneRead) {
    // These rows give branch 4 an equivalent customer and seller in company 7, without which its
    // save would fail.
    ejecutar(
        {"INSERT INTO Clientes (IdCliente, Empresa, Numero, Tipo, Nombre) VALUES (50, 7, '1042', 'C', 'SUR')",
         "INSERT INTO Vendedores (IdVendedor, Empresa, Numero) VALUES (30, 7, 12)",
         "INSERT INTO Listas_Precios (IdLista, Empresa, Numero, IvaIncluido) VALUES (40, 1, '3', 'N')"});
    // Branch 4 needs the lookup in another company and branch 6 stays in the current one; neither
    // may cost a second read.
    for (int idSuc : {4, 6}) {
        QMap<QString, int> lecturas;
        conexion->setStatementHook([&](const QString &sql) {
            static const QRegularExpression tabla(
                QStringLiteral("\\bFROM (Clientes|Vendedores|Listas_Precios)\\b"));
            // Counts a statement once, under the first of the three tables that follows a FROM.
            if (const auto m = tabla.match(sql); m.hasMatch()) ++lecturas[m.captured(1)];
        });
        auto c = comprobante({100}, 0);
        c->IdListaDePrecios = 40;
        ArgumentosGrabacion a;
        a.idSuc = std::int16_t(idSuc);
        grabar(*c, a);
        // The hook holds a reference to this iteration's map, so it is removed before the map is
        // destroyed.
        conexion->setStatementHook({});
        EXPECT_EQ(lecturas.value(QStringLiteral("Clientes")), 1) << idSuc;
        EXPECT_EQ(lecturas.value(QStringLiteral("Vendedores")), 1) << idSuc;
        EXPECT_EQ(lecturas.value(QStringLiteral("Listas_Precios")), 1) << idSuc;
    }
}

// Between two saves another copy changes the seller's commission: a save outside a run sees it;
// inside a run the seller is read once for all its vouchers.
TEST_P(PreparacionCabecera, ASaveOutsideARunReadsTheSellerAnew) {
    ejecutar(QStringLiteral(
        "INSERT INTO Vendedores (IdVendedor, Empresa, Numero, Comision) VALUES (33, 1, NULL, 6)"));
    // Builds a new voucher for each save, so nothing remembered by the voucher itself can explain
    // an old commission. Seller 33 has no number and keeps its id, so the result is the commission
    // of that row.
    const auto guardar = [&] {
        auto c = comprobante({100});
        c->IdVendedor = 33;
        ArgumentosGrabacion a;
        a.idSuc = 6;
        return platform::CCur(columnaDe(grabar(*c, a), "VendedorComision"));
    };
    EXPECT_EQ(guardar(), Currency(6));
    ejecutar(QStringLiteral("UPDATE Vendedores SET Comision = 8 WHERE IdVendedor = 33"));
    EXPECT_EQ(guardar(), Currency(8));
    // The run lasts as long as this object, here until the end of the test. The first save within
    // it gets 8, and the later change to 9 stays unseen.
    LecturasFijasCorrida corrida;
    EXPECT_EQ(guardar(), Currency(8));
    ejecutar(QStringLiteral("UPDATE Vendedores SET Comision = 9 WHERE IdVendedor = 33"));
    EXPECT_EQ(guardar(), Currency(8));
}

INSTANTIATE_TEST_SUITE_P(Bases, PreparacionCabecera, ::testing::Values(Base::Jet, Base::MySql), nombreBase);

}  // namespace
