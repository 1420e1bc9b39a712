/*
 * Keeps the answers of repeated reads for one run: most methods look in a map through Leido and go
 * to the database, the catalogue or the options file just when the key is missing. A product or
 * list that was not found is an answer too, so it is kept and not searched for again. NuevaLinea
 * and ListaPrincipal keep their results by hand, the first because it copies a finished line, the
 * second because it must not keep a failed 0.
 */
#include "generation/LecturasCorrida.h"

#include "common/basVornCommonListaPrecios.h"
#include "data/basFuncionesCompartidasValores.h"
#include "generation/LineasDestino.h"
#include "generation/SqlCorrida.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/RuntimeErrors.h"
#include "products/clsProductos.h"
#include "session/mMainTramvaleIni.h"
#include "vouchers/clsComprobantes.h"

namespace {

// The value kept for the key, read and kept on the first call.
template <class Mapa, class Clave, class Leer>
const typename Mapa::mapped_type &Leido(Mapa &mapa, Clave &&clave, Leer &&leer) {
    auto hallado = mapa.find(clave);
    // leer() runs before emplace is entered, so when it throws the map has no entry and the next
    // call reads again.
    if (hallado == mapa.end()) hallado = mapa.emplace(std::forward<Clave>(clave), leer()).first;
    return hallado->second;
}

}  // namespace

std::optional<std::int32_t> LecturasCorrida::Producto(platform::db::Connection &principal,
                                                      const QString &codigo, std::int32_t empresa) {
    return Leido(m_productos, std::pair{codigo, empresa},
                 [&] { return LineasDestino::ProductoDelCodigo(principal, codigo, empresa); });
}

platform::Currency LecturasCorrida::AlicuotaProducto(std::int32_t idProducto) {
    return Leido(m_alicuotasProducto, idProducto,
                 [&] { return clsProductos().ObtenerAlicIVA(idProducto, 0); });
}

std::optional<platform::Currency> LecturasCorrida::AlicuotaVentas(std::int32_t idProducto) {
    return Leido(m_alicuotasVentas, idProducto, [&] { return LineasDestino::AlicuotaVentas(idProducto); });
}

clsComprobantesItems &LecturasCorrida::NuevaLinea(clsComprobantes &comprobante, std::int32_t idProducto) {
    clsComprobantesItems *item = comprobante.items(comprobante.AddItem(idProducto, 0));
    if (!item) throw platform::RuntimeErrors::error(platform::RuntimeErrors::SubscriptOutOfRange);
    // A later line of the same product takes the kept copy whole and skips both default calls.
    if (const auto hecha = m_lineas.find(idProducto); hecha != m_lineas.end()) {
        *item = hecha->second;
        return *item;
    }
    item->SetDefaultDetalle();
    item->SetDefaultIVA();
    // Kept after both default calls succeeded and before the caller writes quantity or price, so
    // the copy holds defaults and nothing of one particular row.
    m_lineas.emplace(idProducto, *item);
    return *item;
}

std::optional<bool> LecturasCorrida::ListaConIva(platform::db::Connection &principal,
                                                 const QVariant &idLista) {
    const QString lista = SqlCorrida::NumeroONulo(idLista);
    return Leido(m_listasConIva, lista, [&]() -> std::optional<bool> {
        platform::db::Recordset rs;
        rs.open(QStringLiteral("SELECT IvaIncluido FROM Listas_Precios WHERE IdLista = ") + lista, principal);
        if (rs.EOF_()) return std::nullopt;
        return basFuncionesCompartidas::NullDefault(rs.field(0).value(), QStringLiteral("N")) ==
               QLatin1String("S");
    });
}

std::int32_t LecturasCorrida::ListaPrincipal() {
    if (m_listaPrincipal) return *m_listaPrincipal;
    QString numero;
    bool creada = false;
    const std::int32_t lista = basVornCommon::AsegurarListaPrincipal(numero, creada);
    // 0 is a list that could not be made sure of this time.
    if (lista != 0) m_listaPrincipal = lista;
    return lista;
}

QString LecturasCorrida::IniLocal(const QString &clave, const QString &porDefecto) {
    // The default is part of the key: one option asked for with "N" and then with another default
    // is read twice and kept as two entries.
    return Leido(m_ini, std::pair{clave, porDefecto},
                 [&] { return mMainTramvale::LeerIniLocal(clave, porDefecto); });
}
