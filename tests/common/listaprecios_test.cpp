#include "ConsultasFixture.h"

#include "common/basVornCommonListaPrecios.h"

#include <QThread>

#include <sys/wait.h>
#include <unistd.h>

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
    platform::Clock::setFixed(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    sesion.IdUsuarioActual = 33;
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

    QString otraVez;
    EXPECT_EQ(basVornCommon::AsegurarListaPrincipal(otraVez, creada), 58);
    EXPECT_FALSE(creada);
    EXPECT_EQ(otraVez, "000");
    EXPECT_EQ(contarPrincipales(1), 1);

    sesion.EmpresaActual = 2;
    EXPECT_EQ(basVornCommon::AsegurarListaPrincipal(otraVez, creada), 59);
    EXPECT_TRUE(creada);
    EXPECT_EQ(otraVez, "0");
}

// Several copies of the program, each with its own connection, ask for the list at the same moment.
TEST_P(ListaPrincipal, CopiesAskingAtOnceCreateOneList) {
    constexpr int Copias = 4;
    const QString texto = GetParam() == Base::MySql
                              ? baseMySql->databaseText()
                              : schema::jetConnectionText(dir.file(QStringLiteral("SS.mdb")));
    int canal[2];
    ASSERT_EQ(pipe(canal), 0);
    std::vector<pid_t> hijos;
    for (int i = 0; i < Copias; ++i) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(canal[1]);
            int resultado = 1;
            try {
                auto propia = std::make_shared<platform::db::Connection>();
                propia->open(texto);
                sesion.ConexionPrincipal = propia;
                // The fixture's member keeps the inherited connection alive: closing it here would
                // close the parent's.
                char listo = 0;
                [[maybe_unused]] const ssize_t leidos = read(canal[0], &listo, 1);
                QString numero;
                bool creada = false;
                resultado = basVornCommon::AsegurarListaPrincipal(numero, creada) > 0 ? 0 : 2;
            } catch (...) {
                resultado = 3;
            }
            _exit(resultado);
        }
        hijos.push_back(pid);
    }
    close(canal[0]);
    QThread::msleep(300);
    close(canal[1]);  // every copy starts at once
    for (const pid_t pid : hijos) {
        int estado = 0;
        waitpid(pid, &estado, 0);
        EXPECT_TRUE(WIFEXITED(estado));
        EXPECT_EQ(WEXITSTATUS(estado), 0);
    }
    EXPECT_EQ(contarPrincipales(1), 1);
}

INSTANTIATE_TEST_SUITE_P(Bases, ListaPrincipal, ::testing::Values(Base::Jet, Base::MySql), nombreBase);

class Cuotas : public ConsultasTest {
protected:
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
    void interesIva(const char *valor) {
        ejecutar(QStringLiteral("UPDATE Opciones SET InteresIVA = %1").arg(QString::fromUtf8(valor)));
    }
};

TEST_F(Cuotas, DueDateOfAnInstalmentIsItsDayOrTheDefault) {
    platform::Clock::setFixed(QDateTime(QDate(2024, 1, 15), QTime(10, 0)));
    const QDateTime sinDefecto(QDate(1899, 12, 31), QTime(0, 0));
    const QDateTime propio(QDate(2030, 1, 1), QTime(0, 0));
    const QDateTime hoy(QDate(2024, 1, 15), QTime(0, 0));
    struct Caso {
        int cuota;
        QDateTime porDefecto, esperado, porDefectoDespues;
    };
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
        bool conIva = caso.conIva;
        Currency porDefecto(7);
        EXPECT_EQ(basVornCommon::InteresCuota(10, static_cast<std::int16_t>(caso.cuota), conIva, porDefecto),
                  caso.esperado)
            << caso.opcion << " " << caso.cuota << " " << caso.conIva;
    }
}

}  // namespace
