#pragma once

#include <QString>
#include <functional>

namespace platform::db {
class Connection;
}

namespace data {

// A lock of the MySQL server by name, held from construction to soltar() (or destruction), that
// keeps the other copies of the program out of one check-then-create. A row lock cannot do it there:
// a row that does not exist yet leaves only gap locks, which every copy gets at once and which then
// deadlock their inserts. On a Jet file it takes nothing: the writer's transaction holds the file's write
// lock. A wait longer than ten seconds fails as a lock held by another copy.
class BloqueoNombrado {
public:
    // For a lock that only spares retries: after the wait the holder goes on without it.
    struct SinExigir {
        int esperaSegundos;
    };

    BloqueoNombrado(platform::db::Connection &conexion, const QString &nombre);
    BloqueoNombrado(platform::db::Connection &conexion, const QString &nombre, SinExigir sinExigir);
    ~BloqueoNombrado();
    BloqueoNombrado(const BloqueoNombrado &) = delete;
    BloqueoNombrado &operator=(const BloqueoNombrado &) = delete;

    // The SQL expression of a lock's name on the server, the one place every lock of the program
    // is named. The server's names are shared by all its databases, so the database comes first;
    // MySQL refuses a name over 64 characters, and a database's name may have 64 by itself, so it
    // goes in as a digest of fixed length. Every copy of one build makes the same name.
    static QString nombreEnElServidor(const QString &nombre);

    // Sees every name nombreEnElServidor makes, as the expression sent (tests check what the
    // server gets); none by default.
    using Observador = std::function<void(const QString &expresion)>;
    static void observar(Observador observador);

    // True while this holds the server's lock.
    bool tomado() const { return m_conexion != nullptr; }
    // Lets the server's lock go now, at the end of the work it kept apart: what was kept for the end
    // of the work is told then, once nobody waits on the lock. The destructor lets a lock still held
    // go without telling anything (it may run while an exception unwinds).
    void soltar();

private:
    // Lets the server's lock go; false when none was held.
    bool liberar();
    bool tomar(platform::db::Connection &conexion, const QString &nombre, int esperaSegundos);

    platform::db::Connection *m_conexion = nullptr;
    QString m_nombre;
};

}  // namespace data
