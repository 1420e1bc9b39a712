/*
 * Exercises the creation of the main price list and the reading of an instalment's due date and
 * interest. The list tests cover the choice of id and number, a locked Jet file and eight
 * processes asking at once; they rely on AsegurarListaPrincipal finding an existing list before it
 * makes one. The instalment tests share one invoice whose rows differ in annulment, date and
 * amount, and check when the caller's default takes over.
 */
#include "ConsultasFixture.h"

#include "common/basVornCommonListaPrecios.h"

#include "common/SesionDeCopia.h"
#include "platform/db/ErrorCodes.h"
#include "support/CopiasSimultaneas.h"
#include "support/SqliteDirecto.h"

using namespace consultastest;
using platform::Currency;

namespace {

class ListaPrincipal : public ConsultasAmbasBases {
protected:
    long long contarPrincipales(int empresa) {
        return consultar(
                   QStringLiteral("SELECT Count(*) FROM Listas_Precios WHERE Nombre = '[ Lista de Precios "
                                  "Principal ]' AND Empresa = %1")
                       .arg(empresa))
            .toLongLong();
    }
};

TEST_P(ListaPrincipal, IsCreatedOnceWithTheShortestFreeNumberOfZeros) {
    // The clock is fixed so that the creation date can be compared to the second.
    platform::Clock::setFixed(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    sesion.IdUsuarioActual = 33;
    // Company 1 already uses '0' and '00', so the new list gets '000'; the '000' of company 2 does
    // not count against it. The id is one above the highest of the whole table, 57 + 1 = 58.
    ejecutar(
        {"INSERT INTO Listas_Precios (IdLista, Numero, Nombre, Empresa) VALUES (57, '0', 'Mayorista', 1)",
         "INSERT INTO Listas_Precios (IdLista, Numero, Nombre, Empresa) VALUES (3, '00', 'Minorista', 1)",
         "INSERT INTO Listas_Precios (IdLista, Numero, Nombre, Empresa) VALUES (4, '000', 'Otra', 2)"});
    QString numero;
    bool creada = false;
    const std::int32_t id = basVornCommon::AsegurarListaPrincipal(numero, creada);
    EXPECT_EQ(id, 58);
    EXPECT_EQ(numero, "000");
    EXPECT_TRUE(creada);
    EXPECT_EQ(consultar("SELECT IvaIncluido FROM Listas_Precios WHERE IdLista = 58").toString(), "N");
    EXPECT_EQ(consultar("SELECT UserALTA FROM Listas_Precios WHERE IdLista = 58").toInt(), 33);
    EXPECT_EQ(consultar("SELECT UserMOD FROM Listas_Precios WHERE IdLista = 58").toInt(), 33);
    EXPECT_EQ(consultar("SELECT FechaALTA FROM Listas_Precios WHERE IdLista = 58").toDateTime(),
              QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));

    // The second call finds list 58, returns its number through the argument and turns creada back
    // to false.
    QString otraVez;
    EXPECT_EQ(basVornCommon::AsegurarListaPrincipal(otraVez, creada), 58);
    EXPECT_FALSE(creada);
    EXPECT_EQ(otraVez, "000");
    EXPECT_EQ(contarPrincipales(1), 1);

    // Company 2 uses only '000', so '0' is free there, while the id goes on from 58 to 59 because
    // ids are not counted by company.
    sesion.EmpresaActual = 2;
    EXPECT_EQ(basVornCommon::AsegurarListaPrincipal(otraVez, creada), 59);
    EXPECT_TRUE(creada);
    EXPECT_EQ(otraVez, "0");
}

// Another copy holds the file's write lock for longer than every attempt waits: the call fails
// with the lock's number in the error state and creates nothing, but throws nothing.
class ListaPrincipalBloqueada : public ConsultasTest {};

TEST_F(ListaPrincipalBloqueada, AnotherCopysLockIsAFailureNotAnException) {
    // The other transaction is rolled back on this same thread only after the call returns, so
    // waiting can never help the call. The limit on the wait keeps the test short.
    testsupport::esperaDeOcupado(*conexion, 20);
    platform::db::Connection otra;
    otra.open(schema::jetConnectionText(dir.file(QStringLiteral("SS.mdb"))));
    otra.beginTrans();
    QString numero;
    // Both variables start with values the failing call must not leave, so the checks below prove
    // that it writes 0 and false.
    bool creada = true;
    std::int32_t id = -1;
    EXPECT_NO_THROW(id = basVornCommon::AsegurarListaPrincipal(numero, creada));
    EXPECT_EQ(id, 0);
    EXPECT_FALSE(creada);
    EXPECT_EQ(platform::ErrorState::number(), platform::db::ErrorCode::FileLocked);
    otra.rollbackTrans();
    // The same connection works again once the lock is gone, so the failed attempt left nothing
    // behind that blocks a later one.
    EXPECT_GT(basVornCommon::AsegurarListaPrincipal(numero, creada), 0);
    EXPECT_TRUE(creada);
}

const char *const VariableConexion = "TRAMVALE_LISTA_PRINCIPAL_CONEXION";
constexpr int Copias = 8;

// One copy of the program asking for the main list: started by the test below as a copy of this
// binary, never on its own.
TEST(ListaPrincipalCopia, DISABLED_Pedir) {
    const auto conexion = abrirSesionDeCopiaDelEntorno(VariableConexion);
    ASSERT_TRUE(conexion);
    testsupport::esperarSalidaComun();
    QString numero;
    bool creada = false;
    std::int32_t id = 0;
    EXPECT_NO_THROW(id = basVornCommon::AsegurarListaPrincipal(numero, creada));
    EXPECT_GT(id, 0) << platform::ErrorState::description().toStdString();
    // The table starts without lists, so '0' is the number whichever copy creates it, and the
    // others must read that same one. creada is not checked, since a copy cannot know whether it
    // came first.
    EXPECT_EQ(numero, "0");
    mMainTramvale::ReiniciarSesion();
}

// Several copies of the program, each with its own connection, ask for the list at the same moment.
TEST_P(ListaPrincipal, CopiesAskingAtOnceCreateOneList) {
    const QString texto = textoConexionDeLaPrueba(GetParam(), baseMySql.get(), dir);
    EXPECT_EQ(testsupport::correrCopiasAlMismoTiempo(QStringLiteral("ListaPrincipalCopia.DISABLED_Pedir"),
                                                     Copias, {{VariableConexion, texto}}),
              std::vector<int>(Copias, 0));
    EXPECT_EQ(contarPrincipales(1), 1);
}

INSTANTIATE_TEST_SUITE_P(Bases, ListaPrincipal, ::testing::Values(Base::Jet, Base::MySql), nombreBase);

class Cuotas : public ConsultasTest {
protected:
    // Four instalments of invoice 10: a plain one whose date has a time, one with a NULL annulment
    // mark, an annulled one, and one without date or amount.
    void SetUp() override {
        ConsultasTest::SetUp();
        ejecutar({"INSERT INTO Opciones (Empresa, Sucursal) VALUES (1, 1)",
                  "INSERT INTO CtaCte (IdCtaCte, IdFactura, Cuota, Anulado, FechaVencimiento, InteresMonto) "
                  "VALUES (1, 10, 1, 'N', '2024-04-10 13:45:00', 100)",
                  "INSERT INTO CtaCte (IdCtaCte, IdFactura, Cuota, Anulado, FechaVencimiento, InteresMonto) "
                  "VALUES (2, 10, 2, NULL, '2024-05-10 00:00:00', 200)",
                  "INSERT INTO CtaCte (IdCtaCte, IdFactura, Cuota, Anulado, FechaVencimiento, InteresMonto) "
                  "VALUES (3, 10, 3, 'S', '2024-06-10 00:00:00', 300)",
                  "INSERT INTO CtaCte (IdCtaCte, IdFactura, Cuota, Anulado, FechaVencimiento, InteresMonto) "
                  "VALUES (4, 10, 4, 'N', NULL, NULL)"});
    }
    // The text goes into the SQL as it is, so a string must bring its own quotes, as in "'21'",
    // and NULL can be written too.
    void interesIva(const char *valor) {
        ejecutar(QStringLiteral("UPDATE Opciones SET InteresIVA = %1").arg(QString::fromUtf8(valor)));
    }
};

TEST_F(Cuotas, DueDateOfAnInstalmentIsItsDayOrTheDefault) {
    platform::Clock::setFixed(QDateTime(QDate(2024, 1, 15), QTime(10, 0)));
    // This date stands for having no default: the function then uses today at midnight and writes
    // it back into the caller's variable.
    const QDateTime sinDefecto(QDate(1899, 12, 31), QTime(0, 0));
    const QDateTime propio(QDate(2030, 1, 1), QTime(0, 0));
    const QDateTime hoy(QDate(2024, 1, 15), QTime(0, 0));
    struct Caso {
        int cuota;
        QDateTime porDefecto, esperado, porDefectoDespues;
    };
    // Instalment 1 loses its 13:45 and gives midnight. Instalment 2 has a date, but its NULL
    // annulment mark is not 'N', so the default is used, as it is for the annulled 3, the undated
    // 4 and the missing 9.
    const Caso casos[] = {
        {1, propio, QDateTime(QDate(2024, 4, 10), QTime(0, 0)), propio},
        {2, propio, propio, propio},
        {3, sinDefecto, hoy, hoy},
        {4, propio, propio, propio},
        {9, sinDefecto, hoy, hoy},
    };
    for (const Caso &caso : casos) {
        QDateTime porDefecto = caso.porDefecto;
        EXPECT_EQ(basVornCommon::FechaVencimientoCuota(10, static_cast<std::int16_t>(caso.cuota), porDefecto),
                  caso.esperado)
            << caso.cuota;
        EXPECT_EQ(porDefecto, caso.porDefectoDespues) << caso.cuota;
    }
}

TEST_F(Cuotas, InterestWithOrWithoutVat) {
    struct Caso {
        const char *opcion;
        int cuota;
        bool conIva;
        Currency esperado;
    };
    // VAT is added to the default as well: instalment 2 falls back to 7, and 7 * 1.21 = 8.47, raw
    // 84700. '10,5' is read with a decimal comma, giving 110.50, while NULL or unreadable text
    // adds nothing.
    const Caso casos[] = {
        {"'21'", 1, true, Currency(121)},
        {"'21'", 1, false, Currency(100)},
        {"'10,5'", 1, true, Currency::fromRaw(1105000)},
        {"NULL", 1, true, Currency(100)},
        {"'abc'", 1, true, Currency(100)},
        {"'21'", 2, true, Currency::fromRaw(84700)},
        {"'21'", 4, false, Currency(7)},
        {"'21'", 4, true, Currency::fromRaw(84700)},
    };
    for (const Caso &caso : casos) {
        interesIva(caso.opcion);
        // Fresh variables for each case, so nothing the call may do to its arguments reaches the
        // next one.
        bool conIva = caso.conIva;
        Currency porDefecto(7);
        EXPECT_EQ(basVornCommon::InteresCuota(10, static_cast<std::int16_t>(caso.cuota), conIva, porDefecto),
                  caso.esperado)
            << caso.opcion << " " << caso.cuota << " " << caso.conIva;
    }
}

}  // namespace
