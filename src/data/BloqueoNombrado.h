#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace platform::db {
class Connection;
}

namespace data {

// A lock of the database server by name, held from construction to soltar() (or destruction), that
// keeps the other copies of the program out of one check-then-create. A row lock cannot do it there:
// a row that does not exist yet leaves only gap locks, which every copy gets at once and which then
// deadlock their inserts. On a file it takes nothing: the writer's transaction holds the file's write
// lock. It is waited for as every lock another copy holds (tomarEnTurno): a wait that outlasts the
// bound fails as a lock held by another copy.
class BloqueoNombrado {
public:
    // For a lock that only spares retries: after a wait of its own, short, the holder goes on
    // without it.
    struct SinExigir {
        int esperaSegundos;
    };

    BloqueoNombrado(platform::db::Connection &conexion, const QString &nombre);
    BloqueoNombrado(platform::db::Connection &conexion, const QString &nombre, SinExigir sinExigir);
    ~BloqueoNombrado();
    BloqueoNombrado(const BloqueoNombrado &) = delete;
    BloqueoNombrado &operator=(const BloqueoNombrado &) = delete;

    // The SQL expression of a lock's name on the server of `conexion`, the one place every lock of
    // the program is named: of this database only, the same for every copy of one build (the
    // engine's syntax makes it). Empty where the engine has no locks by name.
    static QString nombreEnElServidor(platform::db::Connection &conexion, const QString &nombre);

    // Takes the server's lock `expresion` (as nombreEnElServidor makes it) for the session of
    // `conexion`: at once when it is free, else in the order the copies asked for it, waiting at most
    // what the bound of a lock's wait leaves (platform::db::LockWait: one statement's, within the
    // operation it is part of), shown and with the windows painted as every such wait. False when
    // another session kept it that long. The statement goes through the connection's hook. An empty
    // `expresion` (no locks by name) is taken at once, with nothing sent.
    static bool tomarEnTurno(platform::db::Connection &conexion, const QString &expresion);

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
    // With `esperaSegundos`, a wait of its own; without, in turn (tomarEnTurno).
    bool tomar(platform::db::Connection &conexion, const QString &nombre, std::optional<int> esperaSegundos);

    platform::db::Connection *m_conexion = nullptr;
    QString m_nombre;
};

}  // namespace data
