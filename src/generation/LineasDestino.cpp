/*
 * Turns one work row into a destination line. UnaFila and DosFilas both begin with Comun, which
 * finds the product and fills the shared fields, and both give up when it returns none; each then
 * chooses quantity and VAT rate and lets PrecioPorLetra work out the unit price. Products and
 * catalogue rates are asked of LecturasCorrida, which calls back ProductoDelCodigo here on the
 * first need of a code. The delivery-note rate and its list flag do not pass through that store.
 */
#include "generation/LineasDestino.h"

#include "common/basVornCommonListaPrecios.h"
#include "common/basVornCommonTablas.h"
#include "data/basFuncionesCompartidasValores.h"
#include "generation/CamposCorrida.h"
#include "generation/FilasTramelo.h"
#include "generation/LecturasCorrida.h"
#include "generation/PrecioPorLetra.h"
#include "generation/SqlCorrida.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Conversions.h"

#include <optional>
#include <utility>

namespace LineasDestino {

namespace {

using basFuncionesCompartidas::NullDefault;
using platform::Currency;

// The origin type that makes UnaFila take the VAT rate from the product and the VAT-included flag
// from the price list, instead of the row's Alic_Iva and the carried flag.
constexpr std::int32_t TipoRemito = 11;

using CamposCorrida::Monto;

// The sales rate of a delivery note's line: the product's sales VAT code, then that code's rate;
// none when the rate is not a number.
std::optional<Currency> AlicuotaRemito(const QString &codigo, std::int32_t empresa) {
    const QString idProducto = basVornCommon::ObtenerValorCampo(
        QStringLiteral("Productos"), QStringLiteral("Numero"), SqlCorrida::Texto(codigo),
        QStringLiteral("idProducto"), empresa, -99, QString(), QString());
    // Val gives 0 for text that does not start with a number, so an id that is not numeric asks
    // for the rate of product 0 instead of raising a conversion error.
    return LineasDestino::AlicuotaVentas(static_cast<long long>(platform::Val(idProducto)));
}

// A row without a list is judged by the main price list, which this call may create. The result is
// a plain yes or no: "S" alone means included, unlike LecturasCorrida::ListaConIva, which can also
// answer none.
bool ListaConIva(const QVariant &idLista) {
    std::int32_t lista = 0;
    if (idLista.isNull()) {
        QString numero;
        bool creada = false;
        lista = basVornCommon::AsegurarListaPrincipal(numero, creada);
    } else {
        lista = platform::CLng(idLista);
    }
    return basVornCommon::ObtenerValorCampo(QStringLiteral("Listas_Precios"), QStringLiteral("IdLista"),
                                            SqlCorrida::Numero(lista), QStringLiteral("IvaIncluido"), -1, -99,
                                            QString(), QStringLiteral("N")) == QLatin1String("S");
}

}  // namespace

std::optional<Currency> AlicuotaVentas(long long idProducto) {
    const QString codigoIva = basVornCommon::ObtenerValorCampo(
        QStringLiteral("ProductosCombinacionesCabecera"), QStringLiteral("IdProducto"),
        SqlCorrida::Numero(idProducto), QStringLiteral("IvaVentas"), -99, -99, QString(), QString());
    const QString alicuota = basVornCommon::ObtenerValorCampo(
        QStringLiteral("Impuestos"), QStringLiteral("Numero"), SqlCorrida::Texto(codigoIva),
        QStringLiteral("Alicuota"), -99, -99, QString(), QString());
    // Tested first because CCur raises an error on text that is not a number. A rate of "0" is
    // numeric and comes back as 0, which callers treat as a real rate; none makes them fall back
    // to the product's own.
    if (!platform::IsNumeric(alicuota)) return std::nullopt;
    return platform::CCur(alicuota);
}

// The statement has no ORDER BY, so if several products share code and company, the first row the
// database returns is the one used.
std::optional<std::int32_t> ProductoDelCodigo(platform::db::Connection &principal, const QString &codigo,
                                              std::int32_t empresa) {
    platform::db::Recordset rs;
    rs.open(QStringLiteral("SELECT idProducto FROM Productos WHERE Numero = ") + SqlCorrida::Texto(codigo) +
                QStringLiteral(" AND Empresa = ") + SqlCorrida::Numero(empresa),
            principal);
    if (rs.EOF_()) return std::nullopt;
    return platform::CLng(rs.field(0).value());
}

namespace {

// The lines keep their own text when the window's grouping length reads 0. It is the same for a
// whole run: the reading of the last length is kept.
bool SinAgrupar(const QString &largo) {
    // One remembered answer per thread, replaced as soon as another text arrives. It depends on
    // the text alone, so it cannot go stale between runs: "0" gives true, "3" gives false.
    thread_local std::optional<std::pair<QString, bool>> ultimo;
    if (!ultimo || ultimo->first != largo) ultimo.emplace(largo, platform::Val(largo) == 0);
    return ultimo->second;
}

// What both paths read alike of the row: product, text, discounts and commission.
std::optional<Linea> Comun(LecturasCorrida &lecturas, platform::db::Connection &principal,
                           const FilasGrupo &fila, const ValoresVentanaPrincipal &v) {
    const QString codigo = NullDefault(fila.value(FilasGrupo::CodProdPrincipal), QString());
    const auto producto = lecturas.Producto(principal, codigo, v.cboEmpresa);
    // A missing product is reported as none, not as an error, and the rest of the row is left
    // unread; the caller decides what that means.
    if (!producto) return std::nullopt;
    Linea l;
    l.IdProducto = *producto;
    // With a grouping length other than 0 Detalle stays none, and LlenadoComprobante::Agregar then
    // leaves the product's description in the line.
    if (SinAgrupar(v.ibxAgruparLenCod)) l.Detalle = NullDefault(fila.value(FilasGrupo::Detalle), QString());
    l.Descuento = Monto(fila.value(FilasGrupo::Descuento));
    l.DescuentoTexto = NullDefault(fila.value(FilasGrupo::DescuentoTexto), QString());
    l.Comision = Monto(fila.value(FilasGrupo::Comision));
    return l;
}

}  // namespace

std::optional<Linea> DosFilas(LecturasCorrida &lecturas, platform::db::Connection &principal,
                              const FilasGrupo &fila, const ValoresVentanaPrincipal &v,
                              const DosFilasCaso &caso) {
    auto l = Comun(lecturas, principal, fila, v);
    if (!l) return l;
    l->Cantidad = caso.cantidad;
    PrecioPorLetra::DosFilas precio;
    precio.letra = caso.letra;
    precio.precio = Monto(fila.value(FilasGrupo::Precio));
    // The price uses the rate of the product found by CodProdPrincipal. The rate stored in the
    // line is chosen separately below.
    precio.alicuota = lecturas.AlicuotaProducto(l->IdProducto);
    precio.precioConIva = caso.precioConIva;
    precio.facturaXConIva = caso.facturaXConIva;
    l->PRECIO = PrecioPorLetra::Precio(precio);
    // Letter X with tipo 1 takes the row's Alic_Iva; other cases look the rate up by the row's
    // IdProducto, not by l->IdProducto. Either way IVAVentas is set, so in this path the product's
    // default rate is replaced.
    l->IVAVentas = caso.letra == QLatin1String("X") && caso.tipo == 1
                       ? Monto(fila.value(FilasGrupo::Alic_Iva))
                       : lecturas.AlicuotaProducto(platform::CLng(fila.value(FilasGrupo::IdProducto)));
    return l;
}

std::optional<Linea> UnaFila(LecturasCorrida &lecturas, platform::db::Connection &principal,
                             platform::db::Recordset &fila, const ValoresVentanaPrincipal &v,
                             const QString &letra, bool &precioConIva) {
    return UnaFila(lecturas, principal, FilasGrupo::FilaActual(fila), v, letra, precioConIva);
}

std::optional<Linea> UnaFila(LecturasCorrida &lecturas, platform::db::Connection &principal,
                             const FilasGrupo &fila, const ValoresVentanaPrincipal &v, const QString &letra,
                             bool &precioConIva) {
    auto comun = Comun(lecturas, principal, fila, v);
    if (!comun) return comun;
    // A reference into comun: what is written through l is what the function returns.
    Linea &l = *comun;
    const bool remito = v.cboTipoComp == TipoRemito;
    l.Cantidad = Monto(fila.value(FilasGrupo::CantidadTotal));
    // Only the delivery-note branch can give none; the row's rate is wrapped so that both branches
    // have the same type.
    l.IVAVentas = remito ? AlicuotaRemito(NullDefault(fila.value(FilasGrupo::CodProdPrincipal), QString()),
                                          v.cboEmpresa)
                         : std::optional<Currency>(Monto(fila.value(FilasGrupo::Alic_Iva)));
    // Order matters: the list's answer overrides the analysis. With chkAnalisis on, an origin of
    // type 11 and a list marked "N", the flag ends false. When neither applies, the value left by
    // the previous row stands.
    if (v.chkAnalisis) precioConIva = true;
    if (remito) precioConIva = ListaConIva(fila.value(FilasGrupo::IdLista));
    PrecioPorLetra::UnaFila caso;
    caso.letra = letra;
    caso.precio = Monto(fila.value(FilasGrupo::Precio));
    // The price needs a number, so a missing rate is replaced here by the catalogue's. l.IVAVentas
    // itself stays none, and the line keeps its default rate.
    caso.alicuota = l.IVAVentas ? *l.IVAVentas : lecturas.AlicuotaProducto(l.IdProducto);
    caso.precioConIva = precioConIva;
    caso.analisis = v.chkAnalisis;
    caso.origenRemito = remito;
    caso.presupuestoConIva =
        NullDefault(fila.value(FilasGrupo::PresupuestoConIva), QStringLiteral("N")) == QLatin1String("S");
    l.PRECIO = PrecioPorLetra::Precio(caso);
    return comun;
}

}  // namespace LineasDestino
