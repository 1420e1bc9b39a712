#include "taxes/clsRetencionesPercepcionesIIBB.h"

#include "common/ConsultaFija.h"
#include "common/ConsultasComunes.h"
#include "common/basFuncionesCompartidas.h"
#include "common/fnGeneralesADO.h"
#include "data/ConexionPrincipal.h"
#include "data/LecturasFijas.h"
#include "data/TransaccionAnidada.h"
#include "data/clsObjetoDB.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "session/EstadoSesion.h"
#include "taxes/MontoRetencionIIBB.h"
#include "taxes/clsRetencionIIBB.h"

#include <QStringBuilder>
#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <tuple>

using consultas::Consulta;
using consultas::numero;
using consultas::primerValor;
using platform::Currency;
using PercepcionProvincia = clsRetencionesPercepcionesIIBB::PercepcionProvincia;

namespace {

constexpr long UsoNoValidoDeNull = 94;

bool esComprobanteDeVenta(std::int32_t nTipo) {
    // Sale invoice, debit note and credit note.
    return nTipo >= 1 && nTipo <= 3;
}

// Statements of the perception take part in the caller's transaction: their failure is thrown.
// They hold names, numbers and amounts alone, which both dialects read alike: they go as written.
void ejecutar(const QString &sql) {
    data::ConexionPrincipalAbierta().execute(sql);
}

QString deComprobante(std::int32_t IdComprobante, std::int32_t Tipo) {
    return QLatin1String(" WHERE IdComprobante = ") % numero(IdComprobante) % QLatin1String(" AND Tipo = ") %
           numero(Tipo);
}

std::set<std::int32_t> provinciasGrabadas(std::int32_t IdComprobante, std::int32_t Tipo) {
    Consulta consulta(QStringLiteral("SELECT IdProvincia FROM PercepcionesProvincias") +
                      deComprobante(IdComprobante, Tipo));
    std::set<std::int32_t> provincias;
    for (auto &rs = consulta.rs(); !consulta.vacia() && !rs.EOF_(); rs.moveNext())
        provincias.insert(
            static_cast<std::int32_t>(consultas::enteroDe(rs.field(0).value(), QStringLiteral("0"))));
    return provincias;
}

// In a run, the vouchers that surely have no rows yet: those above every voucher that had rows when
// the run's reads began, not worked out since by this run. Other copies write rows only for
// vouchers of their own, so a voucher the run has just created there is spared the read.
struct SinFilasEnCorrida {
    std::uint64_t vigencia = 0;
    std::optional<long> mayorConFilas;
    std::set<std::int32_t> calculados;
};
thread_local SinFilasEnCorrida g_sinFilas;

bool sinFilasPrevias(std::int32_t IdComprobante) {
    const std::uint64_t vigencia = data::LecturasFijas::vigencia();
    if (vigencia == 0) return false;
    SinFilasEnCorrida &s = g_sinFilas;
    if (s.vigencia != vigencia) s = SinFilasEnCorrida{vigencia, std::nullopt, {}};
    const bool primera = s.calculados.insert(IdComprobante).second;
    if (!s.mayorConFilas) {
        const auto previo = platform::ErrorState::save();
        try {
            const auto mayor =
                primerValor(QStringLiteral("SELECT MAX(IdComprobante) FROM PercepcionesProvincias"));
            s.mayorConFilas = mayor ? consultas::enteroDe(*mayor, QStringLiteral("0")) : 0;
        } catch (const platform::VbError &) {
            // The voucher's rows are read then, and their failure is the one that counts.
            platform::ErrorState::restore(previo);
            return false;
        }
    }
    return primera && IdComprobante > *s.mayorConFilas;
}

// One province's row of the voucher: updated in place, or created with an empty account.
QString sentenciaProvincia(const PercepcionProvincia &p, std::int32_t IdComprobante, std::int32_t Tipo,
                           bool existe) {
    const QString monto = consultas::importeSql(p.IIBB);
    if (existe)
        return QLatin1String("UPDATE PercepcionesProvincias SET IIBB = ") % monto %
               deComprobante(IdComprobante, Tipo) % QLatin1String(" AND IdProvincia = ") %
               numero(p.IdProvincia);
    return QLatin1String(
               "INSERT INTO PercepcionesProvincias (IdProvincia, IdComprobante, Tipo, CuentaContable, IIBB) "
               "VALUES (") %
           numero(p.IdProvincia) % QLatin1String(", ") % numero(IdComprobante) % QLatin1String(", ") %
           numero(Tipo) % QLatin1String(", '', ") % monto % QLatin1Char(')');
}

QString borrarProvincia(std::int32_t IdComprobante, std::int32_t Tipo, std::int32_t provincia) {
    return QLatin1String("DELETE FROM PercepcionesProvincias") % deComprobante(IdComprobante, Tipo) %
           QLatin1String(" AND IdProvincia = ") % numero(provincia);
}

// The statements that bring the voucher's rows to the result: provinces that no longer apply lose
// their row. `grabadas`: the provinces it has rows of.
void planearFilas(const std::vector<PercepcionProvincia> &provincias, std::int32_t IdComprobante,
                  std::int32_t Tipo, std::set<std::int32_t> grabadas,
                  clsRetencionesPercepcionesIIBB::PlanPercepcion &plan) {
    std::set<std::int32_t> vigentes;
    // Two links of one province write its one row, the later amount in place of the earlier.
    for (const PercepcionProvincia &p : provincias) {
        const bool existe = grabadas.count(p.IdProvincia) > 0;
        plan.sentencias.push_back(sentenciaProvincia(p, IdComprobante, Tipo, existe));
        if (!existe) plan.deshacer = borrarProvincia(IdComprobante, Tipo, p.IdProvincia);
        grabadas.insert(p.IdProvincia);
        vigentes.insert(p.IdProvincia);
    }
    for (std::int32_t provincia : grabadas)
        if (vigentes.count(provincia) == 0)
            plan.sentencias.push_back(borrarProvincia(IdComprobante, Tipo, provincia));
    // A single row created is taken back by deleting it; anything else needs a unit.
    if (plan.sentencias.size() != 1) plan.deshacer.clear();
}

// The amount window driven unseen: the code's amount as its box shows it, answered by "&Aceptar".
Currency montoDeCodigo(std::int32_t codigo, Currency base) {
    MontoRetencionIIBB ventana;
    ventana.MontoFactura = base;
    ventana.CodReten = codigo;
    ventana.IdRetencion = codigo;
    ventana.IdFactura = 0;
    // The box shows the amount with the general mask and "&Aceptar" reads that text back: the
    // amount as the mask rounds it, which the answer holds as text.
    const Currency monto = consultas::redondeoGeneral(ventana.CalcularMonto(codigo));
    mMainTramvale::Sesion().ParametrosBusqueda[1] = platform::CStr(monto);
    return monto;
}

// A customer's applying link as read: its province and withholding code as stored, and what the
// same read brought of the province.
struct Enlace {
    QVariant provincia;
    QVariant codigo;
    std::optional<clsRetencionIIBB::ProvinciaLeida> leida;
};

// The customer's applying links, read once for the computation.
struct Enlaces {
    std::vector<Enlace> lista;
    // What the read of the links also brought: the customer's CUIT column (nothing without the
    // customer) and how many rows the voucher has recorded.
    std::optional<std::optional<QVariant>> cuit;
    std::optional<long> grabadas;
    // Read by the one statement, not link by link after it failed.
    bool juntos = false;
};

QString condicionEnlaces(std::int32_t IdCliente, const QString &tabla) {
    return QStringLiteral(" WHERE ") + tabla + QStringLiteral("Afecta = 'S' AND ") + tabla +
           QStringLiteral("IdCliente = ") + numero(IdCliente);
}

Enlaces leerEnlacesSolos(std::int32_t IdCliente) {
    Enlaces enlaces;
    Consulta consulta(QStringLiteral("SELECT IdProv, IdRetencion FROM ClientesProvIIBB") +
                      condicionEnlaces(IdCliente, QString()));
    for (auto &rs = consulta.rs(); !consulta.vacia() && !rs.EOF_(); rs.moveNext())
        enlaces.lista.push_back({rs.field(0).value(), rs.field(1).value(), std::nullopt});
    return enlaces;
}

// In a run, the links of each customer and company as the run's kept reads gave them whole: the
// same statement would be built and answered again from the same rows.
struct EnlacesEnCorrida {
    std::uint64_t vigencia = 0;
    std::map<std::tuple<const platform::db::Connection *, std::int32_t, std::int32_t>, Enlaces> leidos;
};
thread_local EnlacesEnCorrida g_enlaces;

// One statement reads the links with each one's province and the company's parameters there (one
// row at most of each, by their keys), the customer's CUIT and, given a voucher, how many rows it
// has recorded. When that read fails, the links are read alone and the rest as each amount reads
// it, so that a failure is the one those reads meet.
Enlaces leerEnlaces(std::int32_t IdCliente, std::int32_t Empresa,
                    std::optional<std::pair<std::int32_t, std::int32_t>> comprobante) {
    platform::db::Connection &conexion = data::ConexionPrincipalAbierta();
    // In a run the links are kept from their first read, without the voucher's own rows, which the
    // run writes: the planner reads those apart, when the voucher may have any.
    const bool fijas = data::LecturasFijas::activa();
    if (fijas) comprobante.reset();
    const std::uint64_t vigencia = fijas ? data::LecturasFijas::vigencia() : 0;
    const auto clave = std::make_tuple(&conexion, IdCliente, Empresa);
    if (vigencia != 0) {
        if (g_enlaces.vigencia != vigencia) g_enlaces = EnlacesEnCorrida{vigencia, {}};
        const auto leidos = g_enlaces.leidos.find(clave);
        if (leidos != g_enlaces.leidos.end()) return leidos->second;
    }
    const bool enTransaccion = conexion.inTransaction();
    const auto previo = platform::ErrorState::save();
    try {
        QString sql = QStringLiteral(
            "SELECT l.IdProv, l.IdRetencion, p.Codigo AS ProvinciaHallada, p.Letra, pa.IdProv AS "
            "ParametrosHallados, pa.ProvPadronExcel, pa.Percepcion_Min, pa.Percepcion_Default, c.IdCliente "
            "AS "
            "ClienteHallado, c.CUIT");
        if (comprobante) sql += QStringLiteral(", g.Grabadas");
        sql += QStringLiteral(
                   " FROM ClientesProvIIBB l LEFT JOIN Provincias p ON p.IdPais = 1 AND p.Codigo = l.IdProv "
                   "LEFT JOIN ParametrosIIBB pa ON pa.Activa = 'S' AND pa.Empresa = ") +
               numero(Empresa) +
               QStringLiteral(" AND pa.IdProv = l.IdProv LEFT JOIN Clientes c ON c.IdCliente = l.IdCliente");
        if (comprobante)
            sql += QStringLiteral(" CROSS JOIN (SELECT COUNT(*) AS Grabadas FROM PercepcionesProvincias") +
                   deComprobante(comprobante->first, comprobante->second) + QStringLiteral(") g");
        sql += condicionEnlaces(IdCliente, QStringLiteral("l."));
        consultas::ConsultaFija rs(sql);
        Enlaces enlaces;
        enlaces.juntos = true;
        for (; !rs.fin(); rs.siguiente()) {
            clsRetencionIIBB::ProvinciaLeida leida;
            leida.provincia = !rs.valor(QStringLiteral("ProvinciaHallada")).isNull();
            leida.Letra = rs.valor(QStringLiteral("Letra"));
            leida.parametros = leida.provincia && !rs.valor(QStringLiteral("ParametrosHallados")).isNull();
            leida.ProvPadronExcel = rs.valor(QStringLiteral("ProvPadronExcel"));
            leida.Minimo = rs.valor(QStringLiteral("Percepcion_Min"));
            leida.PorDefecto = rs.valor(QStringLiteral("Percepcion_Default"));
            enlaces.lista.push_back(
                {rs.valor(QStringLiteral("IdProv")), rs.valor(QStringLiteral("IdRetencion")), leida});
            if (enlaces.cuit) continue;
            enlaces.cuit.emplace();
            if (!rs.valor(QStringLiteral("ClienteHallado")).isNull())
                enlaces.cuit->emplace(rs.valor(QStringLiteral("CUIT")));
            if (comprobante)
                enlaces.grabadas =
                    consultas::enteroDe(rs.valor(QStringLiteral("Grabadas")), QStringLiteral("0"));
        }
        if (vigencia != 0) g_enlaces.leidos.emplace(clave, enlaces);
        return enlaces;
    } catch (const platform::VbError &) {
        // A failure that ended the caller's transaction is not one to read around.
        if (enTransaccion && !TransaccionAbierta(conexion)) throw;
    }
    platform::ErrorState::restore(previo);
    return leerEnlacesSolos(IdCliente);
}

// True when none of the customer's applying links is of that province and code (a Null code is
// none).
bool sinEnlaceQueAplique(const std::vector<Enlace> &enlaces, std::int32_t IdProv, std::int32_t IdRetencion) {
    const auto es = [](const QVariant &valor, std::int32_t numero) {
        return !valor.isNull() && valor.toDouble() == double(numero);
    };
    return std::none_of(enlaces.begin(), enlaces.end(), [&](const Enlace &e) {
        return es(e.provincia, IdProv) && es(e.codigo, IdRetencion);
    });
}

// An option read as a number by the regional rules; a text that is no number counts as 0.
double opcionNumerica(const char *opcion) {
    return platform::CDbl(
        basFuncionesCompartidas::NumericDefault(fnGeneralesADO::GetOption(QLatin1String(opcion), -1, -1), 0));
}

std::int32_t codigoProvincia(const QString &patron) {
    const auto codigo = primerValor(
        QStringLiteral("SELECT Codigo FROM Provincias WHERE IdPais = 1 AND Nombre LIKE ") + patron);
    return codigo ? static_cast<std::int32_t>(consultas::enteroDe(*codigo, QStringLiteral("-1"))) : -1;
}

}  // namespace

namespace {

// The amounts of the customer's provinces from its links as read, and their total.
std::vector<PercepcionProvincia> calcularProvincias(std::int32_t IdCliente, Currency base, Currency &total,
                                                    const Enlaces &enlaces) {
    mMainTramvale::EstadoSesion &sesion = mMainTramvale::Sesion();
    clsRetencionIIBB retencion;
    for (int i = 1; i <= 4; ++i) sesion.ParametrosBusqueda[static_cast<size_t>(i)].clear();
    total = Currency();
    std::vector<PercepcionProvincia> provincias;
    clsRetencionIIBB::CuitLeido cuit = enlaces.cuit ? clsRetencionIIBB::CuitLeido(IdCliente, *enlaces.cuit)
                                                    : clsRetencionIIBB::CuitLeido(IdCliente);
    for (const Enlace &enlace : enlaces.lista) {
        if (enlace.provincia.isNull())
            throw platform::VbError(UsoNoValidoDeNull, QStringLiteral("Uso no válido de Null"));
        const auto IdProv = static_cast<std::int32_t>(platform::CLng(enlace.provincia));
        const auto codigo =
            static_cast<std::int32_t>(consultas::enteroDe(enlace.codigo, QStringLiteral("0")));
        Currency monto;
        if (codigo == 0) {
            monto = Currency::fromDouble(
                enlace.leida ? retencion.ObtenerPercepcionRetencionIIBB(cuit, IdProv, sesion.EmpresaActual,
                                                                        base, "P", *enlace.leida)
                             : retencion.ObtenerPercepcionRetencionIIBB(cuit, IdProv, sesion.EmpresaActual,
                                                                        base, "P"));
            if (monto > Currency(0)) total += monto;
        } else if (codigo > 0) {
            const Currency respuesta = montoDeCodigo(codigo, base);
            total += respuesta;
            if (respuesta > Currency(0)) monto = respuesta;
        }
        if (sinEnlaceQueAplique(enlaces.lista, IdProv, codigo)) monto = Currency();
        if (!monto.isZero()) provincias.push_back({IdProv, monto});
    }
    return provincias;
}

}  // namespace

std::vector<PercepcionProvincia> clsRetencionesPercepcionesIIBB::CalcularPercepcionesProvincias(
    std::int32_t IdCliente, Currency base, Currency &total) {
    return calcularProvincias(IdCliente, base, total,
                              leerEnlaces(IdCliente, mMainTramvale::Sesion().EmpresaActual, std::nullopt));
}

clsRetencionesPercepcionesIIBB::CalculoPercepcion clsRetencionesPercepcionesIIBB::CalcularPercepcion(
    std::int32_t IdCliente, std::int32_t nTipo, Currency curSubtotalSinIVA) {
    const std::int32_t empresa = mMainTramvale::Sesion().EmpresaActual;
    CalculoPercepcion calculo{IdCliente, empresa, nTipo, curSubtotalSinIVA, {}, Currency()};
    if (esComprobanteDeVenta(nTipo)) {
        const Enlaces enlaces = leerEnlaces(IdCliente, empresa, std::nullopt);
        if (enlaces.juntos && data::LecturasFijas::activa())
            calculo.enlacesFijos = data::LecturasFijas::vigencia();
        calculo.provincias = calcularProvincias(IdCliente, curSubtotalSinIVA, calculo.total, enlaces);
    }
    return calculo;
}

clsRetencionesPercepcionesIIBB::PlanPercepcion clsRetencionesPercepcionesIIBB::PlanearRetencionIIBB(
    std::int32_t lngNroInterno, std::int32_t IdCliente, std::int32_t nTipo, Currency curSubtotalSinIVA,
    const CalculoPercepcion *calculado) {
    PlanPercepcion plan;
    if (!esComprobanteDeVenta(nTipo)) return plan;
    const bool sinFilas = sinFilasPrevias(lngNroInterno);
    const std::int32_t empresa = mMainTramvale::Sesion().EmpresaActual;
    // Worked out once: the amount window the links may drive runs once a voucher.
    const bool mismo = calculado && calculado->IdCliente == IdCliente && calculado->Empresa == empresa &&
                       calculado->nTipo == nTipo && calculado->base == curSubtotalSinIVA;
    // In a run the links come without the voucher's rows, from the reads kept: the same as the
    // computation's, which the plan takes.
    const bool mismosEnlaces = mismo && calculado->enlacesFijos != 0 && data::LecturasFijas::activa() &&
                               calculado->enlacesFijos == data::LecturasFijas::vigencia();
    const Enlaces enlaces =
        mismosEnlaces ? Enlaces() : leerEnlaces(IdCliente, empresa, std::make_pair(lngNroInterno, nTipo));
    if (mismo) plan.total = calculado->total;
    const std::vector<PercepcionProvincia> provincias =
        mismo ? calculado->provincias : calcularProvincias(IdCliente, curSubtotalSinIVA, plan.total, enlaces);
    planearFilas(provincias, lngNroInterno, nTipo,
                 sinFilas || enlaces.grabadas == 0L ? std::set<std::int32_t>()
                                                    : provinciasGrabadas(lngNroInterno, nTipo),
                 plan);
    return plan;
}

void clsRetencionesPercepcionesIIBB::EjecutarPlan(const PlanPercepcion &plan) {
    for (const QString &sql : plan.sentencias) ejecutar(sql);
}

QString clsRetencionesPercepcionesIIBB::SentenciaCabecera(std::int32_t lngNroInterno, Currency total) {
    return QStringLiteral("UPDATE Facturas SET PercepcionIIBB = ") + consultas::importeSql(total) +
           QStringLiteral(" WHERE NroInterno = ") + numero(lngNroInterno);
}

Currency clsRetencionesPercepcionesIIBB::CalcularRetencionIIBB(std::int32_t lngNroInterno,
                                                               std::int32_t IdCliente, std::int32_t nTipo,
                                                               Currency curSubtotalSinIVA) {
    if (!esComprobanteDeVenta(nTipo)) return Currency();
    const PlanPercepcion plan = PlanearRetencionIIBB(lngNroInterno, IdCliente, nTipo, curSubtotalSinIVA);
    EjecutarPlan(plan);
    ejecutar(SentenciaCabecera(lngNroInterno, plan.total));
    return plan.total;
}

bool clsRetencionesPercepcionesIIBB::GrabarPercepcionComprobante(std::int32_t lngNroInterno,
                                                                 std::int32_t IdCliente, std::int32_t nTipo,
                                                                 Currency curSubtotalSinIVA,
                                                                 Currency &total) {
    clsObjetoDB &db = ObjetoDB();
    try {
        db.BeginTrans();
        total = CalcularRetencionIIBB(lngNroInterno, IdCliente, nTipo, curSubtotalSinIVA);
        db.CommitTrans();
        return true;
    } catch (const platform::VbError &e) {
        platform::ErrorState::set(e);
    }
    try {
        db.RollbackTrans();
    } catch (const platform::VbError &) {
        // The failure that stopped the perception is the one the caller reads.
    }
    total = Currency();
    return false;
}

Currency clsRetencionesPercepcionesIIBB::CalcularRetencionIIBB_old(std::int32_t lngNroInterno,
                                                                   std::int32_t IdCliente, std::int32_t nTipo,
                                                                   Currency curSubtotalSinIVA) {
    if (!esComprobanteDeVenta(nTipo)) return Currency();
    const mMainTramvale::EstadoSesion &sesion = mMainTramvale::Sesion();
    const std::int32_t ciudad = codigoProvincia(QString::fromUtf8("'Ciudad Autónoma de Bs. As.%'"));
    const std::int32_t provincia = codigoProvincia(QStringLiteral("'%buenos aires%'"));
    clsRetencionIIBB retencion;
    Currency monto;
    std::int32_t donde = -1;
    if (sesion.EsAgenteDeRetencionDeIIBB_PciaBsAs) {
        monto = curSubtotalSinIVA *
                retencion.ObtenerPorcentajeRetencion(IdCliente, 2, QStringLiteral("Porc_Percepcion"), "P") /
                100;
        if (curSubtotalSinIVA.toDouble() <= opcionNumerica("RetIIBB_BA_Percepcion_Min")) monto = Currency();
        donde = provincia;
    } else if (sesion.EsAgenteDeRetencionDeIIBB) {
        if (retencion.ExisteEnElPadron(IdCliente, 1, "C")) {
            monto =
                curSubtotalSinIVA *
                retencion.ObtenerPorcentajeRetencion(IdCliente, 1, QStringLiteral("Porc_Percepcion"), "C") /
                100;
        } else {
            monto = consultas::redondeoGeneral(curSubtotalSinIVA *
                                               opcionNumerica("RetIIBB_CABA_Percepcion_Default") / 100);
        }
        if (ciudad == -1) return monto;
        donde = ciudad;
    } else {
        return Currency();
    }
    sinFilasPrevias(lngNroInterno);  // what this writes is read by a later computation in a run
    if (!monto.isZero())
        ejecutar(sentenciaProvincia({donde, monto}, lngNroInterno, nTipo,
                                    provinciasGrabadas(lngNroInterno, nTipo).count(donde) > 0));
    return monto;
}
