/*
 * Starts eight processes of this same test binary, each taking 300 new keys from ObjetoDB in three
 * tables by turns, then reads the tables back on Jet and on MySql. The connection text goes to the
 * copies through an environment variable, and they report back by exit code. Each row carries a
 * mark naming its copy and call, which is what the final count compares with the keys.
 */
#include "common/ConsultasFixture.h"

#include "common/SesionDeCopia.h"
#include "data/clsObjetoDB.h"
#include "support/CopiasSimultaneas.h"

#include <set>

using consultastest::Base;

namespace {

constexpr int Copias = 8;
// Must stay a multiple of 3, so the tables get equal shares, and at most 1000, so marks of two
// copies cannot meet: copy 2, call 7 gives 2007.
constexpr int LlamadasPorCopia = 300;
const char *const VariableConexion = "TRAMVALE_DATOS_INSERCION_CONEXION";

// What a copy writes into its row, so every call can be found once: copy and call.
int marca(int copia, int llamada) {
    return copia * 1000 + llamada;
}

// One copy of the program taking new ids in three tables by turns: started by the test below as a
// copy of this binary, never on its own.
TEST(InsercionConcurrente, DISABLED_Escritor) {
    const int copia = testsupport::numeroDeCopia();
    platform::ScriptedDialogService dialogos;
    const auto conexion = consultastest::abrirSesionDeCopiaDelEntorno(VariableConexion);
    ASSERT_TRUE(conexion);
    // The session is already open here, so the time spent connecting does not spread out the first
    // calls.
    testsupport::esperarSalidaComun();
    int fallidas = 0;
    for (int i = 0; i < LlamadasPorCopia; ++i) {
        const QString m = QString::number(marca(copia, i));
        int clave = 0;
        if (i % 3 == 0) {
            QString tipo = QStringLiteral("T");
            QString obs = m;
            clave = ObjetoDB().CrearTurno(copia, tipo, QDateTime(QDate(2024, 1, 2), QTime(0, 0)), 1, obs);
        } else if (i % 3 == 1) {
            clave = ObjetoDB().CrearCobroPago(marca(copia, i));
        } else {
            int id = 0;
            QString numero = m, tipo = QStringLiteral("C");
            clave = ObjetoDB().CrearClienteProveedor(id, numero, tipo, m, 1);
        }
        // A zero key means failure. The loop goes on, so one run reports each call that failed.
        if (clave == 0) {
            ++fallidas;
            ADD_FAILURE() << m.toStdString() << ": " << platform::ErrorState::description().toStdString();
        }
    }
    EXPECT_EQ(fallidas, 0);
    EXPECT_TRUE(dialogos.shown().empty());
    mMainTramvale::ReiniciarSesion();
}

class InsercionConcurrente : public consultastest::ConsultasAmbasBases {
protected:
    // Every call of every copy once, under a key of its own.
    void comprobar(const char *tabla, const char *clave, const char *columnaMarca, int resto) {
        platform::db::Recordset rs;
        rs.open(QStringLiteral("SELECT %1, %2 FROM %3").arg(clave, columnaMarca, tabla), *conexion);
        std::set<long long> claves, marcas;
        for (; !rs.EOF_(); rs.moveNext()) {
            claves.insert(rs.field(0).value().toLongLong());
            const int m = rs.field(1).value().toInt();
            EXPECT_EQ(m % 1000 % 3, resto) << tabla << " " << m;
            marcas.insert(m);
        }
        // 8 * 300 / 3 = 800 rows per table. A key given twice would shrink claves, and a lost or
        // repeated call would shrink marcas or change the row count.
        const size_t esperadas = Copias * LlamadasPorCopia / 3;
        EXPECT_EQ(rs.recordCount(), long(esperadas)) << tabla;
        EXPECT_EQ(claves.size(), esperadas) << tabla;
        EXPECT_EQ(marcas.size(), esperadas) << tabla;
    }
};

TEST_P(InsercionConcurrente, EightCopiesTakingNewIdsFailNoCallAndShareNoKey) {
    const std::vector<int> salidas = testsupport::correrCopiasAlMismoTiempo(
        QStringLiteral("InsercionConcurrente.DISABLED_Escritor"), Copias,
        {{VariableConexion, consultastest::textoConexionDeLaPrueba(GetParam(), baseMySql.get(), dir)}});
    EXPECT_EQ(salidas, std::vector<int>(Copias, 0));
    comprobar("Turnos", "NroInterno", "Obs", 0);
    comprobar("CobrosPagos", "IdCobroPago", "Tipo", 1);
    comprobar("Clientes", "IdCliente", "Nombre", 2);
}

INSTANTIATE_TEST_SUITE_P(Bases, InsercionConcurrente, ::testing::Values(Base::Jet, Base::MySql),
                         consultastest::nombreBase);

}  // namespace
