// A search read in key ranges on the MySQL server while another copy of the program writes: a row
// the ranges found that the other copy changes before the answer is put together sends the search to
// the single statement, so the grid shows what the single statement shows. On the Jet file the
// single statement always reads, with the same answers.
#include "controls/BusquedaSql.h"
#include "controls/RecordsetModel.h"
#include "platform/db/Connection.h"
#include "platform/db/PagedQuery.h"
#include "platform/db/ParallelReaders.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/ErrorState.h"
#include "support/BaseDePrueba.h"

#include <gtest/gtest.h>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

using platform::db::PagedQuery;
using platform::db::ParallelReaders;

namespace {

using testsupport::Motor;

const QString kLista =
    QStringLiteral("SELECT IdCliente, Nombre, Localidad, Saldo, Alta FROM Clientes WHERE Empresa=1");

// Customers 1..1000, named "Cliente " and the key's remainder by 7: the name ties every 7 keys; a
// balance and a date, some Null. The readers split the keys into three ranges: 1-334, 335-668,
// 669-1000.
class BusquedaConcurrente : public ::testing::TestWithParam<Motor> {
protected:
    void SetUp() override {
        platform::ErrorState::clear();
        if (EnPartes() && !testsupport::OdbcTestDatabase::available())
            GTEST_SKIP() << "TRAMVALE_TEST_DSN is not set";
        base = std::make_unique<testsupport::BaseDePrueba>(GetParam());
        conexion.open(base->texto());
        conexion.execute(base->segun(
            "CREATE TABLE Clientes (IdCliente LONG CONSTRAINT PrimaryKey PRIMARY KEY, Empresa INTEGER, "
            "Nombre TEXT(50), Localidad TEXT(30), Saldo CURRENCY, Alta DATETIME)",
            "CREATE TABLE Clientes (IdCliente INT NOT NULL PRIMARY KEY, Empresa INT, Nombre VARCHAR(50), "
            "Localidad VARCHAR(30), Saldo DECIMAL(16,4), Alta DATETIME)"));
        conexion.beginTrans();
        for (int id = 1; id <= 1000; ++id) {
            const QString alta = id % 5 == 0 ? QStringLiteral("NULL")
                                             : base->segun(QStringLiteral("#01/%1/2024 10:30:00#"),
                                                           QStringLiteral("'2024-01-%1 10:30:00'"))
                                                   .arg(id % 28 + 1);
            conexion.execute(
                QStringLiteral("INSERT INTO Clientes (IdCliente, Empresa, Nombre, Localidad, Saldo, Alta) "
                               "VALUES (%1, 1, 'Cliente %2', 'Paraná', %3, %4)")
                    .arg(id)
                    .arg(id % 7)
                    .arg(id % 3 == 0 ? QStringLiteral("NULL") : QString::number(id * 1.25))
                    .arg(alta));
        }
        conexion.commitTrans();
        otra.open(base->texto());
        // Every statement of the test's connection is seen; `antes`, when set, runs before the first
        // one it is asked for (the other copy writes then), and once only.
        conexion.setStatementHook([this](const QString &sql) {
            sentencias << sql;
            if (antes && antes(sql)) {
                antes = nullptr;
                for (const QString &cambio : cambios) otra.execute(cambio);
                cambiada = true;
            }
        });
    }

    bool EnPartes() const { return GetParam() == Motor::MySql; }

    // From the next statement that `cuando` takes, the other copy runs `sql`.
    void CambiarAntesDe(std::function<bool(const QString &)> cuando, QStringList sql) {
        antes = std::move(cuando);
        cambios = std::move(sql);
        cambiada = false;
    }

    // Every row of the query as the grid reads them, once counted.
    static std::vector<QStringList> Filas(const PagedQuery &consulta) {
        std::vector<QStringList> filas(size_t(consulta.count()));
        for (size_t f = 0; f < filas.size(); ++f)
            for (int c = 0; c < int(consulta.columns().size()); ++c)
                filas[f] << RecordsetModel::Texto(consulta.value(long(f), c));
        return filas;
    }

    // "qqq" in the names of keys 5 and 20 of the first range and 900 of the last, in that order.
    void NombrarQqq() {
        conexion.execute(
            "UPDATE Clientes SET Nombre = 'Cliente 6 qqq a', Localidad = 'Paraná' WHERE IdCliente = 5");
        conexion.execute("UPDATE Clientes SET Nombre = 'Cliente 6 qqq b' WHERE IdCliente = 20");
        conexion.execute("UPDATE Clientes SET Nombre = 'Cliente 6 qqq c' WHERE IdCliente = 900");
    }

    // The whole list as the grid holds it, counted, its searches read in ranges where they can.
    struct Grilla {
        explicit Grilla(platform::db::Connection &conexion)
            : filas(conexion, kLista, QStringLiteral("Nombre"), 4, true, {{}, {}, &lectores}) {
            modelo.Cargar(filas);
            modelo.ContarTodas();
        }
        ParallelReaders lectores{3, 1};
        const PagedQuery filas;
        RecordsetModel modelo;
    };

    // The row of the single statement's list that "qqq" finds first, and its key.
    std::pair<int, QString> PrimeraSegunLaUnica() {
        platform::db::Recordset rs;
        rs.open(kLista + " ORDER BY Nombre, IdCliente", conexion);
        RecordsetModel entero;
        entero.Cargar(rs);
        const int fila = entero.PrimeraCoincidencia(QStringLiteral("qqq"));
        return {fila, entero.Valor(fila, 0).toString()};
    }

    // The search for "Cliente 6" past key 700, all its matches in the last range, with its first window
    // read in parts where it can; `unica`: whether the single statement read the window after all.
    std::unique_ptr<PagedQuery> BuscarCliente6(ParallelReaders &lectores, bool unica) {
        sentencias.clear();
        auto enPartes =
            std::make_unique<PagedQuery>(conexion, CuerpoCliente6(), QStringLiteral("Nombre"), 4, true,
                                         PagedQuery::Narrowing{kLista, kCliente6, &lectores});
        EXPECT_TRUE(cambiada) << sentencias.join('\n').toStdString();
        antes = nullptr;
        if (EnPartes()) {
            EXPECT_EQ(sentencias.filter(QStringLiteral("LIMIT 4 OFFSET 0")).isEmpty(), !unica);
        }
        return enPartes;
    }
    static QString CuerpoCliente6() {
        return BusquedaSql::UnirCondicion(kLista, kCliente6, Qt::CaseSensitive);
    }
    static inline const QString kCliente6 =
        QStringLiteral(" (Nombre LIKE '%Cliente 6%' AND IdCliente > 700)");

    std::unique_ptr<testsupport::BaseDePrueba> base;
    platform::db::Connection conexion, otra;
    QStringList sentencias;
    std::function<bool(const QString &)> antes;
    QStringList cambios;
    bool cambiada = false;
};

// Find as you type over the whole list: "qqq" is held by keys 5 and 20 of the first range and 900 of
// the last; each range keeps its first, 5 and 900. When the other copy changes 5 after the ranges
// read, the first match is 20, which no range kept: the single statement finds it.
TEST_P(BusquedaConcurrente, FindAsYouTypeGivesTheSingleStatementsRowWhenAFoundRowChanges) {
    const struct {
        const char *cambio;
        const char *hallada;  // the key of the row found
    } casos[] = {
        {"", "5"},  // nothing changed: the ranges' answer stands
        {"UPDATE Clientes SET Nombre = 'Cliente 6 sin' WHERE IdCliente = 5", "20"},    // no longer holds it
        {"UPDATE Clientes SET Nombre = 'Cliente 6 qqq z' WHERE IdCliente = 5", "20"},  // now after 900
        // Now in the second column alone: the first column's match wins wherever it is.
        {"UPDATE Clientes SET Nombre = 'Cliente 6 sin', Localidad = 'qqq' WHERE IdCliente = 5", "20"},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.cambio);
        const bool cambia = *caso.cambio != 0;
        NombrarQqq();
        Grilla grilla(conexion);
        RecordsetModel &modelo = grilla.modelo;
        // Between the ranges' pass and the read of the rows they found; on the Jet file, before the
        // search.
        CambiarAntesDe([this](const QString &sql) { return !EnPartes() || sql.contains("` IN ("); },
                       cambia ? QStringList{QString::fromUtf8(caso.cambio)} : QStringList{});
        sentencias.clear();
        const int fila = modelo.PrimeraCoincidencia(QStringLiteral("qqq"));
        EXPECT_TRUE(cambiada) << sentencias.join('\n').toStdString();
        antes = nullptr;
        if (EnPartes()) {
            // The ranges served; after a change, the single pass over every row too.
            EXPECT_FALSE(sentencias.filter(QStringLiteral("` IN (")).isEmpty());
            const bool unica = std::any_of(sentencias.begin(), sentencias.end(), [](const QString &sql) {
                return sql.contains(QStringLiteral("ColumnaBuscada")) &&
                       !sql.contains(QStringLiteral(" IN ("));
            });
            EXPECT_EQ(unica, cambia) << sentencias.join('\n').toStdString();
        }
        platform::db::Recordset rs;
        rs.open(kLista + " ORDER BY Nombre, IdCliente", conexion);
        RecordsetModel entero;
        entero.Cargar(rs);
        EXPECT_EQ(fila, PrimeraSegunLaUnica().first);
        EXPECT_EQ(modelo.Valor(fila, 0).toString(), QString::fromUtf8(caso.hallada));
        EXPECT_EQ(modelo.rowCount(), entero.rowCount());
        EXPECT_FALSE(platform::ErrorState::isSet());
    }
}

// "qqq" held by keys 5, 20 and 900; the ranges keep 5 and 900. Between the ranges' pass and the read
// of the rows they found another copy adds a row, or renames key 500 of the middle range, so that it
// holds "qqq" and sorts before 5: no range gave it, and the row found is the single statement's.
TEST_P(BusquedaConcurrente, FindAsYouTypeGivesTheSingleStatementsRowWhenARowBeginsToMatchAheadOfIt) {
    const struct {
        const char *cambio;
        const char *deshacer;
        const char *hallada;
    } casos[] = {
        {"INSERT INTO Clientes (IdCliente, Empresa, Nombre, Localidad, Saldo) VALUES (1001, 1, "
         "'Cliente 6 qqq 0', 'Paraná', 12.5)",
         "DELETE FROM Clientes WHERE IdCliente = 1001", "1001"},
        {"UPDATE Clientes SET Nombre = 'Cliente 6 qqq 0' WHERE IdCliente = 500",
         "UPDATE Clientes SET Nombre = 'Cliente 3' WHERE IdCliente = 500", "500"},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.cambio);
        NombrarQqq();
        Grilla grilla(conexion);
        CambiarAntesDe([this](const QString &sql) { return !EnPartes() || sql.contains("` IN ("); },
                       {QString::fromUtf8(caso.cambio)});
        sentencias.clear();
        const int fila = grilla.modelo.PrimeraCoincidencia(QStringLiteral("qqq"));
        EXPECT_TRUE(cambiada) << sentencias.join('\n').toStdString();
        antes = nullptr;
        if (EnPartes()) {
            EXPECT_FALSE(sentencias.filter(QStringLiteral("` IN (")).isEmpty());
        }
        EXPECT_EQ(std::pair(fila, QString::fromUtf8(caso.hallada)), PrimeraSegunLaUnica())
            << sentencias.join('\n').toStdString();
        EXPECT_FALSE(platform::ErrorState::isSet());
        conexion.execute(QString::fromUtf8(caso.deshacer));
    }
}

// A search whose matches all lie in the last range (keys 706, 713, ... 1000 of "Cliente 6"): that
// range gives the first window alone. A row of it the other copy deletes or changes before the
// window is put together leaves a place a later row must take: the window and the count are the
// single statement's, not a short window taken for the whole list.
TEST_P(BusquedaConcurrente, AFirstWindowReadInPartsThatAnotherCopyChangedIsTheSingleStatements) {
    const struct {
        const char *cambio;
        long cuenta;  // of the single statement after it
    } casos[] = {
        {"", 43},  // nothing changed: the window the ranges gave stands
        {"DELETE FROM Clientes WHERE IdCliente = 713", 42},
        {"UPDATE Clientes SET Nombre = 'Cliente 5' WHERE IdCliente = 713", 42},    // no longer holds it
        {"UPDATE Clientes SET Nombre = 'Cliente 6 z' WHERE IdCliente = 706", 43},  // now after 734
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.cambio);
        const bool cambia = *caso.cambio != 0;
        conexion.execute("DELETE FROM Clientes WHERE IdCliente IN (706, 713)");
        for (const char *id : {"706", "713"})
            conexion.execute(
                QStringLiteral("INSERT INTO Clientes (IdCliente, Empresa, Nombre, Localidad, Saldo) "
                               "VALUES (%1, 1, 'Cliente 6', 'Paraná', 12.5)")
                    .arg(QString::fromUtf8(id)));
        ParallelReaders lectores(3, 1);
        // Between the ranges' read and the read of the rows they gave; on the Jet file, first.
        CambiarAntesDe(
            [this](const QString &sql) {
                return !EnPartes() || (sql.contains("FORCE INDEX (PRIMARY)") && sql.contains("` IN ("));
            },
            cambia ? QStringList{QString::fromUtf8(caso.cambio)} : QStringList{});
        // After a change the single statement read the window.
        const std::unique_ptr<PagedQuery> leida = BuscarCliente6(lectores, cambia);
        const PagedQuery &enPartes = *leida;
        const PagedQuery llana(conexion, CuerpoCliente6(), QStringLiteral("Nombre"), 4);
        EXPECT_EQ(enPartes.size(), 4L);
        EXPECT_FALSE(enPartes.counted());
        EXPECT_EQ(enPartes.count(), caso.cuenta);
        EXPECT_TRUE(Filas(enPartes) == Filas(llana));
        EXPECT_EQ(llana.count(), caso.cuenta);
    }
}

// Another copy adds a row past the highest key after the ranges' ends were read and before the
// readers read: a range still holds it, so the first match and the first window are the single
// statement's, the added row among them.
TEST_P(BusquedaConcurrente, ARowAddedPastTheLastKeyBeforeTheRangesReadIsInARange) {
    const auto alAbrirLectores = [this](const QString &sql) {
        return !EnPartes() || sql.contains(QStringLiteral("THREADS_CONNECTED"));
    };
    const QString agregar = QStringLiteral(
        "INSERT INTO Clientes (IdCliente, Empresa, Nombre, Localidad, Saldo) VALUES (%1, 1, '%2', 'Paraná', "
        "12.5)");
    {
        NombrarQqq();
        Grilla grilla(conexion);
        CambiarAntesDe(alAbrirLectores, {agregar.arg(1001).arg(QStringLiteral("Cliente 6 qqq 0"))});
        sentencias.clear();
        const int fila = grilla.modelo.PrimeraCoincidencia(QStringLiteral("qqq"));
        EXPECT_TRUE(cambiada) << sentencias.join('\n').toStdString();
        antes = nullptr;
        if (EnPartes()) {
            EXPECT_FALSE(sentencias.filter(QStringLiteral("` IN (")).isEmpty());
        }
        EXPECT_EQ(std::pair(fila, QStringLiteral("1001")), PrimeraSegunLaUnica());
    }
    ParallelReaders lectores(3, 1);
    CambiarAntesDe(alAbrirLectores, {agregar.arg(1002).arg(QStringLiteral("A Cliente 6"))});
    const std::unique_ptr<PagedQuery> enPartes = BuscarCliente6(lectores, false);
    const PagedQuery llana(conexion, CuerpoCliente6(), QStringLiteral("Nombre"), 4);
    EXPECT_EQ(RecordsetModel::Texto(enPartes->value(0, 0)), QStringLiteral("1002"));
    EXPECT_EQ(enPartes->count(), llana.count());
    EXPECT_TRUE(Filas(*enPartes) == Filas(llana));
}

INSTANTIATE_TEST_SUITE_P(Bases, BusquedaConcurrente, ::testing::Values(Motor::Jet, Motor::MySql),
                         testsupport::nombreDeMotor);

}  // namespace
