/*
 * Checks how a voucher is linked to the one it was made from, and how much of the source is still
 * to be delivered. A link is a one-letter prefix, empty for some types, plus a number; the
 * source's type gives the prefix and the prefix gives the table to look in. What is pending is the
 * source's quantity less that of the vouchers linked to it, per product and combination. The two
 * link tests need no database; the Cadena tests fill one through the fixture helpers, and the last
 * of them steers an optional product filter through local ini keys.
 */
#include "ComprobantesFixture.h"

#include "session/mMainTramvaleIni.h"
#include "support/ProgramFolderScope.h"
#include "support/VbErrorOf.h"
#include "vouchers/EnlaceComprobante.h"
#include "vouchers/clsDescargarCantDeComprobante.h"

using namespace vouchertest;
using platform::Currency;

namespace {

// Leer takes the first letter, upper-cased, as the prefix and rounds the number that starts the
// rest: "F12.6" gives F and 13, "V55x" gives V and 55. Text without a number there gives 0, so the
// mark "CANCEL" reads as C and 0. NULL and empty text give an empty prefix and 0 instead of an
// error.
TEST(EnlaceComprobante, ReadsPrefixAndNumberOfEveryStoredForm) {
    const struct {
        QVariant valor;
        const char *prefijo;
        int numero;
    } casos[] = {
        {QStringLiteral("P1234"), "P", 1234},
        {QStringLiteral("CANCEL"), "C", 0},
        {QStringLiteral("F"), "F", 0},
        {QStringLiteral("r15"), "R", 15},
        {QStringLiteral(" 12"), "", 12},
        {QStringLiteral("F12.6"), "F", 13},
        {QStringLiteral("V55x"), "V", 55},
        {QStringLiteral(""), "", 0},
        {QVariant(), "", 0},
    };
    for (const auto &caso : casos) {
        const EnlaceComprobante::Enlace enlace = EnlaceComprobante::Leer(caso.valor);
        EXPECT_EQ(enlace.prefijo, QString::fromLatin1(caso.prefijo)) << caso.valor.toString().toStdString();
        EXPECT_EQ(enlace.numero, caso.numero) << caso.valor.toString().toStdString();
    }
    // Texto is the reverse of Leer for the plain form, with nothing between prefix and number.
    EXPECT_EQ(EnlaceComprobante::Texto(QStringLiteral("P"), 1234), QStringLiteral("P1234"));
}

TEST(EnlaceComprobante, PrefixOfEveryTypeAndTableOfEveryPrefix) {
    // The position in this array is the type number: 10 gives C, 11 gives R, 13 gives P. An empty
    // text means the type has no prefix.
    const char *prefijos[] = {"H", "V", "",  "", "E", "S", "",  "",  "",
                              "",  "C", "R", "", "P", "D", "M", "W", ""};
    // The bound must stay equal to the length of prefijos, or the loop reads past its end.
    for (short tipo = 0; tipo < 18; ++tipo)
        EXPECT_EQ(clsDescargarCantDeComprobante::GetPrefijoTipoCompParaDescarga(tipo),
                  QString::fromLatin1(prefijos[tipo]))
            << tipo;
    // The empty prefix leads to Facturas, so a link that is a bare number is looked up there. F is
    // accepted although no type in the list above yields it.
    for (const char *p : {"", "F", "R", "V", "W", "E", "S", "H"})
        EXPECT_EQ(EnlaceComprobante::TablaDePrefijo(QString::fromLatin1(p)), QStringLiteral("Facturas")) << p;
    // Q is likewise accepted without a type above that yields it.
    for (const char *p : {"P", "M", "Q", "D", "C"})
        EXPECT_EQ(EnlaceComprobante::TablaDePrefijo(QString::fromLatin1(p)), QStringLiteral("Presupuestos"))
            << p;
    // An unknown prefix gives an empty name, not a default table. "FR" shows that the whole prefix
    // is compared and not just its first letter.
    for (const char *p : {"N", "T", "X", "FR"})
        EXPECT_EQ(EnlaceComprobante::TablaDePrefijo(QString::fromLatin1(p)), QString()) << p;
}

class Cadena : public ComprobantesTest {};

TEST_P(Cadena, PendingQuantityOfAnOrderPartlyDelivered) {
    // Order 1 asks for 10 of product 1, 5 of product 2 and 3 of product 1 in combination 1, which
    // is 18 units in all.
    cadenaPedidoRemitoFactura();
    clsDescargarCantDeComprobante cadena;
    const struct {
        int tipo, nro, producto, combinacion;
        const char *tabla;
        Currency esperado;
    } casos[] = {
        {13, 1, 1, 0, "Presupuestos", Currency(3)},   // 10 less 4 and 3
        {13, 1, 2, 0, "Presupuestos", Currency(0)},   // delivered whole
        {13, 1, 1, 1, "Presupuestos", Currency(3)},   // another combination, nothing delivered
        {13, 1, 9, 0, "Presupuestos", Currency(42)},  // not in the order: the quantity asked
        {11, 10, 1, 0, "Facturas", Currency(0)},      // the delivery note invoiced
        {11, 11, 1, 0, "Facturas", Currency(3)},      // the delivery note still pending
        {10, 1, 1, 0, "Presupuestos", Currency(10)},  // as a quotation: "C1" links nothing
    };
    // The asked quantity is 42 in every case, a value no line holds, so a result that fell back to
    // it by mistake would show at once.
    for (const auto &caso : casos)
        EXPECT_EQ(cadena.ItemPendienteDeDescargar(caso.tipo, caso.nro, caso.producto, caso.combinacion,
                                                  Currency(42), QString::fromLatin1(caso.tabla)),
                  caso.esperado)
            << caso.tipo << " " << caso.nro << " " << caso.producto << " " << caso.combinacion;

    Currency original, pendiente;
    // The result is false while anything is pending; the two totals come back through the last
    // arguments, added up over the items of the order.
    EXPECT_FALSE(
        cadena.ComprobanteDescargadoXCompleto(1, 13, QStringLiteral("Presupuestos"), original, pendiente));
    EXPECT_EQ(original, Currency(18));
    // 3 of product 1, 0 of product 2 and 3 of combination 1.
    EXPECT_EQ(pendiente, Currency(6));

    // The rest delivered by a third delivery note, and an order made from a quotation.
    comprobante("Facturas", 14, 11, "R", 3, 1203, "P1", "");
    // These two lines match exactly the 3 + 3 units that were pending, and they count because the
    // new voucher carries the link "P1".
    linea("Facturas", 14, 1, 0, "3");
    linea("Facturas", 14, 1, 1, "3");
    EXPECT_TRUE(
        cadena.ComprobanteDescargadoXCompleto(1, 13, QStringLiteral("Presupuestos"), original, pendiente));
    // Deliveries lower only the pending total; the original one remains what the order asked for.
    EXPECT_EQ(original, Currency(18));
    EXPECT_EQ(pendiente, Currency(0));
}

// A source may have descendants in Presupuestos and in Facturas at once, and both have to be
// subtracted.
TEST_P(Cadena, DescendantsInEitherTableAndTypesWithoutPrefix) {
    producto(1, "S");
    comprobante("Presupuestos", 5, 10, "X", 1, 51, "", "F");
    linea("Presupuestos", 5, 1, 0, "8");
    comprobante("Presupuestos", 6, 13, "X", 1, 102, "C5", "");  // an order from the quotation
    linea("Presupuestos", 6, 1, 0, "2.5");
    comprobante("Facturas", 20, 1, "A", 1, 1, "C5", "");
    linea("Facturas", 20, 1, 0, "1");
    // A credit note (type 3) has no prefix: what is made from it carries the bare number.
    comprobante("Facturas", 30, 3, "A", 1, 2, "", "");
    linea("Facturas", 30, 1, 0, "4");
    comprobante("Facturas", 31, 5, "X", 1, 3, "30", "");
    linea("Facturas", 31, 1, 0, "1.25");

    clsDescargarCantDeComprobante cadena;
    // 8 quoted, less 2.5 in the order and 1 in the invoice, leaves 4.5. The line helper takes SQL
    // text with a decimal point, while Currency::parse is given a decimal comma.
    EXPECT_EQ(cadena.ItemPendienteDeDescargar(10, 5, 1, 0, Currency(0), QStringLiteral("Presupuestos")),
              Currency::parse(QStringLiteral("4,5")));
    // 4 less 1.25 leaves 2.75, found through the bare link "30".
    EXPECT_EQ(cadena.ItemPendienteDeDescargar(3, 30, 1, 0, Currency(0), QStringLiteral("Facturas")),
              Currency::parse(QStringLiteral("2,75")));
    EXPECT_TRUE(cadena.ItemPerteneceAlComprobanteOriginal(5, 1, 0, QStringLiteral("Presupuestos")));
    // Product and combination must both match: the quotation has product 1 in combination 0 only.
    EXPECT_FALSE(cadena.ItemPerteneceAlComprobanteOriginal(5, 1, 1, QStringLiteral("Presupuestos")));
    // The number alone does not identify a voucher, since each table has its own; number 5 exists
    // here only in Presupuestos.
    EXPECT_FALSE(cadena.ItemPerteneceAlComprobanteOriginal(5, 1, 0, QStringLiteral("Facturas")));

    Currency original, pendiente;
    comprobante("Facturas", 40, 11, "R", 1, 4, "", "");  // no lines: nothing left to deliver
    EXPECT_TRUE(
        cadena.ComprobanteDescargadoXCompleto(40, 11, QStringLiteral("Facturas"), original, pendiente));
    // Both an empty voucher and a completely delivered one return true; an original total of 0 is
    // what tells them apart.
    EXPECT_EQ(original, Currency(0));

    // A table that holds no vouchers raises VB error 5, invalid procedure call or argument, and
    // does not fall back to the asked quantity.
    EXPECT_EQ(testsupport::vbErrorNumberOf([&] {
                  cadena.ItemPendienteDeDescargar(13, 1, 1, 0, Currency(0), QStringLiteral("Clientes"));
              }),
              5);
}

// Guards the two ways a total can go wrong: counting a product once per line, and letting the
// surplus of one product cancel the shortage of another.
TEST_P(Cadena, EachProductJudgedOnceAndOverDeliveryHidesNothing) {
    producto(1, "S");
    producto(2, "S");
    // Two lines of product 1 (5 and 5), 8 delivered: 2 pending, counted once.
    comprobante("Presupuestos", 1, 13, "X", 1, 1, "", "F");
    // Deliveries are not tied to a line, so both lines are added first: 5 + 5 - 8 = 2. Adding that
    // result once per line would give 4.
    linea("Presupuestos", 1, 1, 0, "5");
    linea("Presupuestos", 1, 1, 0, "5");
    comprobante("Facturas", 1, 11, "R", 1, 1, "P1", "");
    linea("Facturas", 1, 1, 0, "8");
    // Product 1 over-delivered by 2, product 2 short by 2.
    comprobante("Presupuestos", 2, 13, "X", 1, 2, "", "F");
    linea("Presupuestos", 2, 1, 0, "5");
    linea("Presupuestos", 2, 2, 0, "5");
    comprobante("Facturas", 2, 11, "R", 1, 2, "P2", "");
    linea("Facturas", 2, 1, 0, "7");
    linea("Facturas", 2, 2, 0, "3");

    clsDescargarCantDeComprobante cadena;
    Currency original, pendiente;
    EXPECT_FALSE(
        cadena.ComprobanteDescargadoXCompleto(1, 13, QStringLiteral("Presupuestos"), original, pendiente));
    EXPECT_EQ(original, Currency(10));
    EXPECT_EQ(pendiente, Currency(2));
    // Asked for a single item, the surplus is reported as a negative quantity: 5 - 7 = -2.
    EXPECT_EQ(cadena.ItemPendienteDeDescargar(13, 2, 1, 0, Currency(0), QStringLiteral("Presupuestos")),
              Currency(-2));
    EXPECT_FALSE(
        cadena.ComprobanteDescargadoXCompleto(2, 13, QStringLiteral("Presupuestos"), original, pendiente));
    // Only the shortage of product 2 enters the total. A plain sum, -2 + 2 = 0, would pass the
    // order off as complete.
    EXPECT_EQ(pendiente, Currency(2));
}

TEST_P(Cadena, ProductFilterByAdditionalField) {
    cadenaPedidoRemitoFactura();
    // IdCampo holds the product id, so product 2 has the value the filter looks for and product 1
    // has a different one.
    ejecutar(
        {"INSERT INTO Comodines (IdComodin, Tabla, Nombre, Empresa) VALUES (7, 'PRODUCTOS', 'Depósito', 1)",
         "INSERT INTO ComodinesValores (IdComodin, Tabla, IdCampo, IdCampo2, Valor) VALUES (7, 'PRODUCTOS', "
         "2, "
         "0, 'O''Higgins')",
         "INSERT INTO ComodinesValores (IdComodin, Tabla, IdCampo, IdCampo2, Valor) VALUES (7, 'PRODUCTOS', "
         "1, "
         "0, 'Otro')"});
    testsupport::ProgramFolderScope carpeta;
    // The switch must be a capital S; the lower-case one at the end of this test leaves the
    // calculation off.
    mMainTramvale::EscribirIniLocal(QStringLiteral("CalculoParaDescargaDeCantidades"), QStringLiteral("S"));
    mMainTramvale::EscribirIniLocal(QStringLiteral("CalculoDescargaDeCantidades_IdComodinProducto"),
                                    QStringLiteral("7"));
    mMainTramvale::EscribirIniLocal(QStringLiteral("CalculoDescargaDeCantidades_Valor"),
                                    QStringLiteral("O'Higgins"));

    clsDescargarCantDeComprobante cadena;
    EXPECT_TRUE(cadena.CalculoParaDescargaDeCantidades());
    EXPECT_EQ(cadena.NombreComodinDescarga(), QString::fromUtf8("Depósito"));
    EXPECT_EQ(cadena.ValorComodinDescarga(), QStringLiteral("O'Higgins"));
    QString desde, donde;
    // The two texts are pieces to append to a query: the first begins with a comma to extend its
    // FROM, the second with AND to extend its WHERE. That query must already name the products
    // table p.
    cadena.DevolverVariablesParaCalculoDescargarCantidades(desde, donde, false);
    EXPECT_EQ(desde, QStringLiteral(", ComodinesValores comv "));
    // The apostrophe of the value is doubled so that it does not end the SQL text. The comparison
    // is exact, down to the double space.
    EXPECT_EQ(donde, QStringLiteral(" AND p.IdProducto = comv.IdCampo AND comv.Tabla = 'PRODUCTOS' AND "
                                    "comv.Valor = 'O''Higgins'  AND comv.IdComodin = 7 "));

    // Only product 2 counts, and it was delivered whole.
    Currency original, pendiente;
    // Product 1 still lacks units, but the filter removes it from both totals, which leaves the 5
    // of product 2.
    EXPECT_TRUE(
        cadena.ComprobanteDescargadoXCompleto(1, 13, QStringLiteral("Presupuestos"), original, pendiente));
    EXPECT_EQ(original, Currency(5));

    // Only when printing an additional voucher: the fully-delivered test never filters.
    mMainTramvale::EscribirIniLocal(QStringLiteral("FormulaSoloAlImprimirCompAdicional"),
                                    QStringLiteral("S"));
    // The same object is used since before the key was written, so the key is read at each call
    // and not kept from construction.
    cadena.DevolverVariablesParaCalculoDescargarCantidades(desde, donde, false);
    EXPECT_TRUE(desde.isEmpty() && donde.isEmpty());
    cadena.DevolverVariablesParaCalculoDescargarCantidades(desde, donde, true);
    EXPECT_FALSE(donde.isEmpty());
    EXPECT_FALSE(
        cadena.ComprobanteDescargadoXCompleto(1, 13, QStringLiteral("Presupuestos"), original, pendiente));
    // Without the filter the total is again 10 + 5 + 3.
    EXPECT_EQ(original, Currency(18));

    // A field id that is not a whole number, or a blank value, leaves the filter off.
    for (const auto &[id, valor] :
         {std::pair{"7x", "O'Higgins"}, std::pair{"0", "O'Higgins"}, std::pair{"7", "  "}}) {
        // "7x" is rejected whole here, unlike the number of a link, where "V55x" still gives 55.
        mMainTramvale::EscribirIniLocal(QStringLiteral("CalculoDescargaDeCantidades_IdComodinProducto"),
                                        QString::fromLatin1(id));
        mMainTramvale::EscribirIniLocal(QStringLiteral("CalculoDescargaDeCantidades_Valor"),
                                        QString::fromLatin1(valor));
        // True is passed because the printing-only key is still S; with false the texts would be
        // empty for that reason alone.
        cadena.DevolverVariablesParaCalculoDescargarCantidades(desde, donde, true);
        EXPECT_TRUE(desde.isEmpty() && donde.isEmpty()) << id << valor;
    }
    // The loop ended with a valid id, so the bad one has to be written again before the name is
    // asked for.
    mMainTramvale::EscribirIniLocal(QStringLiteral("CalculoDescargaDeCantidades_IdComodinProducto"),
                                    QStringLiteral("7x"));
    EXPECT_EQ(cadena.NombreComodinDescarga(), QString());

    // Off: nothing, whatever the other keys hold.
    mMainTramvale::EscribirIniLocal(QStringLiteral("CalculoParaDescargaDeCantidades"), QStringLiteral("s"));
    // A new object is asked, so this says nothing about whether an existing one would notice the
    // switch going off.
    clsDescargarCantDeComprobante apagado;
    EXPECT_FALSE(apagado.CalculoParaDescargaDeCantidades());
    EXPECT_EQ(apagado.ValorComodinDescarga(), QString());
    EXPECT_EQ(apagado.NombreComodinDescarga(), QString());
}

// Without this the TEST_P bodies above would not run at all; each one runs once per engine.
INSTANTIATE_TEST_SUITE_P(Bases, Cadena, ::testing::Values(Base::Jet, Base::MySql), consultastest::nombreBase);

}  // namespace
