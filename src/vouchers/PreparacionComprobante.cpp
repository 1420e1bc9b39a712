#include "common/ConsultasComunes.h"
#include "common/basFuncionesCompartidasADOPorcentajes.h"
#include "common/basVornCommonTablas.h"
#include "common/fnGeneralesADO.h"
#include "data/basFuncionesCompartidasValores.h"
#include "platform/db/ErrorCodes.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/runtime/ErrorState.h"
#include "session/EstadoSesion.h"
#include "vouchers/PasosPropios.h"
#include "vouchers/ServirEventos.h"
#include "vouchers/clsComprobantes.h"

using platform::Currency;
using platform::VbError;

namespace {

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

// The row of the same Numero in the look-up company: its first column, or nothing.
std::optional<QVariant> mismoNumeroEn(const QString &numeroSql, const QString &consulta) {
    std::optional<QVariant> numero = consultas::primerValor(numeroSql);
    if (!numero) return std::nullopt;
    return consultas::primerValor(consulta + platform::db::SqlQuote::text(texto(*numero)));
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
    // The list's row is read once: its VAT flag serves unless the company's list is another one.
    const std::int32_t listaPedida = c.IdListaDePrecios;
    std::optional<std::optional<QVariant>> ivaPedida;
    pasarPorAlto([&] {
        consultas::Consulta lista(
            QStringLiteral("SELECT Numero, IvaIncluido FROM Listas_Precios WHERE IdLista=") +
            consultas::numero(listaPedida));
        if (lista.vacia()) {
            ivaPedida.emplace();
            return;
        }
        ivaPedida.emplace(lista.valor(QStringLiteral("IvaIncluido")));
        const std::optional<QVariant> id = consultas::primerValor(
            QStringLiteral("SELECT IdLista FROM Listas_Precios WHERE Empresa=") +
            consultas::numero(prep.EmpresaBusqueda) + QStringLiteral(" AND Numero=") +
            platform::db::SqlQuote::text(texto(lista.valor(QStringLiteral("Numero")))));
        if (id) c.IdListaDePrecios = id->isNull() ? 0 : id->toInt();
    });
    prep.IvaIncluido = true;
    pasarPorAlto([&] {
        const std::optional<QVariant> iva =
            ivaPedida && c.IdListaDePrecios == listaPedida
                ? *ivaPedida
                : consultas::primerValor(
                      QStringLiteral("SELECT IvaIncluido FROM Listas_Precios WHERE IdLista = ") +
                      consultas::numero(c.IdListaDePrecios));
        if (iva) prep.IvaIncluido = basFuncionesCompartidas::NullDefault(*iva, QStringLiteral("S")) == "S";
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
        const clsComprobantesItems *item = c.items(std::int16_t(i));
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
    pasarPorAlto([&] {
        const QStringList cliente = basVornCommon::ObtenerValoresCampos(
            QStringLiteral("Clientes"), QStringLiteral("IdCliente"), QString::number(c.IdCliente),
            {QStringLiteral("Numero"), QStringLiteral("Nombre")}, -1, mMainTramvale::SinCondicion, QString(),
            QString());
        p.NumeroCliente = cliente[0];
        p.NombreCliente = cliente[1];
    });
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
    if (!sesion.EsMySQL()) cabecera.field(QStringLiteral("NroInterno")).setValue(c.NroInterno);
    ctx.Empresa = sesion.EmpresaActual;
    if (a.idSuc == -1) {
        a.idSuc = std::int16_t(sesion.SucursalActual);
        ctx.Sucursal = a.idSuc;
        cabecera.field(QStringLiteral("Empresa")).setValue(ctx.Empresa);
        cabecera.field(QStringLiteral("Sucursal")).setValue(ctx.Sucursal);
        return;
    }
    ctx.Sucursal = a.idSuc;
    pasarPorAlto([&] {
        const std::optional<QVariant> referencia = consultas::primerValor(
            QStringLiteral("SELECT Referencia FROM Empresas WHERE CodEmpresa=") + consultas::numero(a.idSuc));
        if (referencia && !referencia->isNull() && referencia->toInt() != sesion.EmpresaActual) {
            ctx.Empresa = referencia->toInt();
            p.EmpresaBusqueda = ctx.Empresa;
        }
    });
    cabecera.field(QStringLiteral("Empresa")).setValue(ctx.Empresa);
    cabecera.field(QStringLiteral("Sucursal")).setValue(ctx.Sucursal);
    // In another company a customer or seller of this one would belong to nobody there.
    const bool otraEmpresa = p.EmpresaBusqueda != sesion.EmpresaActual;
    const QString empresa = consultas::numero(p.EmpresaBusqueda);
    bool clienteHallado = false;
    pasarPorAlto([&] {
        std::optional<QVariant> numero = consultas::primerValor(
            QStringLiteral("SELECT Numero FROM Clientes WHERE IdCliente=") + consultas::numero(c.IdCliente));
        if (!numero) return;
        consultas::Consulta cliente(
            QStringLiteral("SELECT IdCliente, Nombre, Numero FROM Clientes WHERE Empresa=") + empresa +
            QStringLiteral(" AND Numero=") + platform::db::SqlQuote::text(texto(*numero)) +
            QStringLiteral(" AND Tipo='C'"));
        if (cliente.vacia()) return;
        const QVariant id = cliente.valor(QStringLiteral("IdCliente"));
        c.IdCliente = id.isNull() ? 0 : id.toInt();
        p.NumeroCliente = texto(cliente.valor(QStringLiteral("Numero")));
        p.NombreCliente = texto(cliente.valor(QStringLiteral("Nombre")));
        clienteHallado = true;
    });
    if (otraEmpresa && c.IdCliente != 0 && !clienteHallado) sinEquivalente("El cliente", p.EmpresaBusqueda);
    const std::int32_t vendedor = a.IDVend >= 1 ? a.IDVend : c.IdVendedor;
    bool vendedorHallado = false;
    pasarPorAlto([&] {
        const std::optional<QVariant> id = mismoNumeroEn(
            QStringLiteral("SELECT Numero FROM Vendedores WHERE IdVendedor=") + consultas::numero(vendedor),
            QStringLiteral("SELECT IdVendedor FROM Vendedores WHERE Empresa=") + empresa +
                QStringLiteral(" AND Numero="));
        if (!id) return;
        c.IdVendedor = id->isNull() ? 0 : id->toInt();
        a.IDVend = std::int16_t(c.IdVendedor);
        vendedorHallado = true;
    });
    if (otraEmpresa && vendedor > 0 && !vendedorHallado) sinEquivalente("El vendedor", p.EmpresaBusqueda);
}

}  // namespace grabacion
