#pragma once

#include "platform/runtime/Currency.h"
#include "vouchers/clsComprobantesItems.h"

#include <QHashFunctions>
#include <QString>
#include <QVariant>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>

namespace platform::db {
class Connection;
}
class clsComprobantes;

// What the run reads of products, price lists and the local options for every line or
// every voucher, read once per run: none of it changes while the run writes, and a run of many
// vouchers would otherwise read the same rows thousands of times. A read that fails is not kept:
// the next one tries again.
class LecturasCorrida {
public:
    // The product of the code in the company; none when there is no such product.
    std::optional<std::int32_t> Producto(platform::db::Connection &principal, const QString &codigo,
                                         std::int32_t empresa);
    // The rate of the product's sales VAT code (0 when it has none), as the product catalogue gives it.
    platform::Currency AlicuotaProducto(std::int32_t idProducto);
    // The rate of the product's sales VAT code; none when the rate is not a number.
    std::optional<platform::Currency> AlicuotaVentas(std::int32_t idProducto);
    // A new line of the product added to the voucher with the product's defaults (description,
    // rates and tax kinds).
    clsComprobantesItems &NuevaLinea(clsComprobantes &comprobante, std::int32_t idProducto);
    // Whether the list's prices include VAT (Null reads "N"); none when the list is not found.
    std::optional<bool> ListaConIva(platform::db::Connection &principal, const QVariant &idLista);
    // The main price list, created when it is missing.
    std::int32_t ListaPrincipal();
    // A key of the local options file.
    QString IniLocal(const QString &clave, const QString &porDefecto);

private:
    // Asked for at every line: found by a hash, not by comparing codes down a tree.
    struct HashProducto {
        std::size_t operator()(const std::pair<QString, std::int32_t> &clave) const noexcept {
            return qHashMulti(0, clave.first, clave.second);
        }
    };
    std::unordered_map<std::pair<QString, std::int32_t>, std::optional<std::int32_t>, HashProducto>
        m_productos;
    std::map<std::int32_t, platform::Currency> m_alicuotasProducto;
    std::map<std::int32_t, std::optional<platform::Currency>> m_alicuotasVentas;
    std::map<std::int32_t, clsComprobantesItems> m_lineas;
    std::map<QString, std::optional<bool>> m_listasConIva;
    std::optional<std::int32_t> m_listaPrincipal;
    std::map<std::pair<QString, QString>, QString> m_ini;
};
