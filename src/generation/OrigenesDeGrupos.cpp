/*
 * Reads the origins of several groups at once and answers later requests from memory. De collects
 * the origins of the group asked for and of the groups after it, reads them together and keeps one
 * Lectura a group, along with the change stamp of the origins' table. A kept answer is returned
 * without checking its age, so the caller has to ask Vigente and call Olvidar when the readings no
 * longer serve.
 */
#include "generation/OrigenesDeGrupos.h"

#include "generation/FilasTramelo.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Conversions.h"
#include "vouchers/EnlaceComprobante.h"

#include <algorithm>
#include <cassert>
#include <unordered_set>
#include <utility>

OrigenesDeGrupos::OrigenesDeGrupos(FilasTramelo &filas, std::vector<std::int32_t> grupos, QString tablaOrigen,
                                   bool soloPendientes, std::vector<std::int32_t> fueraDeRango)
    : m_filas(filas),
      m_grupos(std::move(grupos)),
      m_tablaOrigen(std::move(tablaOrigen)),
      m_soloPendientes(soloPendientes),
      m_fueraDeRango(std::move(fueraDeRango)),
      m_tablaLeida(EnlaceComprobante::TablaComprobantes(m_tablaOrigen)) {
    // De looks for the following groups with a binary search, which needs ascending order.
    assert(std::is_sorted(m_grupos.begin(), m_grupos.end()));
}

OrigenesDeGrupos::Lectura OrigenesDeGrupos::De(platform::db::Connection &trabajo,
                                               platform::db::Connection &principal, std::int32_t numero) {
    if (const auto leida = m_leidas.find(numero); leida != m_leidas.end()) return leida->second;
    // The group and those that follow it whose rows the same read of the work table brought, so
    // that the groups' paths find them there too.
    std::vector<std::pair<std::int32_t, std::vector<std::int32_t>>> grupos;  // each with its origins
    std::vector<std::int32_t> todos;
    std::unordered_set<std::int32_t> vistos;
    const auto suyos = [&](std::int32_t grupo) {
        std::vector<std::int32_t> origenes;
        MarcasOrigen::OrigenesEnOrden enOrden(origenes);
        for (FilasGrupo filas = m_filas.Grupo(trabajo, grupo); !filas.EOF_(); filas.moveNext()) {
            const std::int32_t origen = platform::CLng(filas.value(FilasGrupo::NroInterno));
            enOrden.Agregar(origen);
            // An origin that occurs in several rows or groups is asked for once.
            if (vistos.insert(origen).second) todos.push_back(origen);
        }
        // Groups without origins are left out, so deGrupo.front() below always has an element.
        if (!origenes.empty()) grupos.emplace_back(grupo, std::move(origenes));
    };
    suyos(numero);
    auto siguiente = std::upper_bound(m_grupos.begin(), m_grupos.end(), numero);
    // Counting starts at 1 for the group already added, so at most 49 more join it. The first
    // group whose rows are not yet in memory ends the loop, which keeps this from reading the work
    // table further ahead.
    for (std::size_t n = 1; n < GruposPorLectura && siguiente != m_grupos.end() && m_filas.Leido(*siguiente);
         ++n, ++siguiente)
        suyos(*siguiente);
    // Taken before the read: a write of another copy while it goes on moves it too.
    const auto marca = principal.changeStamp({m_tablaLeida});
    const auto origenes = MarcasOrigen::LeerOrigenes(principal, m_tablaOrigen, todos);
    // Cleared only after both reads have succeeded: if one throws, the earlier readings stay
    // paired with their own stamp.
    m_leidas.clear();
    m_marca = marca;
    for (const auto &[grupo, deGrupo] : grupos) {
        Lectura &lectura = m_leidas[grupo];
        if (const auto primero = origenes.find(deGrupo.front()); primero != origenes.end())
            lectura.primero = primero->second;
        for (const std::int32_t origen : deGrupo) {
            const auto leido = origenes.find(origen);
            // An origin that the read did not find does not count as taken; if it is the group's
            // first one, primero stays empty instead.
            if (m_soloPendientes && leido != origenes.end() && !leido->second.pendiente)
                lectura.tomados = true;
            if (std::find(m_fueraDeRango.begin(), m_fueraDeRango.end(), origen) != m_fueraDeRango.end())
                lectura.fueraDeRango = true;
        }
    }
    // The subscript also stores the empty reading, so a second request for that group is answered
    // at the top without another read.
    return m_leidas[numero];  // a group without rows has nothing to tell
}

bool OrigenesDeGrupos::Vigente(platform::db::Connection &principal) {
    // Without a stamp, or with nothing kept, the answer is no, and the table's stamp is not asked
    // for.
    return m_marca && !m_leidas.empty() && principal.changeStamp({m_tablaLeida}) == m_marca;
}
