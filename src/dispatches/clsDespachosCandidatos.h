#pragma once

#include "dispatches/clsDespachos.h"

#include <QString>
#include <QVariant>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

// What one read of the dispatches of the current company and branch gives of a product, over all
// its combinations: per combination the dispatches that received it, oldest first, and what the
// labels of those dispatches need.
struct DespachosDeProducto {
    std::map<std::int32_t, std::vector<clsDespachos::CandidatoDespacho>> candidatos;  // by combination
    // Per dispatch its number and origin; per dispatch and this product the origin the product's
    // rows agree on (none when they differ); per origin code its name (nothing for a code without a
    // row).
    std::map<std::int32_t, std::pair<QString, QVariant>> encabezados;
    std::map<std::pair<std::int32_t, std::int32_t>, QVariant> origenes;
    std::map<long, std::optional<QString>> nombres;
};
// Shared with the memory when kept: a read it does not hold (use_count 1) is its caller's alone.
using DespachosPorProducto = std::map<std::int32_t, std::shared_ptr<DespachosDeProducto>>;

// Every save reads the same dispatches again (one object per save), although nothing on the voucher
// path writes DespachosDetalle, DespachosEncabezado or xEstados: on a connection that can tell
// whether they changed (SQLite), the reads of ConexionPrincipal are kept for the process, for one
// connection, company and branch at a time, while nothing (this program, another copy, a rollback)
// can have changed those tables. Elsewhere every call reads.
class clsDespachosCandidatos {
public:
    // Reads the dispatches of the products (each product once), with the labels' data or not.
    using Lector = DespachosPorProducto (*)(const std::set<std::int32_t> &productos, bool conEtiquetas);

    // The products' dispatches, those kept as they were read, the rest read by `leer` (always with
    // the labels' data when they are kept).
    static DespachosPorProducto Leer(const std::set<std::int32_t> &productos, bool conEtiquetas, Lector leer);
    // Forgets every read kept.
    static void Olvidar();

    // Products, and rows of their lists and maps, kept at most; a read that would pass either
    // empties the memory first.
    static constexpr std::size_t MaximoDeProductos = 4096;
    static constexpr std::size_t MaximoDeFilas = 50000;
};
