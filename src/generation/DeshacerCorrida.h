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
    QVariant IdEstado;
    QVariant Siguiente;
    // Its lines, from this one on in Previo's store.
    std::uint32_t primeraLinea = 0;
    std::uint32_t lineas = 0;
};

// The origins' lines, each its ID and Entregado as read. A run of thousands of orders keeps tens of
// thousands of them until its end: each costs a few bytes, the value given back as it was read.
class EntregadosPrevios {
public:
    void agregar(std::int32_t id, const QVariant &entregado);
    std::size_t size() const { return m_lineas.size(); }
    std::pair<std::int32_t, QVariant> linea(std::size_t i) const;

private:
    struct Linea {
        std::int32_t id;
        std::int32_t otro;  // kReal, kNulo, or the place of the value in m_otros
        double real;
    };
    static constexpr std::int32_t kReal = -1;
    static constexpr std::int32_t kNulo = -2;
    std::vector<Linea> m_lineas;
    std::vector<QVariant> m_otros;  // values that are neither a real nor Null, as read
};

// The origins and the products as the run found them.
struct Previo {
    QString tabla;        // "Presupuestos" or "Facturas"
    QString tablaLineas;  // the lines that keep a delivered quantity; empty when none do
    std::vector<OrigenPrevio> origenes;
    EntregadosPrevios entregados;
    // Each row as read: the statement that reads it again and its columns' values.
    std::vector<std::pair<QString, std::vector<QVariant>>> filasProductos;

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
