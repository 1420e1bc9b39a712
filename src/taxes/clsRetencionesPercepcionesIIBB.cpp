#include "taxes/clsRetencionesPercepcionesIIBB.h"

#include "common/ConsultasComunes.h"
#include "common/basFuncionesCompartidas.h"
#include "common/basVornCommonDecimales.h"
#include "common/fnGeneralesADO.h"
#include "data/ConexionPrincipal.h"
#include "data/basMySQL.h"
#include "data/clsObjetoDB.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "platform/runtime/Format.h"
#include "session/EstadoSesion.h"
#include "taxes/MontoRetencionIIBB.h"
#include "taxes/clsRetencionIIBB.h"

#include <algorithm>
#include <set>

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
void ejecutar(QString sql) {
    data::ConexionPrincipalAbierta().execute(basMySQL::ConvertirSQL(sql, mMainTramvale::Sesion().TipoBase));
}

QString deComprobante(std::int32_t IdComprobante, std::int32_t Tipo) {
    return QStringLiteral(" WHERE IdComprobante = ") + numero(IdComprobante) +
           QStringLiteral(" AND Tipo = ") + numero(Tipo);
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

// One province's row of the voucher: updated in place, or created with an empty account.
void grabarPercepcionProvincia(const PercepcionProvincia &p, std::int32_t IdComprobante, std::int32_t Tipo,
                               bool existe) {
    const QString monto = consultas::importeSql(p.IIBB);
    if (existe)
        ejecutar(QStringLiteral("UPDATE PercepcionesProvincias SET IIBB = ") + monto +
                 deComprobante(IdComprobante, Tipo) + QStringLiteral(" AND IdProvincia = ") +
                 numero(p.IdProvincia));
    else
        ejecutar(QStringLiteral(
                     "INSERT INTO PercepcionesProvincias (IdProvincia, IdComprobante, Tipo, CuentaContable, "
                     "IIBB) VALUES (") +
                 numero(p.IdProvincia) + QStringLiteral(", ") + numero(IdComprobante) + QStringLiteral(", ") +
                 numero(Tipo) + QStringLiteral(", '', ") + monto + QStringLiteral(")"));
}

// The voucher's rows brought to the result: provinces that no longer apply lose their row.
void grabarPercepciones(const std::vector<PercepcionProvincia> &provincias, std::int32_t IdComprobante,
                        std::int32_t Tipo) {
    std::set<std::int32_t> grabadas = provinciasGrabadas(IdComprobante, Tipo);
    std::set<std::int32_t> vigentes;
    // Two links of one province write its one row, the later amount in place of the earlier.
    for (const PercepcionProvincia &p : provincias) {
        grabarPercepcionProvincia(p, IdComprobante, Tipo, grabadas.count(p.IdProvincia) > 0);
        grabadas.insert(p.IdProvincia);
        vigentes.insert(p.IdProvincia);
    }
    for (std::int32_t provincia : grabadas)
        if (vigentes.count(provincia) == 0)
            ejecutar(QStringLiteral("DELETE FROM PercepcionesProvincias") +
                     deComprobante(IdComprobante, Tipo) + QStringLiteral(" AND IdProvincia = ") +
                     numero(provincia));
}

// The amount window driven unseen: the code's amount as its box shows it, answered by "&Aceptar".
Currency montoDeCodigo(std::int32_t codigo, Currency base) {
    MontoRetencionIIBB ventana;
    ventana.Fecha = QDateTime(platform::Clock::today(), QTime(0, 0));
    ventana.MontoFactura = base;
    ventana.CodReten = codigo;
    ventana.IdRetencion = codigo;
    ventana.IdFactura = 0;
    MontoRetencionIIBB::Aceptar(
        platform::Format(ventana.CalcularMonto(QString::number(codigo)), basVornCommon::FormatoGeneral()));
    return platform::CCur(mMainTramvale::Sesion().ParametrosBusqueda[1]);
}

// A customer's applying link as read: its province and withholding code as stored.
struct Enlace {
    QVariant provincia;
    QVariant codigo;
};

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

std::vector<PercepcionProvincia> clsRetencionesPercepcionesIIBB::CalcularPercepcionesProvincias(
    std::int32_t IdCliente, Currency base, Currency &total) {
    mMainTramvale::EstadoSesion &sesion = mMainTramvale::Sesion();
    clsRetencionIIBB retencion;
    for (int i = 1; i <= 4; ++i) sesion.ParametrosBusqueda[static_cast<size_t>(i)].clear();
    total = Currency();
    std::vector<PercepcionProvincia> provincias;
    // The links are read once: each province's amount checks them again below.
    std::vector<Enlace> enlaces;
    {
        Consulta consulta(
            QStringLiteral("SELECT IdProv, IdRetencion FROM ClientesProvIIBB WHERE Afecta = 'S' AND "
                           "IdCliente = ") +
            numero(IdCliente));
        for (auto &rs = consulta.rs(); !consulta.vacia() && !rs.EOF_(); rs.moveNext())
            enlaces.push_back({rs.field(0).value(), rs.field(1).value()});
    }
    clsRetencionIIBB::CuitLeido cuit(IdCliente);
    for (const Enlace &enlace : enlaces) {
        if (enlace.provincia.isNull())
            throw platform::VbError(UsoNoValidoDeNull, QStringLiteral("Uso no válido de Null"));
        const auto IdProv = static_cast<std::int32_t>(platform::CLng(enlace.provincia));
        const auto codigo =
            static_cast<std::int32_t>(consultas::enteroDe(enlace.codigo, QStringLiteral("0")));
        Currency monto;
        if (codigo == 0) {
            monto = Currency::fromDouble(
                retencion.ObtenerPercepcionRetencionIIBB(cuit, IdProv, sesion.EmpresaActual, base, "P"));
            if (monto > Currency(0)) total += monto;
        } else if (codigo > 0) {
            const Currency respuesta = montoDeCodigo(codigo, base);
            total += respuesta;
            if (respuesta > Currency(0)) monto = respuesta;
        }
        if (sinEnlaceQueAplique(enlaces, IdProv, codigo)) monto = Currency();
        if (!monto.isZero()) provincias.push_back({IdProv, monto});
    }
    return provincias;
}

Currency clsRetencionesPercepcionesIIBB::CalcularRetencionIIBB(std::int32_t lngNroInterno,
                                                               std::int32_t IdCliente, std::int32_t nTipo,
                                                               Currency curSubtotalSinIVA) {
    if (!esComprobanteDeVenta(nTipo)) return Currency();
    Currency total;
    const std::vector<PercepcionProvincia> provincias =
        CalcularPercepcionesProvincias(IdCliente, curSubtotalSinIVA, total);
    grabarPercepciones(provincias, lngNroInterno, nTipo);
    ejecutar(QStringLiteral("UPDATE Facturas SET PercepcionIIBB = ") + consultas::importeSql(total) +
             QStringLiteral(" WHERE NroInterno = ") + numero(lngNroInterno));
    return total;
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
    if (!monto.isZero())
        grabarPercepcionProvincia({donde, monto}, lngNroInterno, nTipo,
                                  provinciasGrabadas(lngNroInterno, nTipo).count(donde) > 0);
    return monto;
}
