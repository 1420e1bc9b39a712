// A search over a large table on the MySQL server reads its first window in key ranges at once, on
// connections of its own, as many as the server spares and only while the read runs: the rows shown
// are those of the single statement, in the server's order, and wherever the ranges cannot serve (an
// open transaction, a connection refused or not to spare) the single statement reads them.
#include "controls/BusquedaSql.h"
#include "controls/RecordsetModel.h"
#include "platform/db/Connection.h"
#include "platform/db/ErrorCodes.h"
#include "platform/db/PagedQuery.h"
#include "platform/db/ParallelReaders.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/ErrorState.h"
#include "session/RegistroActividad.h"
#include "support/CopiasSimultaneas.h"
#include "support/OdbcTestDatabase.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QThread>
#include <algorithm>
#include <memory>
#include <vector>

using platform::db::PagedQuery;
using platform::db::ParallelReaders;

namespace {

constexpr long kVentana = 4;
const QString kLista =
    QStringLiteral("SELECT IdCliente, Nombre, Localidad, Saldo FROM Clientes WHERE Empresa=1");

class BusquedaEnPartes : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ErrorState::clear();
        if (!testsupport::OdbcTestDatabase::available()) GTEST_SKIP() << "TRAMVALE_TEST_DSN is not set";
        base = std::make_unique<testsupport::OdbcTestDatabase>();
        conexion.open(base->databaseText());
        conexion.execute(
            "CREATE TABLE Clientes (IdCliente INT NOT NULL PRIMARY KEY, Empresa INT, Nombre VARCHAR(50), "
            "Localidad VARCHAR(30), Saldo INT)");
        // Keys from 1 to 1,200 with gaps, written out of order; names that tie every 5 rows, with
        // and without accents; "Zárate" only among the highest keys, and one company apart.
        QStringList filas;
        for (int i = 0; i < 1000; ++i) {
            const int id = (i * 617) % 1000 + 1 + (i % 3 == 0 ? 200 : 0);
            if (id > 1200) continue;
            const QString nombre = id > 1150     ? QStringLiteral("Zárate %1").arg(id % 2)
                                   : id % 2 == 0 ? QStringLiteral("García %1").arg(id % 5)
                                                 : QStringLiteral("Garcia %1").arg(id % 5);
            filas << QStringLiteral("(%1, %2, '%3', '%4', %5)")
                         .arg(id)
                         .arg(id % 50 == 7 ? 2 : 1)
                         .arg(nombre)
                         .arg(id % 4 == 0 ? QStringLiteral("Córdoba") : QStringLiteral("Paraná"))
                         .arg(id % 9);
        }
        conexion.execute(
            "INSERT IGNORE INTO Clientes (IdCliente, Empresa, Nombre, Localidad, Saldo) VALUES " +
            filas.join(','));
        conexion.setStatementHook([this](const QString &sql) { sentencias << sql; });
    }

    // Every row of the query, window by window as a grid reads them.
    static std::vector<QStringList> Filas(const PagedQuery &consulta) {
        std::vector<QStringList> filas(size_t(consulta.count()));
        for (size_t f = 0; f < filas.size(); ++f)
            for (int c = 0; c < int(consulta.columns().size()); ++c)
                filas[f] << consulta.value(long(f), c).toString();
        return filas;
    }

    // The search for `texto` over the name and the place in `orden`: the rows of the single
    // statement, and those read with `lectores`; whether the ranges served.
    struct Resultado {
        std::vector<QStringList> llana, enPartes;
        bool porPartes = false;
    };
    // On `en` when given, else on the test's connection.
    Resultado Buscar(const QString &texto, const QString &orden, ParallelReaders &lectores,
                     platform::db::Connection *en = nullptr) {
        platform::db::Connection &c = en ? *en : conexion;
        c.setStatementHook([this](const QString &sql) { sentencias << sql; });
        const QString condicion = " (Nombre LIKE '%" + texto + "%' OR Localidad LIKE '%" + texto +
                                  "%' OR Saldo LIKE '%" + texto + "%')";
        const QString cuerpo = BusquedaSql::UnirCondicion(kLista, condicion, Qt::CaseSensitive);
        Resultado r;
        r.llana = Filas(PagedQuery(c, cuerpo, orden, kVentana, true, {kLista, condicion}));
        sentencias.clear();
        const PagedQuery enPartes(c, cuerpo, orden, kVentana, true, {kLista, condicion, &lectores});
        // The window put together from the ranges is read on this connection by key.
        r.porPartes = sentencias.filter(QStringLiteral("FORCE INDEX (PRIMARY)")).size() == 1;
        r.enPartes = Filas(enPartes);
        return r;
    }

    // A user of this test's own on its database, dropped at the end; the connection text that opens
    // the database as that user. `limite` is what the server's CREATE USER adds ("WITH ...").
    QString UsuarioPropio(const QString &prefijo, const QString &limite = {}) {
        usuario = prefijo + QString::number(QCoreApplication::applicationPid());
        conexion.execute("DROP USER IF EXISTS '" + usuario + "'@'localhost'");
        conexion.execute("CREATE USER '" + usuario + "'@'localhost' IDENTIFIED BY 'clave' " + limite);
        conexion.execute("GRANT ALL ON " + base->name() + ".* TO '" + usuario + "'@'localhost'");
        return base->databaseText() + "UID=" + usuario + ";PWD=clave;";
    }
    void TearDown() override {
        if (!usuario.isEmpty()) conexion.execute("DROP USER IF EXISTS '" + usuario + "'@'localhost'");
    }

    // The connections of this test's user on the server, once they are `esperadas` or after two
    // seconds: the server lets a session go a little after its client closed it.
    long Abiertas(long esperadas) {
        long n = -1;
        for (int intento = 0; intento < 100 && n != esperadas; ++intento) {
            if (intento > 0) QThread::msleep(20);
            platform::db::Recordset rs;
            rs.open("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE USER = '" + usuario + "'",
                    conexion);
            n = long(rs.valueAt(0, 0).toLongLong());
        }
        return n;
    }

    std::unique_ptr<testsupport::OdbcTestDatabase> base;
    platform::db::Connection conexion;
    QStringList sentencias;
    QString usuario;
};

// Ties on the name or the balance broken by the key, accents folded by the server's collation,
// either direction, rows in the last range alone, a text found nowhere: the very rows of the single
// statement. A text the first rows of the list hold is found there, as before.
TEST_F(BusquedaEnPartes, GivesTheRowsOfTheSingleStatementInItsOrder) {
    ParallelReaders lectores(3, 1);
    struct Caso {
        const char *texto, *orden;
        bool enPartes;
    };
    const Caso casos[] = {
        {"garcia 3", "Nombre", true},
        {"GARCÍA 2", "Nombre DESC", true},
        {"córdoba", "Localidad DESC, Nombre", true},
        {"zarate", "Nombre", true},
        {"7", "Saldo", true},
        {"zzz", "Nombre", true},
        {"a", "Localidad DESC, Saldo", false},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(std::string(caso.texto) + " / " + caso.orden);
        const Resultado r = Buscar(QString::fromUtf8(caso.texto), QString::fromUtf8(caso.orden), lectores);
        EXPECT_EQ(r.porPartes, caso.enPartes) << sentencias.join('\n').toStdString();
        EXPECT_TRUE(r.enPartes == r.llana);
        if (QByteArray(caso.texto) != "zzz") {
            EXPECT_GT(r.llana.size(), size_t(kVentana));
        }
    }
    // "zarate" is held only by keys above 1,150: the other ranges gave nothing.
    for (const QStringList &fila :
         Buscar(QStringLiteral("zarate"), QStringLiteral("Nombre"), lectores).llana) {
        EXPECT_GT(fila.front().toInt(), 1150);
    }
}

// Find as you type over the whole list reads its one pass in key ranges at once, after a look at
// the first window: the row found is the one the grid's own rule finds over every row, also a late
// one, one tied on the name, one in the second column, none where the server's LIKE takes a row the
// grid refuses. In an open transaction the single statement reads it, with the same answer.
TEST_F(BusquedaEnPartes, FindAsYouTypeReadsInRangesAndFindsTheGridsRow) {
    ParallelReaders lectores(3, 1);
    platform::db::Recordset rs;
    rs.open(kLista + " ORDER BY Nombre, IdCliente", conexion);
    RecordsetModel entero;
    entero.Cargar(rs);
    const PagedQuery filas(conexion, kLista, QStringLiteral("Nombre"), kVentana, true, {{}, {}, &lectores});
    // The single pass over every row, on this connection; the ranges leave here only the place of
    // the rows they found.
    const auto pasadaUnica = [this] {
        const QStringList pasadas = sentencias.filter(QStringLiteral("ColumnaBuscada"));
        return std::any_of(pasadas.begin(), pasadas.end(), [](const QString &sql) {
            return !sql.contains(QStringLiteral("`IdCliente` IN ("));
        });
    };
    for (const char *caso : {"zára", "garcía 3", "córdoba", "zarate", "nadie", "garcia 0"}) {
        SCOPED_TRACE(caso);
        const QString texto = QString::fromUtf8(caso);
        RecordsetModel modelo;  // a first search each time
        modelo.Cargar(filas);
        sentencias.clear();
        EXPECT_EQ(modelo.PrimeraCoincidencia(texto), entero.PrimeraCoincidencia(texto));
        EXPECT_FALSE(pasadaUnica()) << sentencias.join('\n').toStdString();
        EXPECT_FALSE(platform::ErrorState::isSet());
    }
    EXPECT_GT(entero.PrimeraCoincidencia(QStringLiteral("zára")), int(entero.rowCount()) - 60);
    EXPECT_EQ(entero.PrimeraCoincidencia(QStringLiteral("zarate")), -1);

    conexion.beginTrans();
    RecordsetModel modelo;
    modelo.Cargar(filas);
    sentencias.clear();
    EXPECT_EQ(modelo.PrimeraCoincidencia(QStringLiteral("zára")),
              entero.PrimeraCoincidencia(QStringLiteral("zára")));
    conexion.rollbackTrans();
    EXPECT_TRUE(pasadaUnica());
}

// The window read from the ranges carries the columns of the single statement's.
TEST_F(BusquedaEnPartes, TheWindowHasTheColumnsOfTheSingleStatement) {
    ParallelReaders lectores(2, 1);
    const QString condicion = QStringLiteral(" (Nombre LIKE '%ar%')");
    const QString cuerpo = BusquedaSql::UnirCondicion(kLista, condicion, Qt::CaseSensitive);
    const PagedQuery llana(conexion, cuerpo, QStringLiteral("Nombre"), kVentana, true, {kLista, condicion});
    const PagedQuery enPartes(conexion, cuerpo, QStringLiteral("Nombre"), kVentana, true,
                              {kLista, condicion, &lectores});
    ASSERT_EQ(enPartes.columns().size(), llana.columns().size());
    for (size_t c = 0; c < llana.columns().size(); ++c) {
        EXPECT_EQ(enPartes.columns()[c].name, llana.columns()[c].name);
        EXPECT_EQ(enPartes.columns()[c].adoType, llana.columns()[c].adoType);
        EXPECT_EQ(enPartes.columns()[c].definedSize, llana.columns()[c].definedSize);
    }
}

// Cases where one statement reads the window: the rows an open transaction wrote, which the other
// connections cannot see; a table with fewer keys than the bound.
TEST_F(BusquedaEnPartes, FallsBackToTheSingleStatementWhereRangesCannotServe) {
    ParallelReaders lectores(3, 1);
    conexion.beginTrans();
    conexion.execute(
        "INSERT INTO Clientes (IdCliente, Empresa, Nombre, Localidad, Saldo) "
        "VALUES (5000, 1, 'Aaa García nueva', 'Sur', 1)");
    const Resultado abierta = Buscar(QStringLiteral("garcía nueva"), QStringLiteral("Nombre"), lectores);
    conexion.rollbackTrans();
    EXPECT_FALSE(abierta.porPartes);
    ASSERT_EQ(abierta.enPartes.size(), size_t(1));
    EXPECT_TRUE(abierta.enPartes == abierta.llana);
    EXPECT_EQ(abierta.enPartes.front().front(), QStringLiteral("5000"));
    const Resultado cerrada = Buscar(QStringLiteral("garcía nueva"), QStringLiteral("Nombre"), lectores);
    EXPECT_TRUE(cerrada.porPartes);
    EXPECT_TRUE(cerrada.enPartes.empty());

    ParallelReaders grande(3, 1201);
    const Resultado chica = Buscar(QStringLiteral("garcia 3"), QStringLiteral("Nombre"), grande);
    EXPECT_FALSE(chica.porPartes);
    EXPECT_TRUE(chica.enPartes == chica.llana);
    EXPECT_TRUE(Buscar(QStringLiteral("garcia 3"), QStringLiteral("Nombre"), lectores).porPartes);
}

// A user the server lets open one connection: the ranges find none of their own, the single
// statement reads the rows, and nothing reaches the user or the error record.
TEST_F(BusquedaEnPartes, AConnectionRefusedFallsBackToTheSingleStatement) {
    const QString texto =
        UsuarioPropio(QStringLiteral("partes_"), QStringLiteral("WITH MAX_USER_CONNECTIONS 1"));
    {
        platform::db::Connection propia;
        propia.open(texto);
        QStringList enviadas;
        propia.setStatementHook([&](const QString &sql) { enviadas << sql; });
        ParallelReaders lectores(2, 1);
        const QString condicion = QStringLiteral(" (Nombre LIKE '%garcia 2%')");
        const QString cuerpo = BusquedaSql::UnirCondicion(kLista, condicion, Qt::CaseSensitive);
        const auto llana =
            Filas(PagedQuery(propia, cuerpo, QStringLiteral("Nombre"), kVentana, true, {kLista, condicion}));
        const auto enPartes = Filas(PagedQuery(propia, cuerpo, QStringLiteral("Nombre"), kVentana, true,
                                               {kLista, condicion, &lectores}));
        EXPECT_TRUE(enPartes == llana);
        EXPECT_GT(llana.size(), size_t(kVentana));
        EXPECT_TRUE(enviadas.filter(QStringLiteral("FORCE INDEX")).isEmpty())
            << enviadas.join('\n').toStdString();
        EXPECT_FALSE(platform::ErrorState::isSet());
    }
}

// The connections of the ranges last only while a read runs: after a read, after a failed part
// they are closed, and none opens inside a transaction or for a single statement.
TEST_F(BusquedaEnPartes, ConnectionsCloseWhenTheReadEnds) {
    const QString texto = UsuarioPropio(QStringLiteral("lectores_"));
    {
        platform::db::Connection propia;
        propia.open(texto);
        ParallelReaders lectores(3, 1);
        // The third reader counts the account's sessions while the read runs: the main one and the
        // three readers, every one opened before any reads.
        const std::vector<QString> tres{
            "SELECT 1", "SELECT 2",
            "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE USER = '" + usuario + "'"};
        const auto leidas = lectores.read(propia, tres);
        ASSERT_TRUE(leidas.has_value());
        EXPECT_EQ((*leidas)[1].value(0, 0).toInt(), 2);
        EXPECT_EQ((*leidas)[2].value(0, 0).toInt(), 4) << "the readers read on connections of their own";
        EXPECT_EQ(Abiertas(1), 1);
        ASSERT_TRUE(lectores.read(propia, tres).has_value());
        EXPECT_EQ(Abiertas(1), 1);

        EXPECT_FALSE(lectores.read(propia, {"SELECT 1", "SELECT * FROM NoHay"}).has_value());
        EXPECT_EQ(Abiertas(1), 1);
        EXPECT_FALSE(platform::ErrorState::isSet());
        EXPECT_FALSE(lectores.read(propia, {"SELECT 1"}).has_value()) << "one reader is no faster";

        propia.beginTrans();
        EXPECT_FALSE(lectores.read(propia, {"SELECT 1", "SELECT 2"}).has_value());
        EXPECT_EQ(Abiertas(1), 1);
        propia.rollbackTrans();
    }
}

// The ranges take only what the server spares the account: its limit less what it has open, less
// a tenth of the limit (ten at least). Fewer than two to spare: one statement reads; fewer than
// ranges: the ranges share the connections, and the rows are still those of one statement.
TEST_F(BusquedaEnPartes, RangesTakeOnlyTheConnectionsTheServerSpares) {
    const struct {
        int limite;
        long libres;
        bool enPartes;
    } casos[] = {{40, 40 - 1 - 10, true}, {13, 2, true}, {12, 1, false}, {5, 0, false}};
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.limite);
        const QString texto = UsuarioPropio(QStringLiteral("libres_"),
                                            QStringLiteral("WITH MAX_USER_CONNECTIONS %1").arg(caso.limite));
        platform::db::Connection propia;
        propia.open(texto);
        EXPECT_EQ(ParallelReaders::spareConnections(propia), caso.libres);
        ParallelReaders lectores(3, 1);
        const Resultado r = Buscar(QStringLiteral("garcia 2"), QStringLiteral("Nombre"), lectores, &propia);
        EXPECT_EQ(r.porPartes, caso.enPartes) << sentencias.join('\n').toStdString();
        EXPECT_TRUE(r.enPartes == r.llana);
        EXPECT_GT(r.llana.size(), size_t(kVentana));
        EXPECT_EQ(Abiertas(1), 1);
        EXPECT_FALSE(platform::ErrorState::isSet());
    }
    // Without a limit of its own the account gets what the whole server spares.
    platform::db::Recordset maximo;
    maximo.open(QStringLiteral("SELECT @@GLOBAL.max_connections"), conexion);
    const long servidor = long(maximo.valueAt(0, 0).toLongLong());
    const long libres = ParallelReaders::spareConnections(conexion);
    EXPECT_GT(libres, 0);
    EXPECT_LE(libres, servidor - 1 - std::max(ParallelReaders::kServerReserve, servidor / 10));
}

// The count of connections in use comes from where each server keeps it: MySQL 8 in
// performance_schema alone, MariaDB in information_schema (its performance_schema table stays empty
// unless switched on); a server that refuses one, or leaves it empty, is asked the other. Where the
// server tells neither, or spares too few connections, the readers stay off, the caller reads in one
// statement, and the activity log says why, once.
TEST_F(BusquedaEnPartes, TheSpareCountReadsWhatTheServerKeepsAndTheLogSaysOnceWhyReadsAreOff) {
    QStringList registradas;
    mMainTramvale::EstablecerEscritorActividad(
        [&registradas](long, const QString &texto) { registradas << texto; });
    struct Restaurar {
        ~Restaurar() { mMainTramvale::EstablecerEscritorActividad({}); }
    } restaurar;
    platform::db::Recordset esquema;
    esquema.open(QStringLiteral("SELECT @@performance_schema"), conexion);
    const bool rendimientoEncendido = esquema.valueAt(0, 0).toInt() != 0;
    const struct {
        const char *rechazada;  // a table the server refuses as unknown
        bool cuenta;
    } casos[] = {
        {"", true},
        {"performance_schema.global_status", true},
        {"information_schema.GLOBAL_STATUS", rendimientoEncendido},
        {"global_status", false},
    };
    const std::vector<QString> dos{"SELECT 1", "SELECT 2"};
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.rechazada);
        const QString rechazada = QString::fromUtf8(caso.rechazada);
        QStringList preguntas;
        conexion.setStatementHook([&](const QString &sql) {
            preguntas << sql;
            if (!rechazada.isEmpty() && sql.contains(rechazada, Qt::CaseInsensitive))
                throw platform::VbError(platform::db::ErrorCode::CannotPrepare,
                                        "Unknown table '" + rechazada + "'");
        });
        registradas.clear();
        ParallelReaders lectores(2, 1);
        if (caso.cuenta) {
            EXPECT_GT(ParallelReaders::spareConnections(conexion), 0);
            EXPECT_TRUE(lectores.read(conexion, dos).has_value());
            EXPECT_TRUE(registradas.isEmpty()) << registradas.join('\n').toStdString();
        } else {
            EXPECT_THROW(ParallelReaders::spareConnections(conexion), platform::VbError);
            EXPECT_FALSE(lectores.read(conexion, dos).has_value());
            EXPECT_FALSE(lectores.read(conexion, dos).has_value());
            ASSERT_EQ(registradas.size(), 1) << "said once";
            EXPECT_EQ(registradas.front(),
                      "Búsquedas sin lecturas en paralelo: el servidor no informa cuántas conexiones están "
                      "en uso (Unknown table '" +
                          rechazada + "').");
            // Off only once both places were asked.
            for (const char *lugar : {"performance_schema.global_status", "information_schema.GLOBAL_STATUS"})
                EXPECT_FALSE(preguntas.filter(QString::fromUtf8(lugar)).isEmpty()) << lugar;
        }
        EXPECT_FALSE(platform::ErrorState::isSet());
    }
    conexion.setStatementHook({});

    // An account the server lets open 12 connections spares one: the readers stay off, said once.
    platform::db::Connection propia;
    propia.open(UsuarioPropio(QStringLiteral("pocas_"), QStringLiteral("WITH MAX_USER_CONNECTIONS 12")));
    registradas.clear();
    ParallelReaders lectores(2, 1);
    EXPECT_FALSE(lectores.read(propia, dos).has_value());
    EXPECT_FALSE(lectores.read(propia, dos).has_value());
    EXPECT_EQ(registradas, QStringList{"Búsquedas sin lecturas en paralelo: el servidor no tiene conexiones "
                                       "libres para ellas."});
}

const char *const VariableConexion = "TRAMVALE_BUSQUEDA_CONEXION";
const char *const VariableSenales = "TRAMVALE_BUSQUEDA_SENALES";
constexpr int Copias = 40;

// A copy's mark in the shared folder, and the wait for every copy's (at most three minutes).
void Marcar(const QString &carpeta, const QString &marca) {
    QFile archivo(carpeta + '/' + marca + '-' + QString::number(testsupport::numeroDeCopia()));
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
}
int Marcadas(const QString &carpeta, const QString &marca) {
    return int(QDir(carpeta).entryList({marca + "-*"}, QDir::Files).size());
}
bool EsperarMarcas(const QString &carpeta, const QString &marca, int cuantas) {
    for (int i = 0; i < 1800; ++i) {
        if (Marcadas(carpeta, marca) >= cuantas) return true;
        QThread::msleep(100);
    }
    return false;
}

// One copy of the program with the lookup window up after an all-columns search: its connection,
// and the readers and rows the window keeps. Copy 1 opens one more connection of the same account
// once every copy has searched, then lets them all end. Started by the test below, never alone.
TEST(BusquedaEnPartesCopias, DISABLED_VentanaAbierta) {
    const QString texto = qEnvironmentVariable(VariableConexion);
    const QString senales = qEnvironmentVariable(VariableSenales);
    ASSERT_FALSE(texto.isEmpty());
    ASSERT_GT(testsupport::numeroDeCopia(), 0);
    testsupport::esperarSalidaComun();
    platform::db::Connection propia;
    propia.open(texto);
    QStringList enviadas;
    propia.setStatementHook([&](const QString &sql) { enviadas << sql; });
    Marcar(senales, "conectada");
    ASSERT_TRUE(EsperarMarcas(senales, "conectada", Copias));
    ParallelReaders lectores(4, 1);
    const QString condicion = QStringLiteral(" (Nombre LIKE '%garcia 3%' OR Localidad LIKE '%garcia 3%')");
    const PagedQuery ventana(propia, BusquedaSql::UnirCondicion(kLista, condicion, Qt::CaseSensitive),
                             QStringLiteral("Nombre"), kVentana, true, {kLista, condicion, &lectores});
    EXPECT_GT(ventana.count(), kVentana);
    if (!enviadas.filter(QStringLiteral("FORCE INDEX (PRIMARY)")).isEmpty()) Marcar(senales, "partes");
    Marcar(senales, "buscada");
    if (testsupport::numeroDeCopia() == 1) {
        ASSERT_TRUE(EsperarMarcas(senales, "buscada", Copias));
        platform::db::Connection otra;
        EXPECT_NO_THROW(otra.open(texto)) << "the server refuses a new connection";
        if (otra.isOpen()) Marcar(senales, "aceptada");
        Marcar(senales, "fin");
    }
    EXPECT_TRUE(EsperarMarcas(senales, "fin", 1));
}

// Forty copies with the lookup window up leave the account, which may open sixty connections, room
// for one more: the ranges' connections went when each search ended.
TEST_F(BusquedaEnPartes, FortyCopiesWithTheLookupUpLeaveTheServerAcceptingConnections) {
    const QString texto =
        UsuarioPropio(QStringLiteral("cuarenta_"), QStringLiteral("WITH MAX_USER_CONNECTIONS 60"));
    testsupport::TempDir senales;
    const std::vector<int> salidas = testsupport::correrCopiasAlMismoTiempo(
        QStringLiteral("BusquedaEnPartesCopias.DISABLED_VentanaAbierta"), Copias,
        {{VariableConexion, texto}, {VariableSenales, senales.path()}});
    EXPECT_EQ(salidas, std::vector<int>(Copias, 0));
    EXPECT_EQ(Marcadas(senales.path(), "aceptada"), 1);
    EXPECT_GT(Marcadas(senales.path(), "partes"), 0) << "no copy read in ranges: nothing was tried";
}

}  // namespace
