/*
 * Checks the Ingresos Brutos perceptions and withholdings that clsRetencionIIBB works out, once
 * over Jet and once over MySQL. The first test takes the whole path to an amount: agent, minimum,
 * rate from the roll or by default, and convenio. The later ones take its look-ups one at a time,
 * then the update of a customer's province links. The expected figures rest on the rows the
 * fixture's database holds, so a change to those rows has to be carried over here.
 */
#include "ImpuestosFixture.h"

#include "platform/db/ErrorCodes.h"
#include "taxes/clsRetencionIIBB.h"

using namespace impuestostest;
using consultastest::Base;

namespace {

class Tasas : public ImpuestosTest {
protected:
    // GoogleTest builds a new fixture for each test, so each one starts with its own object.
    clsRetencionIIBB retencion;
};

TEST_P(Tasas, AmountOfOneProvinceFollowsRollMinimumAndConvenio) {
    struct Caso {
        const char *nombre;
        int cliente, provincia, empresa;
        // Amounts are written as text with a decimal comma, which cur converts.
        const char *base;
        // "P" asks for the perception, "R" for the withholding; each has its own rate and minimum.
        const char *retPerc;
        const char *monto;
    };
    // The city case: 10000 at 1,5 % is 150, halved under convenio to 75. The default case: 1 % of
    // 1234,56 is 12,3456, expected as 12,35, while a rate from the roll keeps four decimals.
    const Caso casos[] = {
        {"province roll", 1, 1, 1, "10000", "P", "250"},
        {"base at the minimum", 1, 1, 1, "1000", "P", "0"},
        {"a cent above the minimum, full precision", 1, 1, 1, "1000,01", "P", "25,0002"},
        {"city roll under convenio pays half", 1, 2, 1, "10000", "P", "75"},
        {"CUIT with slashes, Null convenio is direct", 2, 1, 1, "10000", "P", "400"},
        {"not in the roll: the default, rounded", 3, 2, 1, "1234,56", "P", "12,35"},
        {"not in the roll, at or below the minimum", 3, 1, 1, "999", "P", "0"},
        {"no perceptions in Córdoba", 1, 3, 1, "10000", "P", "0"},
        {"but withholdings there", 1, 3, 1, "10000", "R", "100"},
        {"province withholdings roll", 1, 1, 1, "10000", "R", "300"},
        {"withholding at its own minimum", 1, 1, 1, "500", "R", "0"},
        {"inactive agent row", 1, 4, 1, "10000", "P", "0"},
        {"province of another country", 1, 9, 1, "10000", "P", "0"},
        {"company that is no agent", 1, 1, 2, "10000", "P", "0"},
    };
    // The result is a double; turning it into Currency compares the amounts at fixed decimals, not
    // bit by bit.
    for (const Caso &c : casos)
        EXPECT_EQ(Currency::fromDouble(retencion.ObtenerPercepcionRetencionIIBB(
                      c.cliente, c.provincia, c.empresa, cur(c.base), c.retPerc)),
                  cur(c.monto))
            << c.nombre;
}

// The second argument numbers the rolls, not the provinces of the test above: here 1 is the city
// and 2 the province.
TEST_P(Tasas, RollLookUpsFindTheTaxpayerWithOrWithoutSeparators) {
    EXPECT_TRUE(retencion.ExisteEnElPadron(1, 2, "B"));
    EXPECT_TRUE(retencion.ExisteEnElPadron(2, 2, "B"));
    EXPECT_FALSE(retencion.ExisteEnElPadron(2, 2, "O"));
    EXPECT_TRUE(retencion.ExisteEnElPadron(1, 3, "P"));
    EXPECT_FALSE(retencion.ExisteEnElPadron(3, 2, "B"));
    EXPECT_FALSE(retencion.ExisteEnElPadron(99, 2, "B"));
    EXPECT_TRUE(retencion.ClienteEncontrado(2, "B"));
    EXPECT_FALSE(retencion.ClienteEncontrado(1, "C"));
    // A percentage, not a fraction: it is the 4 % that gives this customer 400 on 10000 above.
    EXPECT_EQ(retencion.ObtenerPorcentajeRetencion(2, 2, "Porc_Percepcion", "B"), Currency(4));
    EXPECT_EQ(retencion.ObtenerPorcentajeRetencion(1, 2, "Porc_Retencion", "O"), Currency(3));
    // The city's roll is read in its rows of regime C whatever letter is asked.
    EXPECT_EQ(retencion.ObtenerPorcentajeRetencion(1, 1, "porc_percepcion", "X"), cur("1,5"));
    // Not in the roll: the company's default option for that roll.
    EXPECT_EQ(retencion.ObtenerPorcentajeRetencion(3, 2, "Porc_Percepcion", "B"), cur("0,8"));
    EXPECT_EQ(retencion.ObtenerPorcentajeRetencion(3, 3, "Porc_Percepcion", "P"), cur("0,6"));
    EXPECT_EQ(retencion.ObtenerPorcentajeRetencion(3, 0, "Porc_Percepcion", "P"), Currency(0));
    // Customer 99 gets 0, not the 0,8 default that customer 3 gets from the same roll.
    EXPECT_EQ(retencion.ObtenerPorcentajeRetencion(99, 2, "Porc_Percepcion", "B"), Currency(0));
    EXPECT_TRUE(retencion.TieneConvenio(1, 1, "C"));
    EXPECT_FALSE(retencion.TieneConvenio(1, 2, "B"));
    EXPECT_FALSE(retencion.TieneConvenio(2, 2, "B"));
    // Córdoba's own rows, not the city's, say whether the taxpayer is under convenio there.
    EXPECT_FALSE(retencion.TieneConvenio(1, 3, "P"));
}

TEST_P(Tasas, ARollColumnOrDefaultThatIsNotOneIsAnError) {
    try {
        retencion.ObtenerPorcentajeRetencion(1, 2, "Porc_Percepcion FROM Clientes --", "B");
        // Reached only if the call returns; without it a missing error would pass unnoticed.
        ADD_FAILURE();
    } catch (const platform::VbError &e) {
        EXPECT_EQ(e.number(), platform::db::ErrorCode::ItemNotFound);
    }
    // Customer 3 is not in the city's roll, so the default is sought; for withholdings there that
    // ends in an error, not in 0.
    EXPECT_THROW(retencion.ObtenerPorcentajeRetencion(3, 1, "Porc_Retencion", "C"), platform::VbError);
}

TEST_P(Tasas, AgentsAndTheirProvinces) {
    EXPECT_TRUE(retencion.EsAgenteDeRetencionDeIIBB(1, 1));
    EXPECT_FALSE(retencion.EsAgenteDeRetencionDeIIBB(4, 1));
    // With -1 in place of a province, company 1 still counts as an agent.
    EXPECT_TRUE(retencion.EsAgenteDeRetencionDeIIBB(-1, 1));
    EXPECT_FALSE(retencion.EsAgenteDeRetencionDeIIBB(1, 0));
    EXPECT_EQ(retencion.NombreProvActivas(0), "");
    const QString ninguna = retencion.NombreProvActivas(2);
    // The message at the end is 38 characters long, so the dot and what follows it take up the
    // other 76.
    EXPECT_EQ(ninguna.size(), 114);
    EXPECT_TRUE(ninguna.startsWith(".     "));
    EXPECT_TRUE(ninguna.endsWith("NO ES AGENTE DE RETENCION / PERCEPCION"));
    QStringList nombres = retencion.NombreProvActivas(1).split(" - ");
    // Sorted first, so the test does not depend on the order in which the names come.
    nombres.sort();
    EXPECT_EQ(nombres, (QStringList{"Buenos Aires", "Ciudad Autónoma de Buenos Aires", "Córdoba"}));
    EXPECT_EQ(retencion.EsClienteConIdRetencionOtraProvincia(3), 10);
    EXPECT_THROW(retencion.EsClienteConIdRetencionOtraProvincia(99), platform::VbError);
}

TEST_P(Tasas, CustomerLinksAreBroughtUpToDateOnce) {
    const auto enlaces = [this] {
        platform::db::Recordset rs;
        // The list is compared whole, so the rows need a fixed order.
        rs.open(
            "SELECT IdProv, IdRetencion, Afecta FROM ClientesProvIIBB WHERE IdCliente = 3 ORDER BY IdProv, "
            "IdRetencion",
            *conexion);
        QStringList lista;
        for (; !rs.EOF_(); rs.moveNext())
            lista << rs.field(0).value().toString() + "/" + rs.field(1).value().toString() + "/" +
                         rs.field(2).value().toString();
        return lista;
    };
    // A link made beforehand with 'N': the update has to leave it so and add no second one for
    // province 1.
    ejecutar("INSERT INTO ClientesProvIIBB (IdCliente, idProv, IdRetencion, Afecta) VALUES (3, 1, 0, 'N')");
    retencion.ActualizarProvCliente(3);
    // Its older code 10 of province 3, the automatic provinces 1 and 2 (1 already linked, though
    // not applying) and every code.
    const QStringList esperados{"1/0/N", "2/0/S", "3/10/S", "3/11/S", "4/12/S"};
    EXPECT_EQ(enlaces(), esperados);
    // The older code now lives in the links, and -1 takes its place in the customer's row.
    EXPECT_EQ(consultar("SELECT IdRetencionIIBB FROM Clientes WHERE IdCliente = 3").toInt(), -1);
    retencion.ActualizarProvCliente(3);
    EXPECT_EQ(enlaces(), esperados);
}

INSTANTIATE_TEST_SUITE_P(Bases, Tasas, ::testing::Values(Base::Jet, Base::MySql), consultastest::nombreBase);

}  // namespace
