#include "dispatches/clsDespachosCandidatos.h"

#include "data/ConexionPrincipal.h"
#include "platform/db/Connection.h"
#include "session/EstadoSesion.h"

#include <mutex>

namespace {

// What the read of the dispatches reads.
const QStringList TablasLeidas = {QStringLiteral("DespachosDetalle"), QStringLiteral("DespachosEncabezado"),
                                  QStringLiteral("xEstados")};

// The reads kept are those of one connection at one change stamp of the tables, for one company
// and branch.
struct Contexto {
    std::uint64_t marca = 0;
    std::int32_t empresa = 0;
    std::int32_t sucursal = 0;
    bool operator==(const Contexto &) const = default;
};

struct Memoria {
    std::mutex mutex;
    std::optional<Contexto> contexto;
    DespachosPorProducto productos;
    std::size_t filas = 0;  // filasDe of them all

    void vaciar() {
        productos.clear();
        filas = 0;
    }
};

// What a product's read holds, in the rows of its lists and maps.
std::size_t filasDe(const DespachosDeProducto &despachos) {
    std::size_t filas = despachos.encabezados.size() + despachos.origenes.size() + despachos.nombres.size();
    for (const auto &[combinacion, lista] : despachos.candidatos) filas += lista.size();
    return filas;
}

Memoria &memoria() {
    static Memoria m;
    return m;
}

}  // namespace

DespachosPorProducto clsDespachosCandidatos::Leer(const std::set<std::int32_t> &productos, bool conEtiquetas,
                                                  Lector leer) {
    platform::db::Connection &conexion = data::ConexionPrincipalAbierta();
    const std::optional<std::uint64_t> marca = conexion.changeStamp(TablasLeidas);
    if (!marca) return leer(productos, conEtiquetas);
    const mMainTramvale::EstadoSesion &sesion = mMainTramvale::Sesion();
    const Contexto contexto{*marca, sesion.EmpresaActual, sesion.SucursalActual};
    Memoria &m = memoria();
    DespachosPorProducto guardados;
    std::set<std::int32_t> faltan;
    {
        const std::lock_guard<std::mutex> bloqueo(m.mutex);
        if (m.contexto != contexto) {
            m.vaciar();
            m.contexto = contexto;
        }
        for (std::int32_t p : productos) {
            const auto guardado = m.productos.find(p);
            if (guardado != m.productos.end())
                guardados.emplace(p, guardado->second);
            else
                faltan.insert(p);
        }
    }
    if (faltan.empty()) return guardados;
    DespachosPorProducto leidos = leer(faltan, true);
    // A change while they were read (another copy's commit) leaves them unkept, and the kept ones
    // are of before it: everything is read at one moment then.
    if (conexion.changeStamp(TablasLeidas) != marca)
        return guardados.empty() ? leidos : leer(productos, true);
    {
        const std::lock_guard<std::mutex> bloqueo(m.mutex);
        std::size_t filas = 0;
        for (const auto &[p, despachos] : leidos) filas += filasDe(*despachos);
        if (m.contexto == contexto && leidos.size() <= MaximoDeProductos && filas <= MaximoDeFilas) {
            if (m.productos.size() + leidos.size() > MaximoDeProductos || m.filas + filas > MaximoDeFilas)
                m.vaciar();
            m.productos.insert(leidos.begin(), leidos.end());
            m.filas += filas;
        }
    }
    guardados.merge(leidos);
    return guardados;
}

void clsDespachosCandidatos::Olvidar() {
    Memoria &m = memoria();
    const std::lock_guard<std::mutex> bloqueo(m.mutex);
    m.vaciar();
    m.contexto.reset();
}
