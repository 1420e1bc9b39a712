#pragma once

#include "platform/runtime/Currency.h"

#include <QString>
#include <QVariant>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace platform::db {
class Connection;
class Recordset;
}  // namespace platform::db

// What a destination voucher leaves on the origins it was made from: their processed mark and
// state, the delivered quantities of order and quotation lines, and the chain between them and the
// voucher. Only the group's own origins are marked.
namespace MarcasOrigen {

struct Marcas {
    QString tablaOrigen;                // "Facturas" or "Presupuestos"
    bool lineasEnPresupuestos = false;  // only those lines keep a delivered quantity
    bool optUno = false;                // one origin by number: each line adds what it delivered
    // A batch: its origins were all pending when the run read them, so one found marked now was
    // taken by another copy of the program meanwhile.
    bool soloPendientes = false;
    std::int32_t estado = 2;             // EstadoOrigenProcesado
    bool cadenaAnterior = false;         // the voucher points back to its origin (orders, quotations)
    std::vector<std::int32_t> origenes;  // the group's origins, in the order of their rows
    std::vector<std::pair<std::int32_t, platform::Currency>> entregas;  // origin line id, quantity
    std::int32_t ultimoOrigen = -1;                                     // the origin of the group's last row
};

// Adds each origin to a group's list once, in the order first met: a group of thousands of origins
// is not searched anew for every row.
class OrigenesEnOrden {
public:
    explicit OrigenesEnOrden(std::vector<std::int32_t> &lista)
        : m_lista(lista), m_vistos(lista.begin(), lista.end()) {}
    void Agregar(std::int32_t origen) {
        if (m_vistos.insert(origen).second) m_lista.push_back(origen);
    }

private:
    std::vector<std::int32_t> &m_lista;
    std::unordered_set<std::int32_t> m_vistos;
};

// An origin's number as the messages name it ("A 0001- 00000007"), from the current row's Letra,
// Boca and Numero.
QString TextoNumero(platform::db::Recordset &fila);

// The name of a table without its alias: "Presupuestos pre" gives "Presupuestos".
QString SinAlias(const QString &tabla);

// Siguiente 'F' and the state on every origin still pending, the state alone on those already
// marked; then the delivered quantities. Failures reach the caller. False, with the work of the
// call left for the caller to undo, when a batch origin is no longer pending.
bool MarcarOrigenes(platform::db::Connection &conexion, const Marcas &marcas);

// An origin as the run reads it before it writes its group: its number, which a message may name,
// and whether it is still pending (Siguiente empty).
struct Origen {
    QVariant letra, boca, numero;
    bool pendiente = true;
    // As the messages name it ("A 0001- 00000007"): made only for a message.
    QString Texto() const;
};
// The origins of the list that exist, one statement for up to 500 of them. Failures reach the
// caller.
std::unordered_map<std::int32_t, Origen> LeerOrigenes(platform::db::Connection &conexion,
                                                      const QString &tablaOrigen,
                                                      const std::vector<std::int32_t> &origenes);

// What the user is told of a group whose origins another copy processed first.
inline const QString MensajeOrigenesTomados = QStringLiteral(
    "Otra terminal ya procesó los comprobantes de origen de este grupo. No se generó el "
    "comprobante.");

// Thrown where a group finds its batch origins marked by another copy meanwhile: the group's unit is
// undone, and the run tells the user and goes on with the next group.
struct OrigenesTomados {};
// One notice for every group of a run that other copies took (none when `grupos` is 0).
void AvisarOrigenesTomados(int grupos);

// After the voucher `guardado` of `tablaDestino` was written: its Anterior names the group's last
// origin (orders and quotations), and the last row's origin names it in Siguiente.
void MarcarCadena(platform::db::Connection &conexion, const Marcas &marcas, const QString &tablaDestino,
                  std::int32_t guardado);

}  // namespace MarcasOrigen
