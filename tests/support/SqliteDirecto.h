#pragma once

#include <QString>
#include <QStringList>

struct sqlite3;

namespace platform::db {
class Connection;
}

// What a test does to a SQLite file or connection beneath the program, where the program never goes:
// a row planted past its triggers, a plan or a pragma read, the file opened as any other SQLite
// client opens it. Written here once, so no test folder reaches into the engine itself.
namespace testsupport {

// Runs `sql` on the file at `ruta` on a connection of its own, as the program repairs a file (it
// waits for other connections' locks); throws VbError when a statement fails.
void ejecutarEnArchivo(const QString &ruta, const QString &sql);
// The first column of the first row of `sql` on the file at `ruta`; 0 when there is no row.
long long enteroEnArchivo(const QString &ruta, const QString &sql);

// A plain SQLite client on the file at `ruta`, as another program would open it, nothing set.
class ClienteSqlite {
public:
    explicit ClienteSqlite(const QString &ruta);
    ~ClienteSqlite();
    ClienteSqlite(const ClienteSqlite &) = delete;
    ClienteSqlite &operator=(const ClienteSqlite &) = delete;

    bool abierto() const { return m_db != nullptr; }
    // The column `columna` of every row of `sql`, as text.
    QStringList columna(const QString &sql, int columna = 0);
    // What SQLite says when it cannot prepare `sql`; empty when it can.
    QString errorAlPreparar(const QString &sql);

private:
    sqlite3 *m_db = nullptr;
};

// The same on the program's open connection, when it is a SQLite one (esSqlite).
bool esSqlite(platform::db::Connection &conexion);
void ejecutarEnConexion(platform::db::Connection &conexion, const QString &sql);
QStringList columnaEnConexion(platform::db::Connection &conexion, const QString &sql, int columna = 0);
// How long the SQLite connection waits for another's lock before it says the file is busy.
void esperaDeOcupado(platform::db::Connection &conexion, int milisegundos);

}  // namespace testsupport
