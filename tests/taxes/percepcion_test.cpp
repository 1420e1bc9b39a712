#include "ImpuestosFixture.h"

#include "common/LecturasFijasCorrida.h"
#include "data/basMySQL.h"
#include "data/clsObjetoDB.h"
#include "support/SqlCapture.h"
#include "taxes/clsRetencionIIBB.h"
#include "taxes/clsRetencionesPercepcionesIIBB.h"

#include <QRegularExpression>
#include <algorithm>
#include <map>
#include <vector>

using namespace impuestostest;
using consultastest::Base;

namespace {

using Filas = std::map<int, Currency>;  // province -> IIBB

// Voucher 100 (letter A) of customer 1, voucher 101 of customer 3.
class Percepcion : public ImpuestosTest {
protected:
    void cargar() override {
        ImpuestosTest::cargar();
        ejecutar(
            {"INSERT INTO Facturas (NroInterno, Tipo, IdCliente, Letra, PercepcionIIBB) VALUES (100, 1, 1, "
             "'A', "
             "0)",
             "INSERT INTO Facturas (NroInterno, Tipo, IdCliente, Letra, PercepcionIIBB) VALUES (101, 1, 3, "
             "'A', "
             "0)"});
    }
    void enlace(int cliente, int provincia, int codigo, const char *afecta = "S") {
        ejecutar(QStringLiteral(
                     "INSERT INTO ClientesProvIIBB (IdCliente, idProv, IdRetencion, Afecta) VALUES (%1, "
                     "%2, %3, '%4')")
                     .arg(cliente)
                     .arg(provincia)
                     .arg(codigo)
                     .arg(QString::fromUtf8(afecta)));
    }
    Filas filas(int comprobante, int tipo = 1) {
        platform::db::Recordset rs;
        rs.open(QStringLiteral("SELECT IdProvincia, IIBB, CuentaContable FROM PercepcionesProvincias WHERE "
                               "IdComprobante = %1 AND Tipo = %2")
                    .arg(comprobante)
                    .arg(tipo),
                *conexion);
        Filas lista;
        for (; !rs.EOF_(); rs.moveNext())
            lista[rs.field(0).value().toInt()] = platform::CCur(rs.field(1).value());
        return lista;
    }
    Currency cabecera(int comprobante) {
        return platform::CCur(consultar(
            QStringLiteral("SELECT PercepcionIIBB FROM Facturas WHERE NroInterno = %1").arg(comprobante)));
    }
    // As the writer's totals call it: in a transaction of the caller's.
    Currency percibir(int comprobante, int cliente, int tipo, const char *base) {
        ObjetoDB().BeginTrans();
        const Currency total = percepcion.CalcularRetencionIIBB(comprobante, cliente, tipo, cur(base));
        ObjetoDB().CommitTrans();
        return total;
    }
    clsRetencionesPercepcionesIIBB percepcion;
};

TEST_P(Percepcion, OnlySaleInvoicesAndNotesArePerceived) {
    enlace(1, 1, 0);
    for (int tipo : {0, 4, 5, 11}) EXPECT_EQ(percibir(100, 1, tipo, "10000"), Currency(0)) << tipo;
    EXPECT_EQ(consultar("SELECT COUNT(*) FROM PercepcionesProvincias").toInt(), 0);
    // A credit note is perceived like an invoice and recorded under its own type.
    EXPECT_EQ(percibir(100, 1, 3, "10000"), Currency(250));
    EXPECT_EQ(filas(100, 3), (Filas{{1, Currency(250)}}));
    EXPECT_EQ(filas(100, 1), Filas{});
}

TEST_P(Percepcion, EveryApplyingProvinceIsRecordedAndTotalled) {
    enlace(1, 1, 0);
    enlace(1, 2, 0);
    enlace(1, 3, 0);       // no perceptions there: nothing
    enlace(1, 4, 0, "N");  // does not apply
    enlace(1, 3, 10);      // a withholding code: 2 % of the base
    EXPECT_EQ(percibir(100, 1, 1, "10000"), Currency(525));
    EXPECT_EQ(filas(100), (Filas{{1, Currency(250)}, {2, Currency(75)}, {3, Currency(200)}}));
    EXPECT_EQ(cabecera(100), Currency(525));
    EXPECT_EQ(consultar("SELECT COUNT(*) FROM PercepcionesProvincias WHERE CuentaContable = ''").toInt(), 3);
    EXPECT_EQ(sesion.ParametrosBusqueda[1], "200");
}

TEST_P(Percepcion, SmallAndZeroAmounts) {
    // Below the minimum the province gives nothing; the code link still answers 2 % of 20.
    enlace(1, 1, 0);
    enlace(1, 3, 10);
    EXPECT_EQ(percibir(100, 1, 1, "20"), cur("0,4"));
    EXPECT_EQ(filas(100), (Filas{{3, cur("0,4")}}));
    // A code whose rates go by category answers 0 without a grid.
    enlace(3, 4, 12);
    EXPECT_EQ(percibir(101, 3, 1, "1000"), Currency(0));
    EXPECT_EQ(filas(101), Filas{});
    // A customer without applying links.
    EXPECT_EQ(percibir(101, 2, 1, "1000"), Currency(0));
}

TEST_P(Percepcion, ComputingAgainUpdatesTheRowsAndDropsProvincesThatNoLongerApply) {
    enlace(1, 1, 0);
    enlace(1, 2, 0);
    EXPECT_EQ(percibir(100, 1, 1, "10000"), Currency(325));
    ejecutar("UPDATE PercepcionesProvincias SET CuentaContable = '2.1.3.04' WHERE IdProvincia = 2");
    // The base fell below the province's minimum: its row goes; the city's is updated in place.
    EXPECT_EQ(percibir(100, 1, 1, "900"), cur("6,75"));
    EXPECT_EQ(filas(100), (Filas{{2, cur("6,75")}}));
    EXPECT_EQ(consultar("SELECT CuentaContable FROM PercepcionesProvincias WHERE IdProvincia = 2").toString(),
              "2.1.3.04");
    EXPECT_EQ(cabecera(100), cur("6,75"));
    ejecutar("UPDATE ClientesProvIIBB SET Afecta = 'N'");
    EXPECT_EQ(percibir(100, 1, 1, "900"), Currency(0));
    EXPECT_EQ(filas(100), Filas{});
    EXPECT_EQ(cabecera(100), Currency(0));
}

// Its rows' and the header's statements go untranslated to either database: each must be one the
// MySQL rewrite leaves as it is (no word, mask or bracket of its own).
TEST_P(Percepcion, ItsWritesNeedNoRewriteForMySql) {
    enlace(1, 1, 0);
    enlace(1, 2, 0);
    testsupport::SqlCapture captura(*conexion);
    EXPECT_EQ(percibir(100, 1, 1, "10000"), Currency(325));  // inserts
    EXPECT_EQ(percibir(100, 1, 1, "900"), cur("6,75"));      // an update and a delete
    EXPECT_EQ(percibir(101, 3, 1, "1000"), Currency(0));     // a header with nothing to perceive
    QStringList escrituras;
    for (const QString &sql : captura.statements())
        if (!sql.trimmed().startsWith(QStringLiteral("SELECT"), Qt::CaseInsensitive)) escrituras << sql;
    for (const char *forma : {"INSERT INTO PercepcionesProvincias", "UPDATE PercepcionesProvincias",
                              "DELETE FROM PercepcionesProvincias", "UPDATE Facturas SET PercepcionIIBB"})
        EXPECT_FALSE(escrituras.filter(QLatin1String(forma)).isEmpty()) << forma;
    for (QString sql : escrituras) {
        const QString escrita = sql;
        EXPECT_EQ(basMySQL::ConvertirSQL(sql, basMySQL::TipoBaseMySQL), escrita);
    }
}

TEST_P(Percepcion, AFailureLeavesNeitherRowsNorHeader) {
    enlace(1, 1, 0);
    enlace(1, 2, 0);
    EXPECT_EQ(percibir(100, 1, 1, "10000"), Currency(325));
    if (GetParam() == Base::MySql)
        ejecutar(
            "CREATE TRIGGER no_cabecera BEFORE UPDATE ON Facturas FOR EACH ROW SIGNAL SQLSTATE '45000' SET "
            "MESSAGE_TEXT = 'bloqueado'");
    else
        ejecutar(
            "CREATE TRIGGER no_cabecera BEFORE UPDATE ON Facturas BEGIN SELECT RAISE(ABORT, 'bloqueado'); "
            "END");
    Currency total = Currency(99);
    EXPECT_FALSE(percepcion.GrabarPercepcionComprobante(100, 1, 1, cur("900"), total));
    EXPECT_EQ(total, Currency(0));
    EXPECT_TRUE(platform::ErrorState::isSet());
    EXPECT_EQ(filas(100), (Filas{{1, Currency(250)}, {2, Currency(75)}}));
    EXPECT_EQ(cabecera(100), Currency(325));
    EXPECT_TRUE(dialogos.shown().empty());
}

// One statement reads the customer's links with each province and its parameters, the CUIT and
// whether the voucher has rows; the customer's row of each province's roll is read once.
TEST_P(Percepcion, EachRowItNeedsIsReadOnce) {
    enlace(1, 1, 0);
    enlace(1, 2, 0);
    std::map<QString, int> lecturas;
    const QRegularExpression tabla(QStringLiteral("\\bFROM (\\w+)"));
    conexion->setStatementHook([&](const QString &sql) {
        const auto m = tabla.match(sql);
        if (sql.trimmed().startsWith(QStringLiteral("SELECT")) && m.hasMatch()) ++lecturas[m.captured(1)];
    });
    EXPECT_EQ(percibir(100, 1, 1, "10000"), Currency(325));
    conexion->setStatementHook({});
    EXPECT_EQ(lecturas,
              (std::map<QString, int>{{"ClientesProvIIBB", 1}, {"TablaRetencionIIBB_PciaBsAs", 2}}));
    EXPECT_EQ(filas(100), (Filas{{1, Currency(250)}, {2, Currency(75)}}));
    // With rows recorded, they are read to be brought to the result.
    lecturas.clear();
    conexion->setStatementHook([&](const QString &sql) {
        const auto m = tabla.match(sql);
        if (sql.trimmed().startsWith(QStringLiteral("SELECT")) && m.hasMatch()) ++lecturas[m.captured(1)];
    });
    EXPECT_EQ(percibir(100, 1, 1, "10000"), Currency(325));
    conexion->setStatementHook({});
    EXPECT_EQ(lecturas["PercepcionesProvincias"], 1);
    EXPECT_EQ(filas(100), (Filas{{1, Currency(250)}, {2, Currency(75)}}));
}

// Whatever the one read of the links brings, each province's amount is the one its own reads give.
TEST_P(Percepcion, ProvincesWithMissingRowsOrEmptyValuesGiveWhatTheirOwnReadsGive) {
    ejecutar({"INSERT INTO Provincias (Codigo, Nombre, idPais, Letra) VALUES (5, 'Mendoza', 1, NULL)",
              "INSERT INTO Provincias (Codigo, Nombre, idPais, Letra) VALUES (6, 'Salta', 1, 'P')",
              "INSERT INTO ParametrosIIBB (Empresa, IdProv, Activa, ProvPadronExcel, Percepcion_Min, "
              "Percepcion_Default) VALUES (1, 5, 'S', NULL, NULL, 4)",
              "INSERT INTO ParametrosIIBB (Empresa, IdProv, Activa, ProvPadronExcel, Percepcion_Min, "
              "Percepcion_Default) VALUES (2, 6, 'S', 2, 0, 4)"});
    struct Caso {
        const char *nombre;
        int cliente;
        std::vector<int> provincias;
        Filas esperadas;
    };
    const std::vector<Caso> casos = {
        {"sin enlaces", 2, {}, {}},
        {"varias", 1, {1, 2, 3}, {{1, Currency(250)}, {2, Currency(75)}}},
        {"letra y minimo Null", 1, {5}, {{5, Currency(400)}}},
        {"provincia de otro pais", 1, {9}, {}},
        {"provincia inexistente", 1, {7}, {}},
        {"parametros inactivos", 1, {4}, {}},
        {"parametros de otra empresa", 1, {6}, {}},
        {"cliente inexistente", 99, {2, 5}, {{2, Currency(100)}, {5, Currency(400)}}},
    };
    clsRetencionIIBB retencion;
    for (const Caso &caso : casos) {
        ejecutar({"DELETE FROM ClientesProvIIBB", "DELETE FROM PercepcionesProvincias"});
        for (int provincia : caso.provincias) enlace(caso.cliente, provincia, 0);
        Currency total;
        for (const auto &[provincia, monto] : caso.esperadas) total += monto;
        EXPECT_EQ(percibir(100, caso.cliente, 1, "10000"), total) << caso.nombre;
        EXPECT_EQ(filas(100), caso.esperadas) << caso.nombre;
        for (int provincia : caso.provincias)
            EXPECT_EQ(Currency::fromDouble(retencion.ObtenerPercepcionRetencionIIBB(caso.cliente, provincia,
                                                                                    1, Currency(10000), "P")),
                      caso.esperadas.count(provincia) ? caso.esperadas.at(provincia) : Currency())
                << caso.nombre << " " << provincia;
    }
}

// A read of the links that fails leaves the amounts to their own reads: the result, or the
// failure, is theirs.
TEST_P(Percepcion, WhenTheLinksCannotBeReadWithTheirProvincesEachAmountReadsItsOwn) {
    enlace(3, 3, 10);  // a withholding code reads no province
    ejecutar("DROP TABLE ParametrosIIBB");
    platform::ErrorState::clear();
    EXPECT_EQ(percibir(101, 3, 1, "10000"), Currency(200));
    EXPECT_EQ(filas(101), (Filas{{3, Currency(200)}}));
    EXPECT_EQ(cabecera(101), Currency(200));
    EXPECT_FALSE(platform::ErrorState::isSet());
    EXPECT_TRUE(dialogos.shown().empty());
    // A province's own amount needs the table.
    enlace(1, 1, 0);
    ObjetoDB().BeginTrans();
    try {
        percepcion.CalcularRetencionIIBB(100, 1, 1, Currency(10000));
        ADD_FAILURE() << "sin falla";
    } catch (const platform::VbError &e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("ParametrosIIBB"), Qt::CaseInsensitive))
            << e.description().toStdString();
    }
    ObjetoDB().RollbackTrans();
    EXPECT_EQ(filas(100), Filas{});
}

TEST_P(Percepcion, OlderFormFollowsTheSessionsAgentSwitches) {
    // Neither switch: nothing.
    EXPECT_EQ(percepcion.CalcularRetencionIIBB_old(100, 1, 1, Currency(10000)), Currency(0));
    // Agent of the province: its roll of letter "P" does not list the customer, so the default
    // option applies; recorded under the province found by name.
    sesion.EsAgenteDeRetencionDeIIBB_PciaBsAs = true;
    EXPECT_EQ(percepcion.CalcularRetencionIIBB_old(100, 1, 1, Currency(10000)), Currency(80));
    EXPECT_EQ(filas(100), (Filas{{1, Currency(80)}}));
    EXPECT_EQ(percepcion.CalcularRetencionIIBB_old(100, 1, 5, Currency(10000)), Currency(0));
    // Agent of the city: its roll's rate; no province carries the city's old name, so nothing is
    // recorded.
    sesion.EsAgenteDeRetencionDeIIBB_PciaBsAs = false;
    sesion.EsAgenteDeRetencionDeIIBB = true;
    EXPECT_EQ(percepcion.CalcularRetencionIIBB_old(101, 1, 1, Currency(10000)), Currency(150));
    EXPECT_EQ(percepcion.CalcularRetencionIIBB_old(101, 3, 1, cur("1234,56")), cur("7,41"));
    EXPECT_EQ(filas(101), Filas{});
}

// In a run the customer's links are read once for all its vouchers. A voucher's own rows, which the
// run writes, are read unless the voucher is above every one that had rows when the run began and
// has not been worked out since.
TEST_P(Percepcion, InARunTheLinksAreReadOnceAndAVoucherRowsWhenItMayHaveThem) {
    enlace(1, 1, 0);
    enlace(1, 2, 0);
    enlace(3, 1, 0);
    ejecutar(
        {"INSERT INTO Facturas (NroInterno, Tipo, IdCliente, Letra, PercepcionIIBB) VALUES (102, 1, 1, "
         "'A', 0)",
         "INSERT INTO PercepcionesProvincias (IdProvincia, IdComprobante, Tipo, CuentaContable, IIBB) VALUES "
         "(2, 101, 1, '', 5)"});
    testsupport::SqlCapture captura(*conexion);
    const auto leidas = [&] {
        return captura.containing(QStringLiteral("SELECT IdProvincia FROM PercepcionesProvincias")).size();
    };
    LecturasFijasCorrida corrida;
    EXPECT_EQ(percibir(102, 1, 1, "10000"), Currency(325));
    EXPECT_EQ(leidas(), 0);
    // Below the highest voucher with rows: read, and the row of a province it lacks goes.
    percibir(101, 3, 1, "10000");
    EXPECT_EQ(leidas(), 1);
    EXPECT_EQ(filas(101).count(2), 0u);
    // Worked out again: its rows are read, updated and dropped as outside a run.
    EXPECT_EQ(percibir(102, 1, 1, "900"), cur("6,75"));
    EXPECT_EQ(leidas(), 2);
    EXPECT_EQ(filas(102), (Filas{{2, cur("6,75")}}));
    EXPECT_EQ(cabecera(102), cur("6,75"));
    EXPECT_EQ(captura.containing(QStringLiteral("FROM ClientesProvIIBB")).size(), 2);  // one per customer
    EXPECT_EQ(captura.containing(QStringLiteral("MAX(IdComprobante)")).size(), 1);
}

// In a run each customer's links are those the run's kept reads give: its own, the same until the
// run forgets what it read, and read anew by the next run.
TEST_P(Percepcion, InARunEachCustomerHasItsOwnLinksUntilTheReadsAreForgotten) {
    enlace(1, 1, 0);
    enlace(3, 2, 0);
    const auto provincias = [&](int cliente) {
        std::vector<int> lista;
        for (const auto &p : percepcion.CalcularPercepcion(cliente, 1, cur("10000")).provincias)
            lista.push_back(p.IdProvincia);
        std::sort(lista.begin(), lista.end());
        return lista;
    };
    {
        LecturasFijasCorrida corrida;
        EXPECT_EQ(provincias(1), std::vector<int>{1});
        EXPECT_EQ(provincias(3), std::vector<int>{2});
        enlace(1, 2, 0);
        EXPECT_EQ(provincias(1), std::vector<int>{1});  // as the run first read them
        LecturasFijasCorrida::olvidar();
        EXPECT_EQ(provincias(1), (std::vector<int>{1, 2}));
        EXPECT_EQ(provincias(3), std::vector<int>{2});
    }
    enlace(3, 1, 0);
    LecturasFijasCorrida siguiente;
    EXPECT_EQ(provincias(3), (std::vector<int>{1, 2}));
}

INSTANTIATE_TEST_SUITE_P(Bases, Percepcion, ::testing::Values(Base::Jet, Base::MySql),
                         consultastest::nombreBase);

}  // namespace
