#include "common/ConsultaFija.h"
#include "common/ConsultasComunes.h"
#include "common/basFuncionesCompartidasADOPorcentajes.h"
#include "common/basVornCommonTablas.h"
#include "common/fnGeneralesADO.h"
#include "data/CamposFijos.h"
#include "data/basFuncionesCompartidasValores.h"
#include "platform/db/ErrorCodes.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/runtime/ErrorState.h"
#include "session/EstadoSesion.h"
#include "vouchers/PasosPropios.h"
#include "vouchers/ServirEventos.h"
#include "vouchers/clsComprobantes.h"

#include <QStringBuilder>

using platform::Currency;
using platform::VbError;

namespace {

// The header columns the preparation sets, found where they were for the voucher before.
enum class Col : std::size_t { NroInterno, Empresa, Sucursal };
const QString kColumnasPreparacion[] = {QStringLiteral("NroInterno"), QStringLiteral("Empresa"),
                                        QStringLiteral("Sucursal")};

platform::db::Field &columna(platform::db::Recordset &cabecera, Col col) {
    thread_local data::CamposFijos campos(kColumnasPreparacion);
    campos.sobre(cabecera);
    return campos.campo(std::size_t(col));
}

// A statement of the preparation that fails is passed over; its target keeps its value.
template <typename F>
void pasarPorAlto(F &&sentencia) {
    try {
        sentencia();
    } catch (const VbError &e) {
        platform::ErrorState::set(e);
    }
}

QString texto(const QVariant &valor) {
    return basFuncionesCompartidas::NullDefault(valor, QString());
}

bool letraEn(const QString &letras, const QString &letra) {
    return letras.contains(letra.toUpper());
}

// Whether the rate of the type's lines is the purchase rate, the sale rate, or neither.
enum class LadoIva { Compras, Ventas, Ninguno };
LadoIva ladoIva(std::int32_t tipo) {
    switch (tipo) {
        case 0:
        case 6:
        case 7:
        case 16:
            return LadoIva::Compras;
        case 1:
        case 2:
        case 3:
        case 11:
            return LadoIva::Ventas;
        default:
            return LadoIva::Ninguno;
    }
}

// The condition that pairs a row `otra` with the row `propia` of the same Numero; a Null
// number pairs with an empty one, as the number looked up as text would.
QString mismoNumero(const char *otra, const char *propia) {
    return QLatin1Char(' ') % QLatin1String(otra) % QLatin1String(".Numero = COALESCE(") %
           QLatin1String(propia) % QLatin1String(".Numero, '')");
}

bool deLaEmpresa(const QVariant &empresa, std::int32_t actual) {
    return !empresa.isNull() && empresa.toLongLong() == actual;
}

// The customer's number and name in the current company, empty without a row there; a failing
// look-up leaves both as they were.
void numeroYNombreCliente(ContextoGrabacion &ctx) {
    auto &p = ctx.preparacion;
    pasarPorAlto([&] {
        const QStringList cliente = basVornCommon::ObtenerValoresCampos(
            QStringLiteral("Clientes"), QStringLiteral("IdCliente"),
            QString::number(ctx.comprobante.IdCliente), {QStringLiteral("Numero"), QStringLiteral("Nombre")},
            -1, mMainTramvale::SinCondicion, QString(), QString());
        p.NumeroCliente = cliente[0];
        p.NombreCliente = cliente[1];
    });
}

// The text the commission look-up of the current company gives for a row: empty without one.
QString comisionLeida(const QVariant &empresa, const QVariant &comision) {
    if (!deLaEmpresa(empresa, mMainTramvale::Sesion().EmpresaActual)) return QString();
    return basFuncionesCompartidas::NullDefault(comision, QStringLiteral("0"));
}

[[noreturn]] void sinEquivalente(const char *que, std::int32_t empresa) {
    throw VbError(platform::db::ErrorCode::ProviderFailure,
                  QString::fromUtf8(que) + QStringLiteral(" no existe en la empresa ") +
                      QString::number(empresa) + QStringLiteral("."));
}

}  // namespace

namespace grabacion {

void ListaDePrecios(ContextoGrabacion &ctx) {
    auto &c = ctx.comprobante;
    auto &prep = ctx.preparacion;
    prep.EmpresaBusqueda = mMainTramvale::Sesion().EmpresaActual;
    // One read gives the list, its VAT flag and the list of the same number in the look-up
    // company with its own flag.
    std::optional<std::optional<QVariant>> iva;
    pasarPorAlto([&] {
        static const char *const Lista =
            "SELECT l.IvaIncluido, m.IdLista AS IdListaEmpresa, m.IvaIncluido AS IvaListaEmpresa, "
            "m.Empresa AS EmpresaLista FROM Listas_Precios l LEFT JOIN Listas_Precios m ON m.Empresa = ";
        consultas::ConsultaFija lista({Lista, {prep.EmpresaBusqueda, c.IdListaDePrecios}}, [&]() -> QString {
            return QLatin1String(Lista) % consultas::numero(prep.EmpresaBusqueda) % QLatin1String(" AND") %
                   mismoNumero("m", "l") % QLatin1String(" WHERE l.IdLista = ") %
                   consultas::numero(c.IdListaDePrecios);
        });
        if (lista.vacia()) {
            iva.emplace();
            return;
        }
        if (lista.valor(QStringLiteral("EmpresaLista")).isNull()) {
            iva.emplace(lista.valor(QStringLiteral("IvaIncluido")));
            return;
        }
        const QVariant id = lista.valor(QStringLiteral("IdListaEmpresa"));
        c.IdListaDePrecios = id.isNull() ? 0 : id.toInt();
        if (!id.isNull()) iva.emplace(lista.valor(QStringLiteral("IvaListaEmpresa")));
    });
    prep.IvaIncluido = true;
    pasarPorAlto([&] {
        const std::optional<QVariant> valor =
            iva ? *iva
                : consultas::primerValor(
                      QStringLiteral("SELECT IvaIncluido FROM Listas_Precios WHERE IdLista = ") +
                      consultas::numero(c.IdListaDePrecios));
        if (valor)
            prep.IvaIncluido = basFuncionesCompartidas::NullDefault(*valor, QStringLiteral("S")) == "S";
    });
}

void MontosPrevios(ContextoGrabacion &ctx) {
    auto &c = ctx.comprobante;
    auto &p = ctx.preparacion;
    p.TotalLineas = p.MontoIVA = p.Neto = p.OtrosImpuestos = p.Total = p.MontoRNI = Currency();
    Currency sumaAlicuotas;
    int lineas = 0;
    const LadoIva lado = ladoIva(c.Tipo);
    for (int i = ctx.primerIndice; i <= ctx.ultimoIndice; ++i) {
        ++lineas;
        const clsComprobantesItems *item = c.items(i);
        if (item && lado != LadoIva::Ninguno)
            ctx.alicuotaLinea = lado == LadoIva::Compras ? item->IVACompras : item->IVAVentas;
        sumaAlicuotas += ctx.alicuotaLinea;
        if (!item) continue;  // an empty slot adds nothing
        const Currency importe = item->Importe();
        p.TotalLineas += importe;
        p.MontoIVA += importe * ctx.alicuotaLinea / 100;
    }
    if (lineas > 0) p.AlicuotaPromedio = sumaAlicuotas / lineas;
    c.DescuentoPorc =
        Currency::fromDouble(basFuncionesCompartidasADO::PorcentajeEncadenado(c.DescuentoGeneral, false));
    c.DescuentoMonto = p.TotalLineas * c.DescuentoPorc / 100;
    p.MontoIVA = p.MontoIVA - p.MontoIVA * c.DescuentoPorc / 100;
    const QString letra = c.Letra();
    if (letraEn(QStringLiteral("E"), letra)) p.MontoIVA = Currency();
    if ((letraEn(QStringLiteral("AME"), letra) || letraEn(QStringLiteral("BCT"), letra)) && c.TipoIVA == 5) {
        p.MontoIVA = p.MontoIVA + p.MontoIVA / 2;
        p.MontoRNI = p.MontoIVA;
    }
    if (!letraEn(QStringLiteral("AME"), letra)) p.MontoIVA = Currency();
    // A chained surcharge compounds: 10+5 is 15,5.
    p.RecargoPorc = consultas::redondeoGeneral(
        Currency::fromDouble(basFuncionesCompartidasADO::PorcentajeEncadenado(c.RecargoGeneral, true)));
    p.RecargoMonto = consultas::redondeoGeneral(p.TotalLineas * p.RecargoPorc / 100);
    p.RecargoTotal = p.RecargoPorc;
    p.Neto = p.TotalLineas - c.DescuentoMonto;
    p.OtrosImpuestos = c.ImpuestosInternos + c.PercepcionIIBB + c.PercepcionIVA + c.ConceptosNoGrav;
    if (letraEn(QStringLiteral("BCT"), letra) && c.TipoIVA == 5)
        p.MontoRNI = p.Neto * p.AlicuotaPromedio / 2 / 100;
    p.Total = p.Neto + p.MontoIVA + p.OtrosImpuestos + p.RecargoMonto;
}

void ClienteEIva(ContextoGrabacion &ctx) {
    auto &c = ctx.comprobante;
    auto &p = ctx.preparacion;
    // For another branch the customer's row is read with its equivalent in the look-up company.
    if (ctx.argumentos.idSuc == -1) numeroYNombreCliente(ctx);
    ServirEventos();
    p.CalculaIVA = true;
    pasarPorAlto([&] {
        if (fnGeneralesADO::GetOption(QStringLiteral("CalculaIVA"), -1, -1).toUpper() == QLatin1String("N"))
            p.CalculaIVA = false;
    });
    if (c.CalculaIVA == QLatin1String("N")) p.CalculaIVA = false;
    ServirEventos();
}

void EmpresaClienteVendedor(ContextoGrabacion &ctx, platform::db::Recordset &cabecera) {
    auto &sesion = mMainTramvale::Sesion();
    auto &c = ctx.comprobante;
    auto &a = ctx.argumentos;
    auto &p = ctx.preparacion;
    p.ComisionLeida.reset();
    if (!sesion.EsMySQL()) columna(cabecera, Col::NroInterno).setValue(c.NroInterno);
    ctx.Empresa = sesion.EmpresaActual;
    if (a.idSuc == -1) {
        a.idSuc = std::int16_t(sesion.SucursalActual);
        ctx.Sucursal = a.idSuc;
        columna(cabecera, Col::Empresa).setValue(ctx.Empresa);
        columna(cabecera, Col::Sucursal).setValue(ctx.Sucursal);
        return;
    }
    ctx.Sucursal = a.idSuc;
    pasarPorAlto([&] {
        static const char *const Referencia = "SELECT Referencia FROM Empresas WHERE CodEmpresa=";
        const std::optional<QVariant> referencia =
            consultas::primerValorFijo(consultas::ConsultaFija({Referencia, {a.idSuc}}, [&]() -> QString {
                return QLatin1String(Referencia) % consultas::numero(a.idSuc);
            }));
        if (referencia && !referencia->isNull() && referencia->toInt() != sesion.EmpresaActual) {
            ctx.Empresa = referencia->toInt();
            p.EmpresaBusqueda = ctx.Empresa;
        }
    });
    columna(cabecera, Col::Empresa).setValue(ctx.Empresa);
    columna(cabecera, Col::Sucursal).setValue(ctx.Sucursal);
    // In another company a customer or seller of this one would belong to nobody there.
    const bool otraEmpresa = p.EmpresaBusqueda != sesion.EmpresaActual;
    // The customer's own row (its number and name in the current company) and the customer of
    // the same number in the look-up company, in one read.
    bool clienteHallado = false;
    bool clienteLeido = false;
    pasarPorAlto([&] {
        // The columns by their place in the statement: read for every voucher of a run.
        enum {
            NumeroPropio,
            NombrePropio,
            EmpresaPropia,
            IdEquivalente,
            NombreEquivalente,
            NumeroEquivalente,
            EmpresaEquivalente
        };
        static const char *const Cliente =
            "SELECT o.Numero AS NumeroPropio, o.Nombre AS NombrePropio, o.Empresa AS EmpresaPropia, "
            "c.IdCliente AS IdEquivalente, c.Nombre AS NombreEquivalente, c.Numero AS "
            "NumeroEquivalente, c.Empresa AS EmpresaEquivalente FROM Clientes o LEFT JOIN Clientes c "
            "ON c.Empresa = ";
        consultas::ConsultaFija cliente({Cliente, {p.EmpresaBusqueda, c.IdCliente}}, [&]() -> QString {
            return QLatin1String(Cliente) % consultas::numero(p.EmpresaBusqueda) %
                   QLatin1String(" AND c.Tipo = 'C' AND") % mismoNumero("c", "o") %
                   QLatin1String(" WHERE o.IdCliente = ") % consultas::numero(c.IdCliente);
        });
        clienteLeido = true;
        const bool propio =
            !cliente.vacia() && deLaEmpresa(cliente.valor(EmpresaPropia), sesion.EmpresaActual);
        p.NumeroCliente = propio ? texto(cliente.valor(NumeroPropio)) : QString();
        p.NombreCliente = propio ? texto(cliente.valor(NombrePropio)) : QString();
        if (cliente.vacia() || cliente.valor(EmpresaEquivalente).isNull()) return;
        const QVariant id = cliente.valor(IdEquivalente);
        c.IdCliente = id.isNull() ? 0 : id.toInt();
        p.NumeroCliente = texto(cliente.valor(NumeroEquivalente));
        p.NombreCliente = texto(cliente.valor(NombreEquivalente));
        clienteHallado = true;
    });
    if (!clienteLeido) numeroYNombreCliente(ctx);
    if (otraEmpresa && c.IdCliente != 0 && !clienteHallado) sinEquivalente("El cliente", p.EmpresaBusqueda);
    // The seller's own row and the seller of the same number in the look-up company, in one read;
    // the commission of the header comes from the row of the seller it ends with.
    const std::int32_t vendedor = a.IDVend >= 1 ? a.IDVend : c.IdVendedor;
    bool vendedorHallado = false;
    pasarPorAlto([&] {
        // The columns by their place in the statement, as the customer's above.
        enum { ComisionPropia, EmpresaPropia, IdEquivalente, ComisionEquivalente, EmpresaEquivalente };
        static const char *const Vendedor =
            "SELECT o.Comision AS ComisionPropia, o.Empresa AS EmpresaPropia, v.IdVendedor AS "
            "IdEquivalente, v.Comision AS ComisionEquivalente, v.Empresa AS EmpresaEquivalente FROM "
            "Vendedores o LEFT JOIN Vendedores v ON v.Empresa = ";
        consultas::ConsultaFija fila({Vendedor, {p.EmpresaBusqueda, vendedor}}, [&]() -> QString {
            return QLatin1String(Vendedor) % consultas::numero(p.EmpresaBusqueda) % QLatin1String(" AND") %
                   mismoNumero("v", "o") % QLatin1String(" WHERE o.IdVendedor = ") %
                   consultas::numero(vendedor);
        });
        if (fila.vacia()) {
            p.ComisionLeida.emplace(vendedor, QString());
            return;
        }
        if (fila.valor(EmpresaEquivalente).isNull()) {
            p.ComisionLeida.emplace(vendedor,
                                    comisionLeida(fila.valor(EmpresaPropia), fila.valor(ComisionPropia)));
            return;
        }
        const QVariant id = fila.valor(IdEquivalente);
        c.IdVendedor = id.isNull() ? 0 : id.toInt();
        a.IDVend = std::int16_t(c.IdVendedor);
        vendedorHallado = true;
        p.ComisionLeida.emplace(
            c.IdVendedor, comisionLeida(fila.valor(EmpresaEquivalente), fila.valor(ComisionEquivalente)));
    });
    if (otraEmpresa && vendedor > 0 && !vendedorHallado) sinEquivalente("El vendedor", p.EmpresaBusqueda);
}

}  // namespace grabacion
