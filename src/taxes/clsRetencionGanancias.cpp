/*
 * Works out the withholding on a supplier payment and maintains the RETEN_ARCHIVO rows that record
 * it. CargarVariablesRetencion goes from the supplier to the regime and leaves two results in
 * fields: the code by which Calcular_Retencion finds the regime, and the id that GrabarRetencion
 * writes. Calcular_Retencion reduces stored payments to net amounts through
 * ObtenerMontoParcialSinIVAdeFactura, which weighs the VAT rates with
 * ObtenerProporcionIVAdeFactura. Supplier and date must be set before calculating or recording, as
 * both read them from the fields. A withholding recorded before its payment exists is tied to it
 * later by GuardarID_del_CobroPago.
 */
#include "taxes/clsRetencionGanancias.h"

#include "accounts/NumeroCompartido.h"
#include "common/ConsultasComunes.h"
#include "common/basFuncionesCompartidas.h"
#include "data/ClaveSiguiente.h"
#include "data/ConexionPrincipal.h"
#include "data/SentenciasEnUnidad.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/dialogs/DialogService.h"
#include "platform/dialogs/HeldDialogs.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "session/EstadoSesion.h"
#include "session/MsgBoxTraducido.h"
#include "session/mMainTramvaleIni.h"
#include "taxes/ReintentoCincoSegundos.h"

using consultas::Consulta;
using consultas::numero;
using platform::Currency;

namespace {

const Currency Cien(100);

Currency importe(const QVariant &valor) {
    return consultas::monedaDe(valor, QStringLiteral("0"));
}

std::int32_t entero(const QVariant &valor, const char *siNulo = "0") {
    return static_cast<std::int32_t>(consultas::enteroDe(valor, QString::fromLatin1(siNulo)));
}

// Starts with AND, so it can only follow an existing condition; that is why GrabarRetencion puts
// "1 = 1" before it.
QString empresaSucursal() {
    const mMainTramvale::EstadoSesion &sesion = mMainTramvale::Sesion();
    return QStringLiteral(" AND Empresa = ") + numero(sesion.EmpresaActual) +
           QStringLiteral(" AND Sucursal = ") + numero(sesion.SucursalActual);
}

// The month and year of a date as the statements compare them.
QString delMes(const QString &columna, const QDateTime &fecha) {
    // For a date in March and the column Fecha this gives " AND Month(Fecha) = 3 AND Year(Fecha) =
    // " and the year. A date that was never set has month 0 and matches no row.
    return QStringLiteral(" AND Month(") + columna + QStringLiteral(") = ") + numero(fecha.date().month()) +
           QStringLiteral(" AND Year(") + columna + QStringLiteral(") = ") + numero(fecha.date().year());
}

// The pointer is restored before the message, as the user has to answer it.
void mostrarFallo(const platform::VbError &e) {
    consultas::RestaurarPuntero();
    mMainTramvale::MsgBoxTraducido(e.description(), platform::MsgStyle::Exclamation, QString());
}

}  // namespace

void clsRetencionGanancias::CargarVariablesRetencion() {
    try {
        Consulta cliente(QStringLiteral("SELECT IdRetencionGanancia FROM Clientes WHERE IdCliente = ") +
                         numero(m_idProveedor));
        if (cliente.vacia()) {
            m_usaRetenciones = false;
            // Thrown only to reach the handler below, so that a missing supplier is shown in the
            // same way as a failing query.
            throw platform::VbError(3021, QStringLiteral("No hay ningún registro actual."));
        }
        const QString id =
            basFuncionesCompartidas::NullDefault(cliente.valor(QStringLiteral("IdRetencionGanancia")), {});
        // Withholding applies only with an id above 0; a stored 0 counts as none, just like an
        // empty one.
        m_usaRetenciones = !id.isEmpty() && platform::Val(id) > 0;
        // An empty id becomes -1, which is meant to match no regime in the query that follows.
        m_idRetencion = id.isEmpty() ? -1 : static_cast<std::int32_t>(platform::Val(id));
        Consulta regimen(QStringLiteral("SELECT * FROM Retenciones WHERE IdRetencion = ") +
                         numero(m_idRetencion));
        if (regimen.vacia()) return;
        m_codigoRetencion = basFuncionesCompartidas::NullDefault(regimen.valor(QStringLiteral("Codigo")), {});
        m_concepto = basFuncionesCompartidas::NullDefault(regimen.valor(QStringLiteral("Concepto")), {});
    } catch (const platform::VbError &e) {
        mostrarFallo(e);
        // The failure has been shown and ends here, so the caller does not find it in the error
        // state; UsaRetenciones tells whether a regime applies.
        platform::ErrorState::clear();
    }
}

// Adds the month's stored payments to PagoActual, takes off the minimum, applies the rate or the
// scale and subtracts what was already withheld. PagoActual is only read. It must not be stored
// yet, or the query would bring it in a second time.
Currency clsRetencionGanancias::Calcular_Retencion(Currency &PagoActual) {
    const QString opcion =
        mMainTramvale::LeerIniServidor(QStringLiteral("IVAGananciasPagosACuenta"), QStringLiteral("0"));
    // An option that is not numeric counts as 0 percent, and amounts paid on account then enter
    // the base whole.
    const Currency p = platform::IsNumeric(opcion) ? platform::CCur(opcion) : Currency();
    const mMainTramvale::EstadoSesion &sesion = mMainTramvale::Sesion();

    struct Aplicacion {
        std::int32_t IdFactura;
        Currency Importe;
    };
    // The rows are copied out so that the query has gone out of scope before the windows are
    // served and the queries for each invoice run.
    std::vector<Aplicacion> aplicaciones;
    {
        Consulta c(QStringLiteral(
                       "SELECT cpd.IdFactura, cpd.IdCobroPago, cpd.Importe FROM CobrosPagos_Detalles cpd, "
                       "CobrosPagos cp WHERE cpd.IdCobroPago = cp.IdCobroPago AND cp.Tipo = 9 AND "
                       "cp.Empresa = ") +
                   numero(sesion.EmpresaActual) + QStringLiteral(" AND cp.Sucursal = ") +
                   numero(sesion.SucursalActual) +
                   QStringLiteral(" AND cp.Anulado = 'N' AND cp.IdCliente = ") + numero(m_idProveedor) +
                   delMes(QStringLiteral("cp.Fecha"), m_fecha));
        for (auto &rs = c.rs(); !c.vacia() && !rs.EOF_(); rs.moveNext())
            aplicaciones.push_back({entero(rs.value(QStringLiteral("IdFactura"))),
                                    importe(rs.value(QStringLiteral("Importe")))});
    }
    // The windows are served only where no other terminal can be waiting on this one.
    platform::serveEvents();
    Currency base;
    for (Aplicacion &a : aplicaciones) {
        // With the option at 21, a payment on account of 1210 adds 1210 / 1.21 = 1000 to the base.
        if (a.IdFactura <= 0)
            base += a.Importe / (Currency(1) + p / Cien);  // on account: the option's VAT inside
        else
            base += ObtenerMontoParcialSinIVAdeFactura(a.IdFactura, a.Importe);
    }

    // The regime is searched by code within the current company and branch, and the scale below
    // hangs on the id found here, not on m_idRetencion.
    Consulta regimen(QStringLiteral("SELECT * FROM Retenciones WHERE Codigo = ") +
                     platform::db::SqlQuote::text(m_codigoRetencion) + empresaSucursal());
    if (regimen.vacia()) return Currency();  // no minimum nor rate to apply
    const Currency minimo = importe(regimen.valor(QStringLiteral("MINIMO")));
    const Currency tasa = importe(regimen.valor(QStringLiteral("INSC")));
    const Currency retMinima = importe(regimen.valor(QStringLiteral("RetMinima")));
    const std::int32_t idRetencion = entero(regimen.valor(QStringLiteral("IdRetencion")));
    const QString tipoCalculo =
        basFuncionesCompartidas::NullDefault(regimen.valor(QStringLiteral("TipoCalculo")), {});

    // Only the excess over the minimum is taxed: 90000 paid earlier plus 30000 now, with a minimum
    // of 100000, leaves 20000. At or below 0 nothing is withheld and the scale is not read.
    const Currency imponible = base + PagoActual - minimo;
    if (imponible <= Currency()) return Currency();
    Currency retencion;
    // The flat rate needs a TipoCalculo that is present and reads as 0; an empty one goes to the
    // scale, as does any other number. At a rate of 2, a taxable 20000 gives 400.
    if (!tipoCalculo.isEmpty() && platform::Val(tipoCalculo) == 0) {
        retencion = consultas::redondeoGeneral(imponible * tasa / Cien);
    } else {
        Consulta escala(QStringLiteral("SELECT * FROM Reten_Escala WHERE IdRetencion = ") +
                        numero(idRetencion) + QStringLiteral(" ORDER BY Id"));
        for (auto &rs = escala.rs(); !escala.vacia() && !rs.EOF_(); rs.moveNext()) {
            // A bracket includes both its ends, so an amount on a shared limit takes the first
            // bracket by Id. If none fits, the withholding stays at 0.
            if (importe(rs.value(QStringLiteral("DEMASDE"))) > imponible ||
                imponible > importe(rs.value(QStringLiteral("HASTA"))))
                continue;
            // A bracket with Importe 4000, MASEL 10 and EXCEDENTE 50000 turns a taxable 60000 into
            // 4000 + 10 * 10000 / 100 = 5000.
            retencion = importe(rs.value(QStringLiteral("Importe"))) +
                        importe(rs.value(QStringLiteral("MASEL"))) *
                            (imponible - importe(rs.value(QStringLiteral("EXCEDENTE")))) / Cien;
            break;
        }
    }
    // What this company and branch already withheld from the supplier in the month, and still
    // stands: earlier withholdings of the same payment were annulled when it was recorded again.
    const auto retenido = consultas::primerValor(
        QStringLiteral("SELECT SUM(Importe) AS VImporte FROM Reten_Archivo WHERE Prov = ") +
        numero(m_idProveedor) + delMes(QStringLiteral("Fecha"), m_fecha) +
        QStringLiteral(" AND Anulado = 'N'") + empresaSucursal());
    // The tax was worked out on the whole month, so earlier withholdings come off the result: 5000
    // less 3000 already withheld leaves 2000. SUM over no rows is null, for which importe carries
    // the default 0.
    if (retenido) retencion -= importe(*retenido);
    // Below the regime's minimum withholding nothing is withheld. This also catches a negative
    // result, when the month's earlier withholdings exceed the tax now due.
    return retencion < retMinima ? Currency() : retencion;
}

// Takes the perceptions off first, then splits the rest among the invoice's VAT rates and divides
// each part by its own 1 + rate. The invoice is searched by NroInterno. Without article lines
// there are no rates to split by and the result is 0.
Currency clsRetencionGanancias::ObtenerMontoParcialSinIVAdeFactura(std::int32_t &IdFactura,
                                                                   Currency &curMontoParcial) {
    std::vector<Currency> alicuotas;
    {
        Consulta c(QStringLiteral("SELECT Alic_IVA FROM Facturas_Articulos WHERE NroInterno = ") +
                   numero(IdFactura) + QStringLiteral(" GROUP BY Alic_IVA"));
        for (auto &rs = c.rs(); !c.vacia() && !rs.EOF_(); rs.moveNext())
            alicuotas.push_back(importe(rs.field(0).value()));
    }
    Consulta factura(
        QStringLiteral("SELECT ImpuestosInternos, PercepcionIIBB, PercepcionIVA, ConceptosNoGrav, "
                       "MontoComprobante FROM Facturas WHERE NroInterno = ") +
        numero(IdFactura));
    if (!factura.vacia()) {
        Currency percepciones;
        for (const char *columna :
             {"ImpuestosInternos", "PercepcionIIBB", "PercepcionIVA", "ConceptosNoGrav"})
            percepciones += importe(factura.valor(QString::fromLatin1(columna)));
        // A part payment bears its part of the perceptions; the whole of them once it covers the invoice.
        const Currency total = importe(factura.valor(QStringLiteral("MontoComprobante")));
        // With a total of 1260 and perceptions of 50, paying 1260 leaves 1210 and paying 630
        // leaves 605. A total of 0 belongs in this branch too, because the other one divides by
        // it.
        if (total == Currency() || curMontoParcial >= total)
            curMontoParcial -= percepciones;
        else
            curMontoParcial -= percepciones * curMontoParcial / total;
    }
    Currency resultado;
    for (const Currency &r : alicuotas) {
        // Continuing those numbers with every line at 21 percent, the share is 100 and 1210 / 1.21
        // gives 1000; the half payment gives 605 / 1.21 = 500.
        const Currency parte = ObtenerProporcionIVAdeFactura(IdFactura, r) * curMontoParcial / Cien;
        resultado += parte / (Currency(1) + r / Cien);
    }
    return resultado;
}

// One pass over the sums by rate yields both the total and the part of the rate asked for. With
// 300 at 21 and 100 at 10.5, the rate 21 gives 75. A rate the invoice lacks gives 0.
Currency clsRetencionGanancias::ObtenerProporcionIVAdeFactura(std::int32_t NroInterno, Currency alicuota) {
    Consulta c(QStringLiteral(
                   "SELECT SUM(Importe) AS VImporte, Alic_IVA FROM Facturas_Articulos WHERE NroInterno = ") +
               numero(NroInterno) + QStringLiteral(" GROUP BY Alic_IVA"));
    Currency total, deLaAlicuota;
    for (auto &rs = c.rs(); !c.vacia() && !rs.EOF_(); rs.moveNext()) {
        const Currency suma = importe(rs.value(QStringLiteral("VImporte")));
        total += suma;
        if (importe(rs.value(QStringLiteral("Alic_IVA"))) == alicuota) deLaAlicuota = suma;
    }
    // Lines that add up to 0 have no shares, and the division below would have 0 as its divisor.
    if (total == Currency()) return Currency();
    return consultas::redondeoGeneral(Cien * deLaAlicuota / total);
}

// Number, annulment and new row are written inside one unit, and the results leave the lambdas
// through generada. The date, supplier and regime id come from the fields, so they must be those
// of the withholding passed in.
std::int32_t clsRetencionGanancias::GrabarRetencion(Currency dImporte, std::int32_t IdCobroPago) {
    const mMainTramvale::EstadoSesion &sesion = mMainTramvale::Sesion();
    std::int32_t generada = 0;
    const bool grabada = SentenciasEnUnidad::EjecutarSolo([&] {
        platform::db::Connection &db = data::ConexionPrincipalAbierta();
        // The table has no key on the number: only the copies' waiting for each other keeps it unique.
        NumeroCompartido::Grabar(
            QStringLiteral("RETEN_ARCHIVO"),
            [&] {
                return data::ClaveSiguiente(QStringLiteral("RETEN_ARCHIVO"), QStringLiteral("NumRet"), db,
                                            QStringLiteral("1 = 1") + empresaSucursal());
            },
            [&](std::int32_t numeroRet) {
                // Recorded again for the same payment, the earlier withholding no longer stands.
                db.execute(SentenciasEnUnidad::ParaLaConexion(
                    QStringLiteral("UPDATE RETEN_ARCHIVO SET ANULADO = 'S' WHERE PROV = ") +
                        numero(m_idProveedor) + QStringLiteral(" AND IdCobroPago = ") + numero(IdCobroPago) +
                        empresaSucursal(),
                    db));
                platform::db::Recordset rs;
                // The condition is never true, so the recordset brings only the columns, which is
                // enough to add a row.
                rs.open(QStringLiteral("SELECT * FROM Reten_Archivo WHERE 1 = 2"), db,
                        platform::db::CursorType::Dynamic, platform::db::LockType::Optimistic);
                rs.addNew();
                rs.field(QStringLiteral("IdRetencion")).setValue(m_idRetencion);
                rs.field(QStringLiteral("Fecha")).setValue(m_fecha);
                rs.field(QStringLiteral("Prov")).setValue(m_idProveedor);
                rs.field(QStringLiteral("NumRet")).setValue(numeroRet);
                rs.field(QStringLiteral("IdCobroPago")).setValue(IdCobroPago);
                rs.field(QStringLiteral("Importe")).setValue(QVariant::fromValue(dImporte.toDouble()));
                rs.field(QStringLiteral("Anulado")).setValue(QStringLiteral("N"));
                rs.field(QStringLiteral("Empresa")).setValue(sesion.EmpresaActual);
                rs.field(QStringLiteral("Sucursal")).setValue(sesion.SucursalActual);
                rs.update();
                // The id is read after update, once the row has been written. One that is not
                // positive is treated as a failure, and the throw keeps the unit from reaching its
                // true.
                generada = entero(rs.value(QStringLiteral("IdRetencionGenerada")));
                if (generada <= 0)
                    throw platform::VbError(3021, QStringLiteral("No se pudo grabar la retención."));
            });
        return true;
    });
    if (grabada) {
        // The field changes only after the whole unit has succeeded, so a failed attempt leaves
        // the previous id in place.
        m_idRetencionGenerada = generada;
        return generada;
    }
    SentenciasEnUnidad::MostrarError();
    return 0;
}

void clsRetencionGanancias::GuardarID_del_CobroPago(std::int32_t IdRetencionGenerada,
                                                    std::int32_t IdCobroPago) {
    // Replaces the 0 with which the row was recorded. A row left at 0 would be annulled by the
    // supplier's next GrabarRetencion with payment 0 in the same company and branch.
    SentenciasEnUnidad::EjecutarMostrandoError(
        QStringLiteral("UPDATE Reten_Archivo SET IdCobroPago = ") + numero(IdCobroPago) +
        QStringLiteral(" WHERE IdRetencionGenerada = ") + numero(IdRetencionGenerada));
}

bool clsRetencionGanancias::Eliminar_Retencion(std::int32_t IdCobroPago) {
    // Deletes the rows instead of annulling them; the payment is the only condition, so those
    // already annulled go as well.
    return SentenciasEnUnidad::EjecutarMostrandoError(
        QStringLiteral("DELETE FROM Reten_Archivo WHERE idCobroPago = ") + numero(IdCobroPago));
}

bool clsRetencionGanancias::TieneRetencionesElPago(std::int32_t IdCobroPago) {
    ReintentoCincoSegundos reintento(QStringLiteral("Tiene Retenciones - "));
    long cantidad = 0;
    // The step assigns cantidad anew each time, so repeating it after a failure is harmless.
    // Annulled withholdings are counted too, as the query does not look at Anulado.
    const bool leido = reintento.Ejecutar([&] {
        const auto valor = consultas::primerValor(
            QStringLiteral("SELECT COUNT(*) AS CANT FROM RETEN_ARCHIVO WHERE IdCobroPago = ") +
            numero(IdCobroPago));
        cantidad = valor ? consultas::enteroDe(*valor, QStringLiteral("0")) : 0;
    });
    // False means either that the count was 0 or that it could not be read; the two look alike to
    // the caller.
    return leido && cantidad > 0;
}
