#pragma once

#include "platform/runtime/ErrorState.h"

#include <QString>
#include <chrono>
#include <cstdint>

namespace platform::db {
class Connection;
}

// With a data source the numbers of one table are taken one writer at a time: the server gives no
// key on the series, so a named lock held from the start of the output voucher to its end keeps
// two copies from reading the same highest number.
namespace BloqueoSerie {

// In turn with the other copies that wait for it (data::BloqueoNombrado::tomarEnTurno): the wait is
// shown and bounded as every other wait for another copy, and no copy waits behind later ones.
bool Tomar(platform::db::Connection &db2, const QString &tabla);
// Once the voucher's transaction has ended; a lost connection has already let it go.
void Soltar(platform::db::Connection &db2, const QString &tabla);
// What a save is told when another terminal held the numbering for the whole wait.
platform::VbError SinNumeracion(const QString &tabla);

// While an object of this lives on a thread (a generation run installs one for its groups), the
// lock a voucher took is kept after its commit for the next voucher of the same session and table,
// until the voucher that finds it older than `Plazo` lets it go: other copies wait at most that and
// one voucher more, and the run spares two requests a voucher. It goes when the object does, or
// at Liberar (before the run shows anything).
class Corrida {
public:
    static constexpr std::chrono::milliseconds Plazo{100};
    explicit Corrida(std::chrono::milliseconds plazo = Plazo);
    ~Corrida();
    Corrida(const Corrida &) = delete;
    Corrida &operator=(const Corrida &) = delete;
    static void Liberar();

private:
    friend bool Tomar(platform::db::Connection &, const QString &);
    friend void Soltar(platform::db::Connection &, const QString &);
    std::chrono::milliseconds m_plazo;
    platform::db::Connection *m_conexion = nullptr;
    QString m_tabla;
    std::uint64_t m_sesion = 0;
    std::chrono::steady_clock::time_point m_desde;
};

}  // namespace BloqueoSerie
