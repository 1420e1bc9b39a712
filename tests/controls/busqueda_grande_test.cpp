// The lookup grid over a result larger than what it keeps: rows come from the database a window at
// a time as the grid asks for them, in the order and with the rows a whole read gives, on the Jet
// file and on the MySQL server.
#include "controls/BusquedaSql.h"
#include "controls/CoincidenciaSql.h"
#include "controls/RecordsetModel.h"
#include "platform/db/Connection.h"
#include "platform/db/DriverFactory.h"
#include "platform/db/PagedQuery.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/runtime/ErrorState.h"
#include "support/OdbcTestDatabase.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <QSet>
#include <QStringList>
#include <memory>
#include <vector>

using platform::db::PagedQuery;
using platform::db::Recordset;

namespace {

enum class Base { Jet, MySql };

constexpr int kClientes = 1000;
constexpr long kVentana = 64;
const QString kCuerpo =
    QStringLiteral("SELECT IdCliente, Nombre, Saldo, Localidad FROM Clientes WHERE Empresa=1");

// Customers 1..kClientes in company 1 (and a few of company 2 that no statement lists), with names
// that repeat every 7 rows so an ORDER BY on the name has ties across every window.
class VentanasDeFilas : public ::testing::TestWithParam<Base> {
protected:
    void SetUp() override {
        platform::ErrorState::clear();
        if (GetParam() == Base::MySql) {
            if (!testsupport::OdbcTestDatabase::available()) GTEST_SKIP() << "TRAMVALE_TEST_DSN is not set";
            baseMySql = std::make_unique<testsupport::OdbcTestDatabase>();
            conexion.open(baseMySql->databaseText());
            conexion.execute(
                "CREATE TABLE Clientes (IdCliente INT NOT NULL PRIMARY KEY, Empresa INT, Nombre VARCHAR(50), "
                "Saldo DECIMAL(16,4), Localidad VARCHAR(30))");
        } else {
            const QString ruta = dir.file(QStringLiteral("SS.mdb"));
            platform::db::createJetDatabase(ruta);
            conexion.open(platform::db::jetConnectionText(ruta));
            conexion.execute(
                "CREATE TABLE Clientes (IdCliente LONG CONSTRAINT PrimaryKey PRIMARY KEY, Empresa INTEGER, "
                "Nombre TEXT(50), Saldo CURRENCY, Localidad TEXT(30))");
        }
        conexion.execute("CREATE INDEX ix_Clientes_Nombre ON Clientes (Empresa, Nombre)");
        conexion.beginTrans();
        // Inserted out of key order, so no order comes from the insertion by chance.
        for (int i = 0; i < kClientes + 5; ++i) {
            const int id = (i * 379) % (kClientes + 5) + 1;
            conexion.execute(
                QStringLiteral("INSERT INTO Clientes (IdCliente, Empresa, Nombre, Saldo, Localidad) "
                               "VALUES (%1, %2, 'Cliente %3', %4, %5)")
                    .arg(id)
                    .arg(id > kClientes ? 2 : 1)
                    .arg(id % 7)
                    .arg(id % 3 == 0 ? QStringLiteral("NULL") : QString::number(id * 1.25))
                    .arg(id % 5 == 0 ? QStringLiteral("'Córdoba'")
                                     : QStringLiteral("'Paraná %1'").arg(id % 97)));
        }
        conexion.commitTrans();
        conexion.setStatementHook([this](const QString &sql) { sentencias << sql; });
    }

    // The statement a MySQL server answers on which column keys the one table a query reads.
    int ClaveLeida() const { return GetParam() == Base::MySql ? 1 : 0; }

    // Every row of the query through a recordset that reads them all at once.
    std::vector<QStringList> Entera(const QString &sql) {
        Recordset rs;
        rs.open(sql, conexion);
        std::vector<QStringList> filas;
        for (long f = 0; f < rs.recordCount(); ++f) {
            QStringList fila;
            for (int c = 0; c < rs.fieldCount(); ++c) fila << RecordsetModel::Texto(rs.valueAt(f, c));
            filas.push_back(fila);
        }
        return filas;
    }

    // Every row through the grid's model, in the order the grid shows them.
    static std::vector<QStringList> Filas(const RecordsetModel &modelo) {
        std::vector<QStringList> filas;
        for (int f = 0; f < modelo.rowCount(); ++f) {
            QStringList fila;
            for (int c = 0; c < modelo.columnCount(); ++c) fila << modelo.data(modelo.index(f, c)).toString();
            filas.push_back(fila);
        }
        return filas;
    }

    // The rows by name, through a whole recordset and through windows a find reads 100 at a time.
    struct Ambas {
        Recordset rs;
        std::unique_ptr<PagedQuery> filas;
        RecordsetModel entero, porVentanas;
    };
    std::unique_ptr<Ambas> PorNombre() {
        const QString orden = QStringLiteral("Nombre, IdCliente");
        auto ambas = std::make_unique<Ambas>();
        ambas->rs.open(kCuerpo + " ORDER BY " + orden, conexion);
        ambas->entero.Cargar(ambas->rs);
        ambas->filas = std::make_unique<PagedQuery>(conexion, kCuerpo, orden, kVentana);
        ambas->porVentanas.Cargar(*ambas->filas);
        ambas->porVentanas.FijarFilasPorTramo(100);
        return ambas;
    }

    testsupport::TempDir dir;
    std::unique_ptr<testsupport::OdbcTestDatabase> baseMySql;
    platform::db::Connection conexion;
    QStringList sentencias;
};

TEST_P(VentanasDeFilas, FirstAndLastRowsComeWithoutReadingTheRest) {
    PagedQuery filas(conexion, kCuerpo, QStringLiteral("IdCliente DESC"), kVentana);
    RecordsetModel modelo;
    modelo.Cargar(filas);
    const qsizetype alAbrir = sentencias.size();
    // The empty read that gives the columns the tie-breakers name, one window and the count; on
    // MySQL the question of which column keys the table.
    EXPECT_EQ(alAbrir, 3 + ClaveLeida()) << sentencias.join('\n').toStdString();
    EXPECT_EQ(modelo.rowCount(), kClientes);
    EXPECT_EQ(modelo.columnCount(), 4);

    EXPECT_EQ(modelo.data(modelo.index(0, 0)).toString(), QString::number(kClientes));
    EXPECT_EQ(modelo.data(modelo.index(kVentana - 1, 0)).toString(),
              QString::number(kClientes - kVentana + 1));
    EXPECT_EQ(sentencias.size(), alAbrir) << "the first window is already kept";

    EXPECT_EQ(modelo.data(modelo.index(kClientes - 1, 0)).toString(), "1");
    EXPECT_EQ(modelo.data(modelo.index(kClientes - 1, 1)).toString(), "Cliente 1");
    EXPECT_EQ(sentencias.size(), alAbrir + 1);
    // The last window (rows 960 to 999) read from the end in the reverse order: the database walks
    // no row before it.
    EXPECT_TRUE(sentencias.back().contains(QStringLiteral("DESC LIMIT 40 OFFSET 0")))
        << sentencias.back().toStdString();
    EXPECT_EQ(modelo.data(modelo.index(960, 0)).toString(), "40");
    // Back to the first rows: still kept, no statement.
    EXPECT_EQ(modelo.data(modelo.index(1, 0)).toString(), QString::number(kClientes - 1));
    EXPECT_EQ(sentencias.size(), alAbrir + 1);
    // Past the end and outside the columns: empty, nothing read.
    EXPECT_FALSE(modelo.data(modelo.index(kClientes, 0)).isValid());
    EXPECT_TRUE(filas.value(kClientes, 0).isNull());
    EXPECT_TRUE(filas.value(0, 4).isNull());
    EXPECT_EQ(sentencias.size(), alAbrir + 1);
}

TEST_P(VentanasDeFilas, KeepsAFewWindowsWhateverIsRead) {
    PagedQuery filas(conexion, kCuerpo, QStringLiteral("IdCliente"), kVentana);
    for (long f = 0; f < kClientes; ++f) ASSERT_EQ(filas.value(f, 0).toLongLong(), f + 1);
    const qsizetype despuesDeUnaPasada = sentencias.size();
    // The windows read last are kept; the first ones were let go and are read again.
    EXPECT_EQ(filas.value(kClientes - 1, 0).toLongLong(), kClientes);
    EXPECT_EQ(sentencias.size(), despuesDeUnaPasada);
    EXPECT_EQ(filas.value(0, 0).toLongLong(), 1);
    EXPECT_EQ(sentencias.size(), despuesDeUnaPasada + 1);
    for (const QString &sql : sentencias.mid(1))
        if (!sql.contains("COUNT(*)") && !sql.contains("LIMIT 0") && !sql.contains("information_schema")) {
            // The last window, read from the end, holds the 40 rows left.
            EXPECT_TRUE(sql.contains(QStringLiteral("LIMIT %1 ").arg(kVentana)) ||
                        sql.contains(QStringLiteral("LIMIT 40 OFFSET 0")))
                << sql.toStdString();
        }
}

TEST_P(VentanasDeFilas, ASmallResultIsOneStatementWithoutCounting) {
    PagedQuery filas(conexion, kCuerpo + " AND IdCliente <= 10", QStringLiteral("IdCliente"), kVentana);
    EXPECT_EQ(filas.size(), 10);
    EXPECT_EQ(filas.value(9, 0).toLongLong(), 10);
    for (const QString &sql : sentencias) EXPECT_FALSE(sql.contains("COUNT(*)")) << sql.toStdString();

    PagedQuery ninguna(conexion, kCuerpo + " AND 1=2", QStringLiteral("Nombre"), kVentana);
    EXPECT_EQ(ninguna.size(), 0);
    ASSERT_EQ(ninguna.columns().size(), 4u);
    EXPECT_EQ(ninguna.columns()[1].name, "Nombre");
    EXPECT_EQ(ninguna.column("localidad"), 3);
    EXPECT_THROW(ninguna.column("Nada"), platform::VbError);
    RecordsetModel modelo;
    modelo.Cargar(ninguna);
    EXPECT_EQ(modelo.rowCount(), 0);
    EXPECT_EQ(modelo.IndiceColumna("Saldo"), 2);
}

// The rows through windows are those of a whole read of the same statement: every row once, in
// the order of the ORDER BY, ties kept apart across window edges.
struct Orden {
    const char *cuerpo;
    const char *orden;
    int columnaOrden;  // the column the order is checked on; -1 when there is no order
};

TEST_P(VentanasDeFilas, WindowsGiveTheRowsOfAWholeReadInItsOrder) {
    const Orden casos[] = {
        {"SELECT IdCliente, Nombre, Saldo, Localidad FROM Clientes WHERE Empresa=1", "Nombre ASC", 1},
        {"SELECT IdCliente, Nombre, Saldo, Localidad FROM Clientes WHERE Empresa=1", "Nombre DESC", 1},
        {"SELECT IdCliente, Nombre, Saldo, Localidad FROM Clientes WHERE Empresa=1", "Localidad", 3},
        {"SELECT IdCliente, Nombre, Saldo, Localidad FROM Clientes WHERE Empresa=1 AND Nombre LIKE '%3'",
         "Saldo", 2},
        {"SELECT Localidad, COUNT(*) AS Cantidad FROM Clientes WHERE Empresa=1 GROUP BY Localidad",
         "Localidad", 0},
        {"SELECT IdCliente, Nombre, Saldo, Localidad FROM Clientes WHERE Empresa=1", "", -1},
    };
    for (const Orden &caso : casos) {
        SCOPED_TRACE(std::string(caso.cuerpo) + " / " + caso.orden);
        const QString cuerpo = QString::fromUtf8(caso.cuerpo), orden = QString::fromUtf8(caso.orden);
        const auto entera = Entera(orden.isEmpty() ? cuerpo : cuerpo + " ORDER BY " + orden);
        PagedQuery ventanas(conexion, cuerpo, orden, 16);
        RecordsetModel modelo;
        modelo.Cargar(ventanas);
        const auto leidas = Filas(modelo);
        ASSERT_EQ(leidas.size(), entera.size());
        ASSERT_GT(leidas.size(), 16u) << "the case must span several windows";
        // The same rows, each once.
        QSet<QString> vistas, esperadas;
        for (const auto &fila : leidas) vistas.insert(fila.join('|'));
        for (const auto &fila : entera) esperadas.insert(fila.join('|'));
        EXPECT_EQ(vistas.size(), qsizetype(leidas.size()));
        EXPECT_EQ(vistas, esperadas);
        // In the same order: the order column as the whole read gives it.
        if (caso.columnaOrden >= 0) {
            for (size_t f = 0; f < leidas.size(); ++f)
                ASSERT_EQ(leidas[f][caso.columnaOrden], entera[f][caso.columnaOrden]) << "row " << f;
        }
        // Ties broken by every column in turn (the Jet file without an order keeps the order its
        // rows are stored in): the very same rows at the very same places as that whole read.
        QStringList desempate;
        if (!orden.isEmpty()) desempate << orden;
        if (!orden.isEmpty() || GetParam() == Base::MySql)
            for (size_t c = 1; c <= ventanas.columns().size(); ++c) desempate << QString::number(c);
        const auto desempatada =
            desempate.isEmpty() ? entera : Entera(cuerpo + " ORDER BY " + desempate.join(", "));
        EXPECT_TRUE(leidas == desempatada);
    }
}

// Find as you type over windows answers as over a whole recordset, made by the database: one
// statement finds the column, one more numbers the rows to give the first row of it; on MySQL the
// row found is read once more to be checked.
TEST_P(VentanasDeFilas, FindIsMadeByTheDatabaseAndAnswersAsOverAWholeRead) {
    const auto ambas = PorNombre();
    const RecordsetModel &entero = ambas->entero;
    RecordsetModel &porVentanas = ambas->porVentanas;

    struct Caso {
        const char *texto;
        int fila;  // by Nombre then IdCliente: "Cliente 0" (ids 7, 14...) rows 0-141, then 143 per name
    };
    const Caso casos[] = {
        {"999", 856},        // the key, in the first column, far beyond the first stretch
        {"12", 715},         // the key (id 12) wins over the place "Paraná 12" of id 497 at row 70
        {"cliente 4", 571},  // only the name, from the first row of its run
        {"córdoba", 4},      // only the place: id 35, the fifth of "Cliente 0"
        {"1001", -1},        // a key of the other company: nowhere
        {"nadie", -1},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.texto);
        const int esperada = entero.PrimeraCoincidencia(QString::fromUtf8(caso.texto));
        sentencias.clear();
        EXPECT_EQ(porVentanas.PrimeraCoincidencia(QString::fromUtf8(caso.texto)), esperada);
        ASSERT_FALSE(sentencias.empty());
        // The Jet file looks for the column, then numbers its first row; MySQL, where each look
        // that finds nothing reads every row, finds both in one pass over the rows.
        const bool unaPasada = GetParam() == Base::MySql;
        EXPECT_NE(sentencias.front().contains("EXISTS"), unaPasada) << sentencias.front().toStdString();
        if (esperada < 0) {
            EXPECT_EQ(sentencias.size(), 1) << "a text found nowhere is one statement";
            continue;
        }
        const long numera = unaPasada ? 0 : 1;
        ASSERT_GT(sentencias.size(), numera);
        EXPECT_TRUE(sentencias[numera].contains("ROW_NUMBER() OVER")) << sentencias[numera].toStdString();
        // Nothing else but, on MySQL, the window of the row found when it is not kept.
        EXPECT_LE(sentencias.size(), 2) << sentencias.join('\n').toStdString();
        for (const QString &sql : sentencias.mid(numera + 1))
            // The last window, read from the end, holds the 40 rows left.
            EXPECT_TRUE(sql.contains(QStringLiteral("LIMIT %1 ").arg(kVentana)) ||
                        sql.contains(QStringLiteral("LIMIT 40 OFFSET 0")))
                << sql.toStdString();
        if (caso.fila >= 0)
            EXPECT_EQ(porVentanas.Valor(esperada, 0), entero.Valor(caso.fila, 0));
        else
            EXPECT_EQ(esperada, -1);
    }
}

// Where the database cannot number the rows as the windows read them (an order by names the
// derived table does not carry), the rows are read here, a stretch at a time, with the same answers.
TEST_P(VentanasDeFilas, FindReadsStretchesWhereTheDatabaseCannotNumberTheRows) {
    const QString orden = QStringLiteral("Clientes.Nombre, Clientes.IdCliente");
    Recordset rs;
    rs.open(kCuerpo + " ORDER BY " + orden, conexion);
    RecordsetModel entero;
    entero.Cargar(rs);
    PagedQuery filas(conexion, kCuerpo, orden, kVentana);
    RecordsetModel porVentanas;
    porVentanas.Cargar(filas);
    porVentanas.FijarFilasPorTramo(100);
    for (const char *texto : {"999", "12", "córdoba", "nadie"}) {
        SCOPED_TRACE(texto);
        const int esperada = entero.PrimeraCoincidencia(QString::fromUtf8(texto));
        sentencias.clear();
        EXPECT_EQ(porVentanas.PrimeraCoincidencia(QString::fromUtf8(texto)), esperada);
        EXPECT_FALSE(platform::ErrorState::isSet()) << "the failed numbering is no failure of the find";
        ASSERT_FALSE(sentencias.empty());
        EXPECT_TRUE(sentencias.front().contains("EXISTS")) << sentencias.front().toStdString();
        // A text found nowhere needs no row number.
        if (esperada < 0) {
            EXPECT_EQ(sentencias.size(), 1);
            continue;
        }
        ASSERT_GE(sentencias.size(), 3);
        EXPECT_TRUE(sentencias[1].contains("ROW_NUMBER() OVER")) << sentencias[1].toStdString();
        EXPECT_LE(sentencias.size(), 2 + kClientes / 100);
        for (const QString &sql : sentencias.mid(2))
            EXPECT_TRUE(sql.contains("LIMIT 100 ")) << sql.toStdString();
    }
    EXPECT_GE(entero.PrimeraCoincidencia("córdoba"), 0) << "the table must hold a match";
}

// Rows that tie on the order are numbered as the windows read them: the row found is the first
// match the grid shows, also inside a run of equal names that spans several windows.
TEST_P(VentanasDeFilas, FindAmongTiesGivesTheRowTheWindowsShow) {
    PagedQuery filas(conexion, kCuerpo, QStringLiteral("Nombre"), kVentana);
    Recordset rs;
    rs.open(filas.windowStatement(0, kClientes), conexion);  // every row, in the windows' order
    RecordsetModel entero, porVentanas;
    entero.Cargar(rs);
    porVentanas.Cargar(filas);
    for (const char *texto : {"paraná 96", "paraná 3", "córdoba", "cliente 5", "62,5"}) {
        SCOPED_TRACE(texto);
        const int esperada = entero.PrimeraCoincidencia(QString::fromUtf8(texto));
        ASSERT_GE(esperada, 0);
        RecordsetModel nuevo;  // no last search to start from
        nuevo.Cargar(filas);
        sentencias.clear();
        EXPECT_EQ(nuevo.PrimeraCoincidencia(QString::fromUtf8(texto)), esperada);
        EXPECT_TRUE(sentencias.filter("ROW_NUMBER() OVER").size() == 1)
            << sentencias.join('\n').toStdString();
    }
}

// The first matching row from a start, far past the rows just after it too: the row the windows
// show first among the matches, never one before the start, whatever the order (ties on the key,
// NULL keys, a descending key, an order on an expression, rows alike in every column).
TEST_P(VentanasDeFilas, FirstRowFromAStartIsTheFirstMatchTheWindowsShow) {
    struct Consulta {
        const char *cuerpo;
        std::vector<const char *> ordenes;
        std::vector<std::vector<const char *>> condiciones;  // {column, SQL after its name}
    };
    const Consulta consultas[] = {
        {"SELECT IdCliente, Nombre, Saldo, Localidad FROM Clientes WHERE Empresa=1",
         {"Nombre", "Nombre DESC, IdCliente DESC", "Saldo", "saldo desc", "{Localidad} ASC, Nombre",
          "-IdCliente"},
         {{"Localidad", " = 'Córdoba'"},       // every fifth id, ahead of others in no order but one
          {"IdCliente", " IN (3, 996, 500)"},  // a few, the first by id last by name
          {"IdCliente", " < 5"},               // all of them near the start of the ids
          {"Saldo", " IS NULL"},               // the NULL keys
          {"Nombre", " = 'Cliente 6'"},        // one run of a tie
          {"Localidad", " LIKE 'Paraná 9%'"},  // places that sort last
          {"IdCliente", " = 0"}}},             // none
        {"SELECT Nombre, Localidad FROM Clientes WHERE Empresa=1",  // many rows alike in both columns
         {"Nombre", "Localidad DESC"},
         {{"Localidad", " = 'Córdoba'"}, {"Localidad", " = 'Paraná 96'"}, {"Nombre", " = 'Cliente 2'"}}},
    };
    const long desde[] = {0, 1, 300, 640, kClientes - 1};
    for (const Consulta &consulta : consultas)
        for (const char *orden : consulta.ordenes) {
            const QString cuerpo = QString::fromUtf8(consulta.cuerpo);
            // {} quote a name as the database does.
            const bool jet = GetParam() == Base::Jet;
            PagedQuery filas(
                conexion, cuerpo,
                QString::fromUtf8(orden).replace('{', jet ? '[' : '`').replace('}', jet ? ']' : '`'),
                kVentana);
            const auto texto = [](const QStringList &fila) { return fila.join('|'); };
            std::vector<QString> enOrden;
            for (const auto &fila : Entera(filas.windowStatement(0, kClientes)))
                enOrden.push_back(texto(fila));
            ASSERT_EQ(long(enOrden.size()), filas.size());
            int lejanas = 0;
            for (const auto &condicion : consulta.condiciones) {
                const QString sql = filas.conditionName(filas.column(QString::fromUtf8(condicion[0]))) +
                                    QString::fromUtf8(condicion[1]);
                QSet<QString> coinciden;
                for (const auto &fila : Entera("SELECT * FROM (" + cuerpo + ") AS Filas WHERE " + sql))
                    coinciden.insert(texto(fila));
                for (const long inicio : desde) {
                    SCOPED_TRACE(QStringLiteral("%1 / %2 / %3 / desde %4")
                                     .arg(cuerpo, QString::fromUtf8(orden), sql)
                                     .arg(inicio)
                                     .toStdString());
                    long esperada = -1;
                    for (long f = inicio; f < long(enOrden.size()) && esperada < 0; ++f)
                        if (coinciden.contains(enOrden[size_t(f)])) esperada = f;
                    EXPECT_EQ(filas.firstRow(sql, inicio), esperada);
                    if (esperada >= inicio + 4 * kVentana) ++lejanas;
                }
            }
            EXPECT_GT(lejanas, 0) << orden << ": some match must lie past the rows just after the start";
        }
}

// Typing on: each text answers as a first search over a whole read would, and a text that holds
// the last one reads only where it can still match (nothing at all after a text found nowhere).
TEST_P(VentanasDeFilas, FindAsYouTypeAnswersAsAFirstSearchAndReadsLessAsTheTextGrows) {
    const auto ambas = PorNombre();
    RecordsetModel &porVentanas = ambas->porVentanas;

    struct Tecla {
        const char *texto;
        int sentenciasMaximas;  // -1: a search (the column, its row, and the window found on MySQL)
    };
    const Tecla teclas[] = {
        {"z", -1},         {"zz", 0},          {"zzz", 0},        {"zz", -1},        // nowhere; back
        {"%", -1},         {"%_", 0},          {"%_'[", 0},       {"'", -1},         // LIKE signs, quote
        {"c", -1},         {"có", -1},         {"cór", -1},       {"CÓRDOBA", -1},   // accent, case
        {"córdobaz", -1},  {"p", -1},          {"PARA", -1},      {"paraná 9", -1},  // grows
        {"paraná 96", -1}, {"paraná 96z", -1}, {"Cliente 6", -1}, {"cliente 6 ", -1},
        {"9", -1},         {"99", -1},         {"993", -1},       {"993 ", -1},  // numbers
    };
    for (const Tecla &tecla : teclas) {
        SCOPED_TRACE(tecla.texto);
        const QString texto = QString::fromUtf8(tecla.texto);
        RecordsetModel primeraVez;
        primeraVez.Cargar(ambas->rs);
        const int esperada = primeraVez.PrimeraCoincidencia(texto);
        sentencias.clear();
        EXPECT_EQ(porVentanas.PrimeraCoincidencia(texto), esperada);
        if (tecla.sentenciasMaximas == 0) {
            EXPECT_EQ(sentencias.size(), 0) << sentencias.join('\n').toStdString();
        } else {
            // Whatever the text, never the rows read back a stretch at a time.
            EXPECT_LE(sentencias.size(), GetParam() == Base::MySql ? 3 : 2)
                << sentencias.join('\n').toStdString();
        }
    }
    EXPECT_EQ(porVentanas.PrimeraCoincidencia("1000"), kClientes - 1)
        << "the last row: id 1000, the last 'Cliente 6'";
}

// What the last search left says nothing of other rows: rows loaded again are read again.
TEST_P(VentanasDeFilas, FindAsYouTypeForgetsTheLastSearchWhenTheRowsAreLoadedAgain) {
    RecordsetModel modelo;
    auto filas = std::make_unique<PagedQuery>(conexion, kCuerpo, QStringLiteral("IdCliente"), kVentana);
    modelo.Cargar(*filas);
    EXPECT_EQ(modelo.PrimeraCoincidencia("nadi"), -1);
    conexion.execute("UPDATE Clientes SET Localidad='Nadie Más' WHERE IdCliente=500");
    modelo.VaciarFilas();
    filas = std::make_unique<PagedQuery>(conexion, kCuerpo, QStringLiteral("IdCliente"), kVentana);
    modelo.Cargar(*filas);
    EXPECT_EQ(modelo.PrimeraCoincidencia("nadie m"), 499);
    EXPECT_EQ(modelo.PrimeraCoincidencia("nadie más"), 499);
    EXPECT_EQ(modelo.PrimeraCoincidencia("NADIE MÁS"), 499);
}

// The database compares as the grid does: case aside, accents kept, typed signs plain characters,
// numbers by value, also on MySQL whose collation folds accents.
TEST_P(VentanasDeFilas, FindInTheDatabaseComparesAsTheGrid) {
    if (GetParam() == Base::MySql)
        conexion.execute(
            "CREATE TABLE Textos (Id INT NOT NULL PRIMARY KEY, Texto VARCHAR(50), Importe DOUBLE)");
    else
        conexion.execute(
            "CREATE TABLE Textos (Id LONG CONSTRAINT PrimaryKey PRIMARY KEY, Texto TEXT(50), Importe "
            "DOUBLE)");
    const char *textos[] = {"Córdoba",  "cordoba", "50% off",     "a_b",          "[x]",
                            "O'Brien",  "c:\\dir", "Straße",      "λόγος",        "Meſſe",
                            "İstanbul", "Ñandú",   "\u212Aelvin", "\u03B1\u0345", "Istanbul"};
    for (int i = 0; i < int(std::size(textos)); ++i)
        conexion.execute(QStringLiteral("INSERT INTO Textos (Id, Texto, Importe) VALUES (%1, %2, %3)")
                             .arg(i + 1)
                             .arg(platform::db::SqlQuote::text(QString::fromUtf8(textos[i])))
                             .arg(i == 1 ? QStringLiteral("0.1") : QStringLiteral("NULL")));
    const QString cuerpo = QStringLiteral("SELECT Id, Texto, Importe FROM Textos");
    Recordset rs;
    rs.open(cuerpo + " ORDER BY Id", conexion);
    RecordsetModel entero;
    entero.Cargar(rs);
    PagedQuery filas(conexion, cuerpo, QStringLiteral("Id"), 4);

    struct Caso {
        const char *texto;
        int fila;
    };
    const Caso casos[] = {
        {"córdoba", 0},   {"CÓRDOBA", 0}, {"cordoba", 1}, {"CORDOBA", 1},   // accents kept, case aside
        {"%", 2},         {"0% o", 2},    {"_", 3},       {"a_b", 3},       // no wildcards
        {"%_", -1},       {"[", 4},       {"[x", 4},      {"o'b", 5},       // nor brackets; a quote
        {"'", 5},         {"c:\\", 6},    {"\\d", 6},     {"STRASSE", -1},  // backslash; no ß = ss
        {"straße", 7},    {"ΛΌΓΟΣ", 8},   {"messe", 9},   {"MEΣΣE", -1},    // folded letters
        {"istanbul", 14}, {"İst", 10},    {"ñAN", 11},    {"nandu", -1},
        {"3", 2},         {"12", 11},     {"0,1", 1},     {"0,10", 1},  // numbers by value
        {"16", -1},       {"zz", -1},     {"KELV", 12},   {"elv", 12},  // the Kelvin sign folds to k
        {"ι", 13},        {"Ι", 13},  // the iota subscript folds to iota: MySQL's LIKE weighs it apart
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.texto);
        const QString texto = QString::fromUtf8(caso.texto);
        EXPECT_EQ(entero.PrimeraCoincidencia(texto), caso.fila) << "the grid's own rule";
        RecordsetModel modelo;  // a first search each time
        modelo.Cargar(filas);
        sentencias.clear();
        EXPECT_EQ(modelo.PrimeraCoincidencia(texto), caso.fila);
        ASSERT_FALSE(sentencias.empty());
        // On MySQL one pass over the rows finds the column and its row.
        EXPECT_TRUE(sentencias.front().contains(GetParam() == Base::MySql ? "ColumnaBuscada" : "EXISTS"))
            << sentencias.front().toStdString();
        // A row is numbered where the database finds one: on MySQL also a row the grid's rule then
        // refuses ("istanbul" in "İstanbul" by lower case), after which the search goes on to the
        // row it takes ("Istanbul").
        if (caso.fila >= 0 || GetParam() == Base::Jet) {
            EXPECT_EQ(sentencias.filter("ROW_NUMBER() OVER").isEmpty(), caso.fila < 0);
        }
        EXPECT_FALSE(platform::ErrorState::isSet());
    }
    // On MySQL the column's LIKE goes first where it takes every letter the grid takes for a typed
    // one, a backslash and LIKE's signs as themselves; not where it weighs such a letter apart.
    if (GetParam() != Base::MySql) return;
    const struct {
        const char *texto;
        bool conLike;
    } antes[] = {{"córdoba", true}, {"c:\\d", true}, {"0% o", true},
                 {"a_b", true},     {"ι", false},    {"straße", false}};
    for (const auto &caso : antes) {
        SCOPED_TRACE(caso.texto);
        RecordsetModel modelo;
        modelo.Cargar(filas);
        sentencias.clear();
        modelo.PrimeraCoincidencia(QString::fromUtf8(caso.texto));
        ASSERT_FALSE(sentencias.empty());
        EXPECT_EQ(sentencias.front().contains("`Texto` LIKE '%"), caso.conLike)
            << sentencias.front().toStdString();
    }
}

TEST_P(VentanasDeFilas, AWindowThatFailsLeavesEmptyCellsAndTheErrorRecorded) {
    PagedQuery filas(conexion, kCuerpo, QStringLiteral("IdCliente"), kVentana);
    RecordsetModel modelo;
    modelo.Cargar(filas);
    conexion.execute("DROP TABLE Clientes");
    platform::ErrorState::clear();
    EXPECT_EQ(modelo.data(modelo.index(0, 0)).toString(), "1") << "kept before the table went";
    EXPECT_FALSE(platform::ErrorState::isSet());
    EXPECT_EQ(modelo.data(modelo.index(kClientes - 1, 0)).toString(), "");
    EXPECT_TRUE(platform::ErrorState::isSet());
    platform::ErrorState::clear();
    EXPECT_EQ(modelo.PrimeraCoincidencia("Cliente"), -1);
    EXPECT_TRUE(platform::ErrorState::isSet());
}

TEST_P(VentanasDeFilas, AFailingStatementThrowsAsARecordsetOpens) {
    EXPECT_THROW(PagedQuery(conexion, "SELECT Nada FROM NoExiste", QString(), kVentana), platform::VbError);
    EXPECT_THROW(PagedQuery(conexion, kCuerpo, QStringLiteral("NoHay"), kVentana), platform::VbError);
}

INSTANTIATE_TEST_SUITE_P(Bases, VentanasDeFilas, ::testing::Values(Base::Jet, Base::MySql),
                         [](const ::testing::TestParamInfo<Base> &info) {
                             return info.param == Base::Jet ? "Jet" : "MySql";
                         });

}  // namespace

// A query that counts later shows its first window alone; scrolled to the end, the grid gets every
// row once, in the order of a whole read, and keeps a few windows of them, not the list.
TEST_P(VentanasDeFilas, CountingLaterGivesEveryRowOnceWhenScrolledToTheEnd) {
    const QString orden = QStringLiteral("Nombre, IdCliente");
    const auto entera = Entera(kCuerpo + " ORDER BY " + orden);
    PagedQuery filas(conexion, kCuerpo, orden, kVentana, true);
    RecordsetModel modelo;
    modelo.Cargar(filas);
    EXPECT_EQ(modelo.rowCount(), kVentana);
    for (const QString &sql : sentencias) EXPECT_FALSE(sql.contains("COUNT(*)")) << sql.toStdString();
    // As the grid scrolls: past the last row known it asks for more.
    std::vector<QStringList> leidas;
    for (int f = 0; f < modelo.rowCount(); ++f) {
        QStringList fila;
        for (int c = 0; c < modelo.columnCount(); ++c) fila << modelo.data(modelo.index(f, c)).toString();
        leidas.push_back(fila);
        if (f == modelo.rowCount() - 1 && modelo.canFetchMore({})) modelo.fetchMore({});
    }
    EXPECT_FALSE(modelo.canFetchMore({}));
    EXPECT_EQ(modelo.rowCount(), kClientes);
    EXPECT_TRUE(leidas == entera);
    // One read per window and one count: nothing read twice, nothing read whole.
    const qsizetype alFinal = sentencias.size();
    EXPECT_LE(alFinal, kClientes / kVentana + 4 + ClaveLeida()) << sentencias.join('\n').toStdString();
    // The first rows were let go as the grid went on: only a few windows are kept.
    EXPECT_EQ(modelo.data(modelo.index(0, 0)).toString(), entera.front().front());
    EXPECT_EQ(sentencias.size(), alFinal + 1);
}

// The search over every column gives the rows the plain LIKE gives on each database (accents and
// case as each compares them, typed signs of LIKE's kept as such), in the order of the name.
TEST_P(VentanasDeFilas, SearchOverEveryColumnGivesTheRowsOfThePlainLike) {
    const bool jet = GetParam() == Base::Jet;
    conexion.execute(
        jet ? "CREATE TABLE Personas (Id LONG, Nombre TEXT(50), Ciudad TEXT(30), Cuota LONG)"
            : "CREATE TABLE Personas (Id INT, Nombre VARCHAR(50), Ciudad VARCHAR(30), Cuota INT)");
    const QString filas[] = {
        "1, 'García, José', 'Córdoba', 10",   "2, 'O''Brien', 'Paraná', 20",
        "3, 'GARCIA Hnos', 'Río Cuarto', 50", "4, 'Gómez', 'Neuquén', 30",
        u"5, 'İnci', 'Sur', 40"_qs,           "6, '50% Descuento', 'San_Luis', 60",
        "7, 'Núñez [h]', NULL, 70",           u"8, '\u212Ailo', 'Norte', 80"_qs,
    };
    for (const QString &fila : filas)
        conexion.execute("INSERT INTO Personas (Id, Nombre, Ciudad, Cuota) VALUES (" + fila + ")");
    const QString base = QStringLiteral("SELECT Id, Nombre, Ciudad, Cuota FROM Personas WHERE Id > 0");
    const std::vector<BusquedaSql::Columna> columnas = [&] {
        std::vector<BusquedaSql::Columna> todas;
        const PagedQuery sinOrden(conexion, base, {});
        for (const auto &c : sinOrden.columns()) todas.push_back({c.name, c.adoType});
        return todas;
    }();
    const auto ids = [&](const QString &condicion) {
        PagedQuery consulta(conexion, BusquedaSql::UnirCondicion(base, condicion, Qt::CaseSensitive),
                            QStringLiteral("Nombre"), 2, true);
        RecordsetModel modelo;
        modelo.Cargar(consulta);
        modelo.ContarTodas();
        QStringList vistos;
        for (int f = 0; f < modelo.rowCount(); ++f) vistos << modelo.data(modelo.index(f, 0)).toString();
        return vistos.join(',');
    };
    struct Caso {
        const char *texto;
        const char *jet, *mySql;  // the ids, in the order of the name
    };
    const Caso casos[] = {
        // "i" sorts before "í", and " " before ","
        {"gar", "3,1", "3,1"},
        // The Jet file tells accents apart.
        {"garcia", "3", "3,1"},
        {"CÓRDOBA", "1", "1"},
        // The quote is taken as any character.
        {"o'brien", "2", "2"},
        // The dotted capital I is no "i" on the Jet file; the Kelvin sign is a "k".
        {"inci", "", "5"},
        {"kil", "8", "8"},
        // Not a number: the text columns alone.
        {"50%", "6", "6"},
        // A set on the Jet file, plain characters on MySQL.
        {"[h]", "3,7", "7"},
        {"san_", "6", "6"},
        {"30", "4", "4"},
        // Runs of ASCII on either side of a letter beyond it.
        {"ía, j", "1", "1"},
        {"zzz", "", ""},
    };
    for (const Caso &caso : casos) {
        const QString texto = BusquedaSql::SinCaracteresInvalidos(QString::fromUtf8(caso.texto));
        SCOPED_TRACE(caso.texto);
        const QString hoy = ids(BusquedaSql::CondicionTodasLasColumnas(columnas, texto));
        EXPECT_EQ(hoy, QString::fromUtf8(jet ? caso.jet : caso.mySql));
        EXPECT_EQ(ids(BusquedaSql::CondicionTodasLasColumnas(columnas, texto, conexion.dialect())), hoy);
    }
}

// A search that says which list it narrows gives the very rows of its plain statement, window by
// window, in the same order, whether its first window comes from the first rows of the list (a
// text most rows hold), or from the rows that hold it sorted alone (a text few rows hold), and
// whatever the direction of the order.
TEST_P(VentanasDeFilas, ANarrowedSearchGivesTheRowsOfItsPlainStatement) {
    struct Caso {
        const char *condicion, *orden;
        bool desdeLasPrimeras;  // the first window among the first rows of the list (Jet file)
    };
    const Caso casos[] = {
        {" (Nombre LIKE '%Cliente%' OR Localidad LIKE '%a%')", "Nombre", true},
        {" (Localidad LIKE '%Paraná 96%')", "Nombre", false},
        {" (Localidad LIKE '%Paraná 96%' OR Nombre LIKE '%Cliente 6%')", "Nombre DESC", true},
        {" (Nombre LIKE '%Cliente 6%')", "Localidad DESC", true},
        {" (Nombre LIKE '%zzz%')", "Nombre", false},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(std::string(caso.condicion) + " / " + caso.orden);
        const QString condicion = QString::fromUtf8(caso.condicion), orden = QString::fromUtf8(caso.orden);
        const QString cuerpo = BusquedaSql::UnirCondicion(kCuerpo, condicion, Qt::CaseSensitive);
        const PagedQuery llana(conexion, cuerpo, orden, 4);
        const auto esperadas = [&] {
            RecordsetModel modelo;
            modelo.Cargar(llana);
            return Filas(modelo);
        }();
        sentencias.clear();
        PagedQuery angosta(conexion, cuerpo, orden, 4, true, {kCuerpo, condicion});
        const QString primera = sentencias.join('\n');
        if (GetParam() == Base::Jet) {
            EXPECT_EQ(sentencias.size() == 2 && primera.contains("LIMIT 80)"), caso.desdeLasPrimeras)
                << primera.toStdString();
        }
        RecordsetModel modelo;
        modelo.Cargar(angosta);
        modelo.ContarTodas();
        EXPECT_TRUE(Filas(modelo) == esperadas);
        EXPECT_EQ(modelo.rowCount(), qsizetype(esperadas.size()));
    }
}

// A condition joined to a statement that holds an OR or a UNION may bind to a part of it alone.
TEST(CondicionAcotaTodo, OnlyWithoutAnOrOrAUnionToBindTo) {
    EXPECT_TRUE(BusquedaSql::CondicionAcotaTodo("SELECT * FROM Clientes WHERE Empresa=1 AND Tipo='C'"));
    EXPECT_TRUE(BusquedaSql::CondicionAcotaTodo("SELECT Orden, Origen FROM Pedidos"));
    EXPECT_FALSE(BusquedaSql::CondicionAcotaTodo("SELECT * FROM Clientes WHERE Empresa=1 or Empresa=2"));
    EXPECT_FALSE(BusquedaSql::CondicionAcotaTodo("SELECT Nombre FROM A UNION SELECT Nombre FROM B"));
}

// On MySQL the key of the one table a query reads breaks every tie by itself, so the server can walk
// an index in the order instead of sorting every row; rows of a join, or grouped, are still told
// apart by every column. The Jet file always takes every column.
TEST_P(VentanasDeFilas, OnMySqlTheTableKeyAloneBreaksTies) {
    const bool mySql = GetParam() == Base::MySql;
    const PagedQuery una(conexion, kCuerpo, QStringLiteral("Nombre"), kVentana, true);
    EXPECT_TRUE(una.windowStatement(0, 10).endsWith(mySql ? "ORDER BY Nombre, 1 LIMIT 10 OFFSET 0"
                                                          : "ORDER BY Nombre, 1, 2, 3, 4 LIMIT 10 OFFSET 0"))
        << una.windowStatement(0, 10).toStdString();
    const PagedQuery unida(
        conexion,
        "SELECT c.IdCliente, d.Nombre FROM Clientes c JOIN Clientes d ON d.Empresa = c.Empresa "
        "WHERE c.IdCliente < 3",
        QString(), kVentana, true);
    EXPECT_TRUE(unida.windowStatement(0, 10).endsWith(mySql ? "ORDER BY 1, 2 LIMIT 10 OFFSET 0"
                                                            : "c.IdCliente < 3 LIMIT 10 OFFSET 0"))
        << unida.windowStatement(0, 10).toStdString();
    const PagedQuery agrupada(conexion, "SELECT IdCliente, COUNT(*) AS N FROM Clientes GROUP BY IdCliente",
                              QStringLiteral("N"), kVentana, true);
    EXPECT_TRUE(agrupada.windowStatement(0, 10).endsWith("ORDER BY N, 1, 2 LIMIT 10 OFFSET 0"))
        << agrupada.windowStatement(0, 10).toStdString();
}

// A typed backslash is a character like any other on both databases, in the search over every
// column and in the one-column search: MySQL's LIKE would take it for its escape.
TEST_P(VentanasDeFilas, ABackslashTypedInASearchFindsItself) {
    conexion.execute("UPDATE Clientes SET Localidad = 'C:\\Datos', Nombre = 'C:\\Datos' WHERE IdCliente = 7");
    conexion.execute("UPDATE Clientes SET Localidad = 'C:Datos', Nombre = 'C:Datos' WHERE IdCliente = 8");
    const PagedQuery columnas(conexion, kCuerpo, {}, 1);
    std::vector<BusquedaSql::Columna> todas;
    for (const auto &c : columnas.columns()) todas.push_back({c.name, c.adoType});
    for (const char *texto : {"c:\\d", "\\", "\\datos"}) {
        SCOPED_TRACE(texto);
        for (const QString &condicion :
             {BusquedaSql::CondicionTodasLasColumnas(todas, QString::fromUtf8(texto), conexion.dialect()),
              BusquedaSql::CondicionUnaColumna("Nombre", QString::fromUtf8(texto), conexion.dialect())}) {
            const auto filas = Entera(BusquedaSql::UnirCondicion(kCuerpo, condicion, Qt::CaseSensitive));
            ASSERT_EQ(filas.size(), 1u) << condicion.toStdString();
            EXPECT_EQ(filas.front().front(), "7");
        }
    }
}

// A search on the order's leading column alone, where an index leads the order, walks that index
// and stops at its window: the window is the plain statement's, in the same order. Elsewhere, or
// without the index, the rows that hold the text are sorted alone as before.
TEST_P(VentanasDeFilas, AOneColumnSearchWalksTheIndexThatLeadsTheOrder) {
    const QString condicion = QStringLiteral(" (Nombre LIKE '%Cliente 6%')");
    const QString cuerpo = BusquedaSql::UnirCondicion(kCuerpo, condicion, Qt::CaseSensitive);
    const auto ventana = [&](const QString &columna, const QString &orden) {
        const auto esperadas = [&] {
            const PagedQuery llana(conexion, cuerpo, orden, 4);
            RecordsetModel modelo;
            modelo.Cargar(llana);
            return Filas(modelo);
        }();
        sentencias.clear();
        PagedQuery angosta(conexion, cuerpo, orden, 4, true, {kCuerpo, condicion, nullptr, columna});
        const QStringList alAbrir = sentencias;
        RecordsetModel modelo;
        modelo.Cargar(angosta);
        modelo.ContarTodas();
        EXPECT_TRUE(Filas(modelo) == esperadas) << orden.toStdString();
        sentencias = alAbrir;
        const QString primera = sentencias.filter("OFFSET 0").value(0);
        // The plain statement walks; sorting the matches alone reads them from a derived table.
        return !primera.isEmpty() && primera.startsWith(cuerpo) && !primera.contains("SELECT * FROM (");
    };
    // MySQL walks only where it tests the condition in the index it walks, which it may not do
    // for a LIMIT: the rows are the same either way.
    const bool jet = GetParam() == Base::Jet;
    EXPECT_TRUE(ventana("Nombre", "Nombre") || !jet);
    EXPECT_TRUE(ventana("nombre", "Nombre DESC") || !jet);
    EXPECT_FALSE(ventana("Nombre", "Localidad, Nombre")) << "the index does not lead that order";
    EXPECT_FALSE(ventana("Localidad", "Nombre")) << "the index does not hold the column looked at";
    EXPECT_FALSE(ventana({}, "Nombre")) << "a search over several columns";
    conexion.execute("DROP INDEX ix_Clientes_Nombre ON Clientes");
    EXPECT_FALSE(ventana("Nombre", "Nombre")) << "no index leads the order";
}

// A match far down the order is placed by the count of rows before it, its own row read as the
// order's keys alone: where the database walks an index in the order, the walk stays in the index.
TEST_P(VentanasDeFilas, AFarMatchIsPlacedReadingTheOrderKeysAlone) {
    PagedQuery filas(conexion, kCuerpo, QStringLiteral("Nombre"), kVentana);
    const bool jet = GetParam() == Base::Jet;
    const QString nombre = jet ? "[Nombre]" : "`Nombre`";
    const QString condicion =
        nombre + " = 'Cliente 6' AND " + (jet ? "[Localidad]" : "`Localidad`") + " = 'Córdoba'";
    sentencias.clear();
    const long fila = filas.firstRow(condicion, 0);
    EXPECT_EQ(RecordsetModel::Texto(filas.value(fila, 1)), "Cliente 6");
    EXPECT_EQ(RecordsetModel::Texto(filas.value(fila, 3)), "Córdoba");
    const QString numeracion = sentencias.filter("ROW_NUMBER() OVER").value(0);
    // Every column breaks ties on the Jet file; the table's key alone on MySQL.
    const QString claves =
        jet ? "SELECT Filas.[Nombre], Filas.[IdCliente], Filas.[Saldo], Filas.[Localidad] FROM "
            : "SELECT Filas.`Nombre`, Filas.`IdCliente` FROM ";
    EXPECT_TRUE(numeracion.contains(claves + "(SELECT * FROM (")) << numeracion.toStdString();
    EXPECT_FALSE(numeracion.contains("SELECT Filas.* FROM (SELECT * FROM (")) << numeracion.toStdString();
}

// On MySQL a look at every row that the server would make through an index that does not hold the
// columns it reads (for an EXISTS it takes a key every row holds for one that holds half of them,
// and looks every row up out of place) reads the table in stored order; a look the index holds
// stays in it. The answers are those of a whole read.
TEST_P(VentanasDeFilas, OnMySqlALookTheIndexDoesNotHoldReadsTheTableInStoredOrder) {
    if (GetParam() != Base::MySql) GTEST_SKIP() << "the hint is the server's";
    conexion.execute(
        "CREATE TABLE Muchos (IdCliente INT NOT NULL PRIMARY KEY, Empresa INT, Nombre VARCHAR(50), "
        "Localidad VARCHAR(30))");
    conexion.execute("CREATE INDEX ix_Muchos_Nombre ON Muchos (Empresa, Nombre)");
    conexion.execute(
        "INSERT INTO Muchos SELECT seq, 1, CONCAT('Cliente ', seq % 7), CONCAT('Paraná ', seq % 97) FROM "
        "seq_1_to_5000");
    conexion.driver().queryStored("ANALYZE TABLE Muchos");
    const QString cuerpo = QStringLiteral("SELECT IdCliente, Nombre, Localidad FROM Muchos WHERE Empresa=1");
    Recordset rs;
    rs.open(cuerpo + " ORDER BY Nombre, IdCliente", conexion);
    RecordsetModel entero;
    entero.Cargar(rs);
    PagedQuery filas(conexion, cuerpo, QStringLiteral("Nombre"), kVentana);
    for (const char *texto : {"paraná 96", "cliente 6", "nadie"}) {
        SCOPED_TRACE(texto);
        RecordsetModel modelo;
        modelo.Cargar(filas);
        sentencias.clear();
        EXPECT_EQ(modelo.PrimeraCoincidencia(QString::fromUtf8(texto)),
                  entero.PrimeraCoincidencia(QString::fromUtf8(texto)));
        // The looks for the column that holds the text, as a search narrowed from an earlier one
        // makes them: of the looks at every column at once, at the name and at the place, the
        // name's alone stays in the index.
        std::vector<QString> condiciones;
        for (const int columna : {1, 2})
            condiciones.push_back(CoincidenciaSql::Contiene(
                platform::db::Dialect::MySql, filas.conditionName(columna), QString::fromUtf8(texto),
                filas.quickFilter(columna, QString::fromUtf8(texto))));
        sentencias.clear();
        filas.firstHolding(condiciones);
        ASSERT_EQ(sentencias.size(), 1);
        EXPECT_EQ(sentencias.front().count("EXISTS (SELECT 1 FROM ("), 3) << sentencias.front().toStdString();
        EXPECT_EQ(sentencias.front().count("Muchos FORCE INDEX (PRIMARY)"), 2)
            << sentencias.front().toStdString();
    }
}

// On MySQL a window past the first of a table keyed by one column is read as its keys first, from
// the nearer end, then its rows by key: the walk to it stays in the index of the order. A search
// that sorts its matches alone keeps reading them once, in stored order.
TEST_P(VentanasDeFilas, OnMySqlAWindowPastTheFirstIsReadThroughItsKeys) {
    const QString orden = QStringLiteral("Nombre DESC");
    const auto entera = Entera(kCuerpo + " ORDER BY Nombre DESC, IdCliente");
    PagedQuery filas(conexion, kCuerpo, orden, kVentana);
    const bool mySql = GetParam() == Base::MySql;
    for (const long fila : {500L, 130L, kClientes - 10L}) {
        SCOPED_TRACE(fila);
        sentencias.clear();
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(RecordsetModel::Texto(filas.value(fila, c)), entera[size_t(fila)][c]);
        ASSERT_EQ(sentencias.size(), 1);
        EXPECT_EQ(sentencias.front().contains(") AS Claves JOIN ("), mySql)
            << sentencias.front().toStdString();
        if (mySql) {
            EXPECT_TRUE(sentencias.front().contains(fila > kClientes / 2
                                                        ? "`Nombre` ASC, `IdCliente` DESC LIMIT"
                                                        : "`Nombre` DESC, `IdCliente` ASC LIMIT"))
                << sentencias.front().toStdString();
        }
    }
    const QString condicion = QStringLiteral(" (Localidad LIKE '%Paraná%')");
    const QString cuerpo = BusquedaSql::UnirCondicion(kCuerpo, condicion, Qt::CaseSensitive);
    const auto halladas = Entera(cuerpo + " ORDER BY Nombre, IdCliente");
    PagedQuery angosta(conexion, cuerpo, QStringLiteral("Nombre"), kVentana, true, {kCuerpo, condicion});
    angosta.count();
    sentencias.clear();
    EXPECT_EQ(RecordsetModel::Texto(angosta.value(kVentana + 3, 0)), halladas[size_t(kVentana + 3)][0]);
    ASSERT_EQ(sentencias.size(), 1);
    EXPECT_FALSE(sentencias.front().contains(") AS Claves JOIN (")) << sentencias.front().toStdString();
}
