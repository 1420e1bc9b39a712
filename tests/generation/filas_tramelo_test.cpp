// The groups' rows of the work table read once for many groups give what the read of each group
// alone gives: the same rows, in the same order, with the same values and failures; the codes the
// loading kept give the table's distinct codes.
#include "data/SchemaInstaller.h"
#include "demo/DemoRows.h"
#include "generation/FilasTramelo.h"
#include "generation/GruposTramelo.h"
#include "generation/OrigenesDeGrupos.h"
#include "generation/TablasTrabajo.h"
#include "platform/db/Connection.h"
#include "platform/db/DriverFactory.h"
#include "platform/db/ErrorCodes.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/ErrorState.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <algorithm>

namespace {

using platform::db::Recordset;

// The number of the failure the read gives; 0 when it gives none.
template <class Leer>
long numeroDelFallo(const Leer &leer) {
    try {
        leer();
    } catch (const platform::VbError &e) {
        return e.number();
    }
    return 0L;
}

class FilasTrameloTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        const QString archivo = dir.filePath(QStringLiteral("Temporal.mdb"));
        schema::createTemporalTemplate(archivo);
        trabajo.open(archivo);
        TablasTrabajo::Preparar(trabajo, false);
    }
    // Rows of groups 1, 3, 5 ... given in a mixed order, so that Id and Numero do not follow each
    // other; some values Null, texts with quotes, amounts with four decimals.
    std::vector<std::int32_t> cargar(int grupos) {
        std::vector<std::int32_t> numeros;
        for (int g = 0; g < grupos; ++g) numeros.push_back(2 * g + 1);
        for (int vuelta = 0; vuelta < 3; ++vuelta)
            for (int g = grupos - 1; g >= 0; --g) {
                if ((g + vuelta) % 4 == 3) continue;  // groups of one, two and three rows
                demo::insertar(trabajo, QStringLiteral("Tramelo"),
                               {{"Numero", 2 * g + 1},
                                {"Tipo", 13},
                                {"Boca", 3},
                                {"Letra", "A"},
                                {"idLista", vuelta == 1 ? QVariant() : QVariant(2)},
                                {"IVA_Tipo", 1},
                                {"IdProducto", 100 + vuelta},
                                {"Comision", 1.5},
                                {"idVendedor", -1},
                                {"CantidadTotal", vuelta + 0.1234},
                                {"Precio", 99.99},
                                {"Alic_Iva", 21},
                                {"NroInterno", 9000 + g},
                                {"idCliente", 7},
                                {"Descuento", vuelta == 2 ? QVariant() : QVariant(0)},
                                {"DescuentoTexto", ""},
                                {"CodProdPrincipal", "ALM00" + QString::number(vuelta)},
                                {"DescuentoPorc", 0},
                                {"DescuentoTotal", 14.5},
                                {"Detalle", vuelta == 0 ? QVariant() : QVariant("Harina 'especial'")},
                                {"id2", 500 + g * 3 + vuelta},
                                {"PresupuestoConIva", "N"}});
            }
        return numeros;
    }
    // Every column of every row of the group as the read of that group alone gives it, and as the
    // read of many gives it.
    void comparar(FilasTramelo &filas, std::int32_t numero) {
        SCOPED_TRACE(numero);
        Recordset solo;
        solo.open(GruposTramelo::ConsultaGrupo(numero), trabajo);
        FilasGrupo grupo = filas.Grupo(trabajo, numero);
        EXPECT_EQ(long(grupo.size()), solo.recordCount());
        for (int vez = 0; vez < 2; ++vez, grupo.moveFirst()) {
            if (solo.recordCount() > 0) solo.moveFirst();
            for (; !solo.EOF_(); solo.moveNext(), grupo.moveNext()) {
                ASSERT_FALSE(grupo.EOF_());
                for (int c = 0; c < FilasGrupo::Columnas; ++c) {
                    const auto columna = FilasGrupo::Columna(c);
                    const QVariant esperado = solo.value(QString::fromLatin1(FilasGrupo::Nombre(columna)));
                    const QVariant leido = grupo.value(columna);
                    EXPECT_EQ(leido.metaType(), esperado.metaType()) << FilasGrupo::Nombre(columna);
                    EXPECT_EQ(leido, esperado) << FilasGrupo::Nombre(columna);
                }
            }
            EXPECT_TRUE(grupo.EOF_());
        }
    }

    QTemporaryDir dir;
    platform::db::Connection trabajo;
};

TEST_F(FilasTrameloTest, EveryGroupReadWithOthersEqualsItsOwnRead) {
    // More groups than one read holds, asked in the run's order.
    const std::vector<std::int32_t> grupos = cargar(int(FilasTramelo::GruposPorLectura) * 2 + 7);
    FilasTramelo filas(grupos);
    for (const std::int32_t numero : grupos) comparar(filas, numero);
}

TEST_F(FilasTrameloTest, AGroupAskedOutOfOrderOrMissingIsReadAsItsOwnReadGivesIt) {
    const std::vector<std::int32_t> grupos = cargar(120);
    FilasTramelo filas(grupos);
    // Past the groups at hand, back to an earlier one, to a number between groups and past the last.
    for (const std::int32_t numero : {101, 7, 1, 239, 2, 0, 400}) comparar(filas, numero);
    EXPECT_TRUE(filas.Grupo(trabajo, 2).EOF_());
}

TEST_F(FilasTrameloTest, AColumnTheTableLacksOrAReadPastTheLastRowFailsAsARecordsetDoes) {
    cargar(3);
    trabajo.execute(QStringLiteral("DROP TABLE Tramelo"));
    trabajo.execute(QStringLiteral("CREATE TABLE Tramelo (Id COUNTER, Numero LONG, NroInterno LONG)"));
    trabajo.execute(QStringLiteral("INSERT INTO Tramelo (Numero, NroInterno) VALUES (1, 9001)"));
    FilasTramelo filas({1});
    FilasGrupo grupo = filas.Grupo(trabajo, 1);
    EXPECT_EQ(grupo.value(FilasGrupo::NroInterno).toInt(), 9001);
    EXPECT_FALSE(grupo.hasField(FilasGrupo::Tipo));
    EXPECT_EQ(numeroDelFallo([&] { grupo.value(FilasGrupo::Tipo); }), platform::db::ErrorCode::ItemNotFound);
    grupo.moveNext();
    EXPECT_TRUE(grupo.EOF_());
    EXPECT_EQ(numeroDelFallo([&] { grupo.value(FilasGrupo::NroInterno); }),
              platform::db::ErrorCode::NoCurrentRecord);
    EXPECT_EQ(numeroDelFallo([&] { grupo.moveNext(); }), platform::db::ErrorCode::NoCurrentRecord);
}

// A path that reads some columns has them as a read of every column gives them, the groups told
// apart by their number, and no other.
TEST_F(FilasTrameloTest, AReadOfSomeColumnsGivesThemAsAReadOfAllAndNoOther) {
    const std::vector<std::int32_t> grupos = cargar(int(FilasTramelo::GruposPorLectura) + 5);
    const std::vector<FilasGrupo::Columna> algunas{FilasGrupo::Precio, FilasGrupo::NroInterno,
                                                   FilasGrupo::Detalle, FilasGrupo::IdLista,
                                                   FilasGrupo::DescuentoTexto};
    FilasTramelo todas(grupos);
    FilasTramelo pocas(grupos, algunas);
    for (const std::int32_t numero : grupos) {
        SCOPED_TRACE(numero);
        FilasGrupo esperadas = todas.Grupo(trabajo, numero);
        FilasGrupo leidas = pocas.Grupo(trabajo, numero);
        ASSERT_EQ(leidas.size(), esperadas.size());
        for (; !esperadas.EOF_(); esperadas.moveNext(), leidas.moveNext()) {
            ASSERT_FALSE(leidas.EOF_());
            for (int c = 0; c < FilasGrupo::Columnas; ++c) {
                const auto columna = FilasGrupo::Columna(c);
                const bool pedida = columna == FilasGrupo::Numero ||
                                    std::find(algunas.begin(), algunas.end(), columna) != algunas.end();
                EXPECT_EQ(leidas.hasField(columna), pedida) << FilasGrupo::Nombre(columna);
                if (!pedida) {
                    EXPECT_EQ(numeroDelFallo([&] { leidas.value(columna); }),
                              platform::db::ErrorCode::ItemNotFound)
                        << FilasGrupo::Nombre(columna);
                    continue;
                }
                EXPECT_EQ(leidas.value(columna).metaType(), esperadas.value(columna).metaType())
                    << FilasGrupo::Nombre(columna);
                EXPECT_EQ(leidas.value(columna), esperadas.value(columna)) << FilasGrupo::Nombre(columna);
            }
        }
        EXPECT_TRUE(leidas.EOF_());
    }
}

// What the run read of its groups' origins holds while no one writes their table: a write of another
// copy, or of the run's own connection, makes it old, and the origins are then read again.
TEST_F(FilasTrameloTest, TheOriginsReadHoldUntilTheirTableIsWritten) {
    const auto grupos = cargar(3);  // groups 1, 3 and 5, of the origins 9000, 9001 and 9002
    const QString archivo = dir.filePath(QStringLiteral("SS.mdb"));
    platform::db::createJetDatabase(archivo);
    platform::db::Connection principal, otra;
    principal.open(archivo);
    otra.open(archivo);
    principal.execute(
        QStringLiteral("CREATE TABLE Presupuestos (NroInterno LONG, Letra TEXT(1), Boca LONG, Numero LONG, "
                       "Siguiente TEXT(50))"));
    for (int g = 0; g < 3; ++g)
        principal.execute(QStringLiteral("INSERT INTO Presupuestos VALUES (%1, 'X', 1, %2, NULL)")
                              .arg(9000 + g)
                              .arg(g + 1));
    FilasTramelo filas(grupos);
    OrigenesDeGrupos origenes(filas, grupos, QStringLiteral("Presupuestos"), true, {});
    EXPECT_FALSE(origenes.Vigente(principal));
    EXPECT_EQ(origenes.De(trabajo, principal, 1).Primero(), QStringLiteral("X 0001- 00000001"));
    EXPECT_TRUE(origenes.Vigente(principal));

    otra.execute(
        QStringLiteral("UPDATE Presupuestos SET Siguiente = 'F 0001- 00000009' WHERE NroInterno = 9001"));
    EXPECT_FALSE(origenes.Vigente(principal));
    EXPECT_FALSE(origenes.De(trabajo, principal, 3).tomados);  // as read before the write
    origenes.Olvidar();
    EXPECT_TRUE(origenes.De(trabajo, principal, 3).tomados);
    EXPECT_TRUE(origenes.Vigente(principal));

    principal.execute(QStringLiteral("UPDATE Presupuestos SET Letra = 'B' WHERE NroInterno = 9002"));
    EXPECT_FALSE(origenes.Vigente(principal));
    origenes.Olvidar();
    EXPECT_EQ(origenes.De(trabajo, principal, 5).Primero(), QStringLiteral("B 0001- 00000003"));
}

// The codes the loading wrote give the run's products as the read of Tramelo's distinct codes
// gives them, or nothing where they cannot tell the same.
class CodigosTramelo : public FilasTrameloTest {
protected:
    // Each code a row, in order; the list as the loading keeps it: each text once as written, in
    // the order first written, a Null as a null text.
    std::vector<QString> cargarCodigos(const QVariantList &codigos) {
        std::vector<QString> cargados;
        for (const QVariant &codigo : codigos) {
            demo::insertar(trabajo, QStringLiteral("Tramelo"), {{"Numero", 1}, {"CodProdPrincipal", codigo}});
            const QString texto = codigo.isNull() ? QString() : codigo.toString();
            const auto mismo = [&texto](const QString &c) {
                return c == texto && c.isNull() == texto.isNull();
            };
            if (std::none_of(cargados.begin(), cargados.end(), mismo)) cargados.push_back(texto);
        }
        return cargados;
    }
    std::vector<QString> distintosLeidos() {
        std::vector<QString> leidos;
        platform::db::Recordset rs;
        rs.open(QStringLiteral("SELECT DISTINCT CodProdPrincipal FROM Tramelo"), trabajo);
        for (; !rs.EOF_(); rs.moveNext()) leidos.push_back(rs.field(0).value().toString());
        return leidos;
    }
};

TEST_F(CodigosTramelo, TheLoadedCodesGiveTheTablesDistinctCodesInTheirOrderAndFirstSpelling) {
    // Letters of either case, accented ones too, are one code; an empty code is one too.
    const auto cargados = cargarCodigos({"harina", "AZUCAR", "Harina", "", "azucar", "Ñandú", "ñandú",
                                         "yerba 1/2", "HARINA", "", "Yerba 1/2"});
    const auto distintos = GruposTramelo::CodigosDistintos(cargados);
    ASSERT_TRUE(distintos);
    EXPECT_EQ(*distintos, distintosLeidos());
    EXPECT_EQ(*distintos, (std::vector<QString>{"harina", "AZUCAR", "", "Ñandú", "yerba 1/2"}));
}

TEST_F(CodigosTramelo, ANullCodeOrOneTheListMayShowChangedIsLeftToTheRead) {
    for (const QVariantList &codigos :
         {QVariantList{"harina", QVariant(), "azucar"}, QVariantList{"harina", "pan_rallado"}}) {
        trabajo.execute(QStringLiteral("DELETE FROM Tramelo"));
        EXPECT_FALSE(GruposTramelo::CodigosDistintos(cargarCodigos(codigos)));
    }
}

}  // namespace
