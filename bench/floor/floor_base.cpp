// The starting database of the floor programs: the family schema and the demo data as the program's
// own installer makes them, and the pending orders of the generation benchmark (TRAMVALE_BENCH_PEDIDOS,
// default 1000, of 10 lines each).
//   floor_base FILE              a Jet file (SQLite) at FILE
//   floor_base --mariadb NAME    database NAME on the server of TRAMVALE_TEST_DSN, made again
//   floor_base --quitar NAME     drops that database
#include "data/SchemaInstaller.h"
#include "demo/DemoData.h"
#include "platform/db/Connection.h"
#include "platform/runtime/ErrorState.h"
#include "support/InsercionEnLotes.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

namespace {

constexpr int LineasPorPedido = 10;
constexpr int PrimerNroInterno = 500001;
constexpr int PrimerNumero = 5001;

int pedidos() {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("TRAMVALE_BENCH_PEDIDOS", &ok);
    return ok && n > 0 ? n : 1000;
}

// Orders of customer 1 at list 1, line l of product 1 + l % 6, quantity l + 1, price 100.
void cargarPedidos(platform::db::Connection &c, int n) {
    demo::cargarDatosFamilia(c);
    testsupport::cargarPedidosEnLotes(c, n, LineasPorPedido, PrimerNroInterno, PrimerNumero);
}

}  // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool quitar = args.size() == 3 && args.at(1) == QLatin1String("--quitar");
    const bool mySql = quitar || (args.size() == 3 && args.at(1) == QLatin1String("--mariadb"));
    if (args.size() != 2 && !mySql) {
        std::fprintf(stderr,
                     "uso: floor_base ARCHIVO | floor_base --mariadb BASE | floor_base --quitar BASE\n");
        return 2;
    }
    try {
        platform::db::Connection c;
        if (mySql) {
            const QString nombre = args.at(2);
            c.open(QStringLiteral("DSN=") + qEnvironmentVariable("TRAMVALE_TEST_DSN") + ';');
            c.execute(QStringLiteral("DROP DATABASE IF EXISTS ") + nombre);
            if (quitar) return 0;
            c.execute(QStringLiteral("CREATE DATABASE ") + nombre +
                      QStringLiteral(" CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci"));
            c.execute(QStringLiteral("USE ") + nombre);
        } else {
            QFile::remove(args.at(1));
            schema::createJetDatabase(c, args.at(1));
        }
        schema::createFamilyDatabase(c);
        cargarPedidos(c, pedidos());
    } catch (const platform::VbError &e) {
        std::fprintf(stderr, "floor_base: %s\n", qPrintable(e.description()));
        return 1;
    }
    return 0;
}
