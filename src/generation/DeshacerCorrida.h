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
    std::vector<std::pair<std::int32_t, QVariant>> entregados;  // line ID, Entregado
};

// The origins and the products as the run found them.
struct Previo {
    QString tabla;        // "Presupuestos" or "Facturas"
    QString tablaLineas;  // the lines that keep a delivered quantity; empty when none do
    std::vector<OrigenPrevio> origenes;
    // Each row as read: the statement that reads it again and its columns' values.
    std::vector<std::pair<QString, std::vector<QVariant>>> filasProductos;
};

// Read before the first voucher is written. Failures reach the caller.
Previo Leer(platform::db::Connection &conexion, const QString &tabla, const QString &tablaLineas,
            const std::vector<std::int32_t> &origenes, const std::vector<std::int32_t> &productos);

// The run's vouchers (entries 1 on of `generados`, all of Facturas) deleted, the latest first, and
// the origins put back. A failure undoes all of it and reaches the caller.
void Deshacer(platform::db::Connection &conexion, const Previo &previo,
              const std::vector<std::int32_t> &generados, bool multiProposito);

}  // namespace DeshacerGeneracion
