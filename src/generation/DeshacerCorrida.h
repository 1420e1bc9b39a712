#pragma once

#include <QString>
#include <QVariant>
#include <cstdint>
#include <utility>
#include <vector>

namespace platform::db {
class Connection;
}

// The undo of a run the user cancelled at a customs dispatch without stock: the origins go back to
// what they were before the run, and the vouchers the run wrote go with everything they left
// (lines and so stock, consumption vouchers of assembled products, cash, current account, dispatch
// exits, perceptions, delivery address, series counter, the last sale price and modification
// stamp of the products sold), all in one transaction.
namespace DeshacerGeneracion {

struct OrigenPrevio {
    std::int32_t NroInterno = 0;
    std::uint32_t estado = 0;  // its IdEstado and Siguiente, in Previo's estados
    // Its lines, from this stretch on in Previo's store.
    std::uint32_t primerTramo = 0;
    std::uint32_t tramos = 0;
};

// The origins' lines, each its ID and Entregado as read. A run of thousands of orders keeps tens of
// thousands of them until its end: an origin's lines mostly have IDs one after the other and one
// value, so they are kept as stretches of such lines, each value given back as it was read.
class EntregadosPrevios {
public:
    // The lines that follow are another origin's: none joins a stretch of the one before.
    void empezarOrigen() { m_unir = false; }
    void agregar(std::int32_t id, const QVariant &entregado);
    std::uint32_t tramos() const { return std::uint32_t(m_tramos.size()); }
    // The lines of `cuantos` stretches from `desde` on, in the order added.
    void lineas(std::uint32_t desde, std::uint32_t cuantos,
                std::vector<std::pair<std::int32_t, QVariant>> &destino) const;

private:
    enum Clase : std::uint32_t { Real, Nulo, Otro };
    static constexpr int kBitsCuenta = 30;
    static constexpr std::uint32_t kMaxCuenta = (1u << kBitsCuenta) - 1;
    struct Tramo {
        std::uint64_t valor;  // a Real's bits, or the place of an Otro's value in m_otros
        std::int32_t primerId;
        std::uint32_t cuentaYClase;  // lines in the low bits, the Clase above them
        std::uint32_t cuenta() const { return cuentaYClase & kMaxCuenta; }
        Clase clase() const { return Clase(cuentaYClase >> kBitsCuenta); }
    };
    std::vector<Tramo> m_tramos;
    std::vector<QVariant> m_otros;  // values that are neither a real nor Null, as read
    bool m_unir = false;
};

// The origins and the products as the run found them.
struct Previo {
    QString tabla;        // "Presupuestos" or "Facturas"
    QString tablaLineas;  // the lines that keep a delivered quantity; empty when none do
    std::vector<OrigenPrevio> origenes;
    // The origins' IdEstado and Siguiente, each pair once where origins in turn share it.
    std::vector<std::pair<QVariant, QVariant>> estados;
    EntregadosPrevios entregados;
    // Each row as read: the statement that reads it again and its columns' values.
    std::vector<std::pair<QString, std::vector<QVariant>>> filasProductos;

    const QVariant &IdEstado(const OrigenPrevio &origen) const { return estados.at(origen.estado).first; }
    const QVariant &Siguiente(const OrigenPrevio &origen) const { return estados.at(origen.estado).second; }
    // The lines of an origin: ID and Entregado.
    std::vector<std::pair<std::int32_t, QVariant>> lineas(const OrigenPrevio &origen) const;
};

// Read before the first voucher is written. Failures reach the caller.
Previo Leer(platform::db::Connection &conexion, const QString &tabla, const QString &tablaLineas,
            const std::vector<std::int32_t> &origenes, const std::vector<std::int32_t> &productos);

// The run's vouchers (entries 1 on of `generados`, all of Facturas) deleted, the latest first, and
// the origins put back. A failure undoes all of it and reaches the caller.
void Deshacer(platform::db::Connection &conexion, const Previo &previo,
              const std::vector<std::int32_t> &generados, bool multiProposito);

}  // namespace DeshacerGeneracion
