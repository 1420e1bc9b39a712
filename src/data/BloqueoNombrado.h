#pragma once

#include <QString>

namespace platform::db {
class Connection;
}

namespace data {

// A lock of the MySQL server by name, held from construction to destruction, that keeps the other
// copies of the program out of one check-then-create. A row lock cannot do it there: a row that
// does not exist yet leaves only gap locks, which every copy gets at once and which then deadlock
// their inserts. On a Jet file it takes nothing: the writer's transaction holds the file's write
// lock. A wait longer than ten seconds fails as a lock held by another copy.
class BloqueoNombrado {
public:
    BloqueoNombrado(platform::db::Connection &conexion, const QString &nombre);
    ~BloqueoNombrado();
    BloqueoNombrado(const BloqueoNombrado &) = delete;
    BloqueoNombrado &operator=(const BloqueoNombrado &) = delete;

private:
    platform::db::Connection *m_conexion = nullptr;
    QString m_nombre;
};

}  // namespace data
