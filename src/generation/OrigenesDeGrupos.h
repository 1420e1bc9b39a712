#pragma once

#include "generation/MarcasOrigen.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace platform::db {
class Connection;
}
class FilasTramelo;

// What the run reads of its groups' origins before it writes them, for the next groups at once:
// the groups' rows as the run reads them once, and one read of the origins (up to 500 a
// statement) in place of two statements a group. The message about a group names its first origin
// as read here, before the group wrote anything, so it never depends on a connection the failure
// may have taken; a batch's group whose origins another copy marked is skipped at once. What was
// read may grow old: the marking statement stays the guarantee, and the run forgets what it read
// of the origins when it finds a group taken or begins a batch after another copy wrote them (the
// work table's rows stay: no other copy writes them).
class OrigenesDeGrupos {
public:
    // A batch of the file holds at most as many groups: one read at its start covers it.
    static constexpr std::size_t GruposPorLectura = 50;

    struct Lectura {
        std::optional<MarcasOrigen::Origen> primero;  // the group's first origin; none when gone
        bool tomados = false;       // a batch origin that another copy marked since it was chosen
        bool fueraDeRango = false;  // an origin with a line the loading found beyond the money type
        // The first origin as messages name it; empty when gone.
        QString Primero() const { return primero ? primero->Texto() : QString(); }
    };

    // `grupos` in ascending order, as the run writes them and `filas` reads them; `soloPendientes`
    // for a batch, whose origins were all pending when chosen. `filas` must outlive this.
    OrigenesDeGrupos(FilasTramelo &filas, std::vector<std::int32_t> grupos, QString tablaOrigen,
                     bool soloPendientes, std::vector<std::int32_t> fueraDeRango);

    // The group's reading, read with the groups that follow it when not at hand. Failures reach the
    // caller.
    Lectura De(platform::db::Connection &trabajo, platform::db::Connection &principal, std::int32_t numero);
    void Olvidar() {
        m_leidas.clear();
        m_marca.reset();
    }
    // Whether what was read still is what the file holds: neither another copy nor this
    // connection wrote the origins' table since (on a file that tells it; a server never does).
    bool Vigente(platform::db::Connection &principal);

private:
    FilasTramelo &m_filas;
    std::vector<std::int32_t> m_grupos;
    QString m_tablaOrigen;
    bool m_soloPendientes;
    std::vector<std::int32_t> m_fueraDeRango;
    std::unordered_map<std::int32_t, Lectura> m_leidas;
    QString m_tablaLeida;                  // the table the origins are read from
    std::optional<std::uint64_t> m_marca;  // its change stamp when they were read
};
