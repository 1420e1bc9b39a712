/*
 * Works out voucher numbers and keeps the per-series counters in step with them. A series is
 * picked by voucher type, point of sale (Boca), letter, company and branch, and its highest stored
 * number is read from the table that the type maps to. While a voucher is being saved, Numero
 * reads that maximum and puts the next number in the header row and in the context. Contador later
 * copies the number from the context into the counter table, so it has to run after Numero. The
 * look-ups on clsComprobantes answer other callers and leave the voucher unchanged, and one of
 * them turns a failed read into a default, which the saving path must not do.
 */
#include "common/ConsultasComunes.h"
#include "common/basVornCommonTablas.h"
#include "data/CamposFijos.h"
#include "data/TransaccionAnidada.h"
#include "data/basFuncionesCompartidasValores.h"
#include "platform/db/Connection.h"
#include "platform/db/ErrorCodes.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/runtime/ErrorState.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/RuntimeErrors.h"
#include "session/EstadoSesion.h"
#include "vouchers/ContadorSerie.h"
#include "vouchers/PasosPropios.h"
#include "vouchers/clsComprobantes.h"

#include <QStringBuilder>
#include <limits>

using platform::VbError;
using platform::db::SqlQuote::text;

namespace {

// The header columns the numbering sets, found where they were for the voucher before.
enum class Col : std::size_t { Tipo, Letra, Boca, Numero };
// Indexed by the numeric value of Col, so both lists must keep the same order: a column moved in
// only one of them would send a value to the wrong field.
const QString kColumnasNumero[] = {QStringLiteral("Tipo"), QStringLiteral("Letra"), QStringLiteral("Boca"),
                                   QStringLiteral("Numero")};

// The field finder is kept per thread and pointed at the given header on each call, before the
// field is taken, so a reference never comes from the previous voucher's recordset.
platform::db::Field &columna(platform::db::Recordset &cabecera, Col col) {
    thread_local data::CamposFijos campos(kColumnasNumero);
    campos.sobre(cabecera);
    return campos.campo(std::size_t(col));
}

// The system's answer when a stored procedure cannot run a statement ("80040E31").
constexpr long ErrorProcedimiento = -2147217871;

// Where a series lives, by voucher type.
struct Serie {
    QString tabla;
    QString columna;
    // Whether Boca and the letter separate one series from another. When false, vouchers that
    // differ only in that value share one run of numbers.
    bool conBoca;
    bool conLetra;
};

// Types 10 and 14 number without Boca or letter, 13 and 15 by letter only, and receipts (8 and 9)
// by both, in their own table and column. An unlisted type falls to Facturas with both.
Serie serieDeTipo(std::int16_t tipo) {
    switch (tipo) {
        case 8:
        case 9:
            return {QStringLiteral("CobrosPagos"), QStringLiteral("Recibo"), true, true};
        case 10:
        case 14:
            return {QStringLiteral("Presupuestos"), QStringLiteral("Numero"), false, false};
        case 13:
        case 15:
            return {QStringLiteral("Presupuestos"), QStringLiteral("Numero"), false, true};
        default:
            return {QStringLiteral("Facturas"), QStringLiteral("Numero"), true, true};
    }
}

// Company or branch of a look-up: a positive value as it is, -99 none (0), anything else the current.
std::int16_t valorDe(std::int32_t valor, std::int32_t actual) {
    // With a current company of 3, a request for 7 gives 7, a request for 0 gives 3 and
    // SinCondicion gives 0. The result is 16 bits wide, so larger values do not fit.
    if (valor > 0) return std::int16_t(valor);
    return std::int16_t(valor == mMainTramvale::SinCondicion ? 0 : actual);
}

// Starts with AND, so it can only follow a WHERE that already has a condition.
QString condicionBoca(std::int16_t boca) {
    return QStringLiteral(" AND Boca = ") + consultas::numero(boca);
}

// The procedure's call for a series: a run sends the same one for every voucher, made once.
QString llamadaMaxNum(std::int16_t tipo, const QString &tabla, const QString &letra, std::int16_t boca,
                      std::int16_t empresa, std::int16_t sucursal) {
    struct Hecha {
        std::int16_t tipo = 0, boca = 0, empresa = 0, sucursal = 0;
        QString tabla, letra;
        QString texto;
    };
    // Holds just the last call made on this thread. Each argument that goes into the text must
    // also be compared below; one left out would return the call of another series.
    thread_local Hecha hecha;
    if (hecha.texto.isEmpty() || hecha.tipo != tipo || hecha.boca != boca || hecha.empresa != empresa ||
        hecha.sucursal != sucursal || hecha.tabla != tabla || hecha.letra != letra) {
        hecha = {tipo,
                 boca,
                 empresa,
                 sucursal,
                 tabla,
                 letra,
                 QLatin1String("CALL MaxNum(") % consultas::numero(tipo) % QLatin1Char(',') % text(tabla) %
                     QLatin1String(", ") % text(letra) % QLatin1String(", ") % consultas::numero(boca) %
                     QLatin1Char(',') % consultas::numero(empresa) % QLatin1Char(',') %
                     consultas::numero(sucursal) % QLatin1Char(')')};
    }
    return hecha.texto;
}

// The highest number stored in the series. A look-up that answers no row, or fails, reaches the
// caller as an error: the writer must never number a voucher from a failed look-up.
std::int32_t maximoDeSerie(std::int16_t tipo, std::int16_t boca, const QString &letraPedida,
                           std::int32_t empresa, std::int32_t sucursal) {
    const auto &sesion = mMainTramvale::Sesion();
    const Serie serie = serieDeTipo(tipo);
    // For a series that ignores the letter, the requested one is blanked here, so neither the
    // procedure nor the SELECT gets it: type 10 asked with "A" searches with an empty letter.
    const QString letra =
        serie.conLetra || serie.tabla == QLatin1String("CobrosPagos") ? letraPedida : QString();
    const std::int16_t deEmpresa = valorDe(empresa, sesion.EmpresaActual);
    const std::int16_t deSucursal = valorDe(sucursal, sesion.SucursalActual);
    // Made only where it is sent: on MySQL the series is read by its procedure.
    const auto sql = [&]() -> QString {
        const QString e = consultas::numero(deEmpresa);
        const QString s = consultas::numero(deSucursal);
        if (serie.tabla == QLatin1String("CobrosPagos"))
            return QStringLiteral("SELECT MAX(Recibo) AS VNum FROM CobrosPagos WHERE Tipo = ") +
                   consultas::numero(tipo) + QStringLiteral(" AND Letra = ") + text(letra) +
                   QStringLiteral(" AND Empresa = ") + e + QStringLiteral(" AND Sucursal = ") + s +
                   condicionBoca(boca);
        // An empty letter drops the condition instead of looking for vouchers whose letter is
        // empty. The receipts query above differs: it compares the letter in every case.
        const QString conLetra = letra.isEmpty() ? QString() : QStringLiteral(" AND Letra = ") + text(letra);
        return QLatin1String("SELECT MAX(Numero) AS VNum FROM ") % serie.tabla %
               QLatin1String(" WHERE Tipo = ") % consultas::numero(tipo) % conLetra %
               QLatin1String(" AND Empresa = ") % e % QLatin1String(" AND Sucursal = ") % s %
               (serie.conBoca ? condicionBoca(boca) : QStringLiteral(" "));
    };
    platform::db::Recordset rs;
    // Receipts go through the SELECT even on MySQL; the procedure is called only for the other
    // tables.
    if (sesion.EsMySQL() && serie.tabla != QLatin1String("CobrosPagos")) {
        try {
            rs.open(llamadaMaxNum(tipo, serie.tabla, letra, boca, deEmpresa, deSucursal),
                    *sesion.ConexionPrincipal);
        } catch (const VbError &error) {
            // Only this error number falls back to the plain SELECT. Any other failure is thrown
            // on, so that a broken connection is not mistaken for a procedure that cannot run.
            if (error.number() != ErrorProcedimiento) throw;
            rs.open(sql(), *sesion.ConexionPrincipal);
        }
    } else {
        rs.open(sql(), *sesion.ConexionPrincipal);
    }
    // MAX without grouping gives one row even for an empty series, with Null in it. No row at all
    // therefore means the look-up did not answer, while Null becomes 0 below and the first voucher
    // gets number 1.
    if (rs.EOF_())
        throw VbError(platform::db::ErrorCode::NoCurrentRecord,
                      QString::fromUtf8(platform::db::ErrorCode::NoCurrentRecordText));
    return std::int32_t(
        basFuncionesCompartidas::NullDefault(rs.field(QStringLiteral("VNum")).value(), 0).toLong());
}

// Builds the counter's key, which must match the stored LockedText: prefix "FAC", letter "A" and
// Boca 3 give "FAC-A-0003".
QString claveContador(const char *prefijo, const QString &letra, std::int16_t boca) {
    return QString::fromLatin1(prefijo) + QStringLiteral("-") + letra + QStringLiteral("-") +
           platform::Format(boca, QStringLiteral("0000"));
}

}  // namespace

// Types other than 1, 2 and 3 have no counter and get an empty key, which Contador takes as
// nothing to update.
QString ClaveContadorSerie(std::int32_t tipo, const QString &letra, std::int16_t boca) {
    const char *prefijo = tipo == 1 ? "FAC" : tipo == 2 ? "ND" : tipo == 3 ? "NC" : nullptr;
    return prefijo ? claveContador(prefijo, letra, boca) : QString();
}

// A failed look-up gives 1 and clears the error state, whereas an empty series gives 0. The caller
// cannot tell a failure from a series whose last number is 1, so the saving path calls
// maximoDeSerie directly.
std::int32_t clsComprobantes::ObtenerUltimoNumeroReal(std::int16_t Tipo, std::int16_t Boca,
                                                      const QString &Letra, std::int32_t Empresa,
                                                      std::int32_t Sucursal) {
    try {
        return maximoDeSerie(Tipo, Boca, Letra, Empresa, Sucursal);
    } catch (const VbError &) {
        platform::ErrorState::clear();
        return 1;
    }
}

std::int32_t clsComprobantes::ObtenerUltimoNumero(std::int16_t Tipo, std::int16_t Boca, const QString &Letra,
                                                  std::int32_t Empresa, std::int32_t Sucursal) {
    QString condicionEmpresa;
    if (Empresa != mMainTramvale::SinCondicion)
        condicionEmpresa += QStringLiteral(" AND Empresa = ") + consultas::numero(Empresa);
    if (Sucursal != mMainTramvale::SinCondicion)
        condicionEmpresa += QStringLiteral(" AND Sucursal = ") + consultas::numero(Sucursal);
    const bool deTabla =
        Tipo == 10 || Tipo == 13 || Tipo == 11 || Tipo == 4 || Tipo == 5 || Tipo == 15 || !MultiProposito;
    if (deTabla) {
        const bool presupuesto = Tipo == 10 || Tipo == 13;
        const QString tabla = presupuesto ? QStringLiteral("Presupuestos") : QStringLiteral("Facturas");
        // Only the first row is used, so the descending order is what makes it the highest number.
        // No row gives 0.
        const std::optional<QVariant> numero = consultas::primerValor(
            QStringLiteral("SELECT Numero FROM ") + tabla + QStringLiteral(" WHERE Tipo = ") +
            consultas::numero(Tipo) + (presupuesto ? QStringLiteral(" ") : condicionBoca(Boca)) +
            QStringLiteral(" AND Letra = ") + text(Letra) + QStringLiteral(" ORDER BY Numero DESC"));
        return numero ? std::int32_t(basFuncionesCompartidas::NullDefault(*numero, 0).toLong()) : 0;
    }
    // Invoices, credit notes and debit notes share one numbering here, so the highest of their
    // three counters counts. With no matching counter MAX is Null and the answer is 1.
    const std::optional<QVariant> ultimo = consultas::primerValor(
        QStringLiteral(" SELECT MAX(Numerador) AS UltimoNumero  FROM xNumeradores  WHERE (LockedText = ") +
        text(claveContador("FAC", Letra, Boca)) + QStringLiteral("  OR LockedText = ") +
        text(claveContador("NC", Letra, Boca)) + QStringLiteral(" OR LockedText = ") +
        text(claveContador("ND", Letra, Boca)) + QStringLiteral(")") + condicionEmpresa);
    return ultimo ? std::int32_t(basFuncionesCompartidas::NullDefault(*ultimo, 1).toLong()) : 1;
}

bool clsComprobantes::ComprobanteExists(std::int16_t Tipo, std::int32_t Numero, std::int16_t Boca,
                                        const QString &Letra, std::int32_t IdExluido) {
    const bool recibo = Tipo == 8 || Tipo == 9;
    const bool presupuesto = Tipo == 10 || Tipo == 13;
    const QString tabla = recibo
                              ? QStringLiteral("CobrosPagos")
                              : (presupuesto ? QStringLiteral("Presupuestos") : QStringLiteral("Facturas"));
    const QString columna = recibo ? QStringLiteral("Recibo") : QStringLiteral("Numero");
    const QString id = recibo ? QStringLiteral("IdCobroPago") : QStringLiteral("NroInterno");
    QString sql = QStringLiteral("SELECT COUNT(*) AS CompTotal FROM ") + tabla +
                  QStringLiteral(" WHERE Tipo = ") + consultas::numero(Tipo) + QStringLiteral(" AND ") +
                  columna + QStringLiteral(" = ") + consultas::numero(Numero) +
                  (presupuesto ? QString() : condicionBoca(Boca)) + QStringLiteral(" AND Letra = ") +
                  text(Letra) + QStringLiteral(" AND ") + mMainTramvale::Sesion().FiltroEmpresaSucursal;
    // Leaves out the voucher with this internal id, so that one already stored does not count as
    // its own duplicate. Zero or less excludes nothing.
    if (IdExluido > 0)
        sql += QStringLiteral(" AND ") + id + QStringLiteral(" <> ") + consultas::numero(IdExluido) + " ";
    const std::optional<QVariant> total = consultas::primerValor(sql);
    return total && basFuncionesCompartidas::NullDefault(*total, 0).toLong() >= 1;
}

namespace grabacion {

// The index is asked for through db2, the connection that the voucher's lines are also written on.
void NroInternoNuevo(ContextoGrabacion &ctx) {
    ctx.comprobante.NroInterno =
        basVornCommon::ObtenerNuevoIndice(ctx.tabla, QStringLiteral("NroInterno"), ctx.db2);
}

void Numero(ContextoGrabacion &ctx, platform::db::Recordset &cabecera) {
    auto &c = ctx.comprobante;
    columna(cabecera, Col::Tipo).setValue(c.Tipo);
    columna(cabecera, Col::Letra).setValue(c.Letra());
    columna(cabecera, Col::Boca).setValue(c.Boca);
    std::int32_t ultimo = 0;
    // The series is the header's own: another company's vouchers are numbered in that company.
    if (c.MultiProposito) {
        // The three types share one run of numbers, so the highest of all counts: with 120, 125
        // and 118 stored, the new voucher gets 126. The order of the types does not matter.
        for (const std::int16_t tipo : {std::int16_t(1), std::int16_t(3), std::int16_t(2)})
            ultimo =
                std::max(ultimo, maximoDeSerie(tipo, c.Boca, c.Letra().toUpper(), ctx.Empresa, ctx.Sucursal));
    } else {
        ultimo = maximoDeSerie(std::int16_t(c.Tipo), c.Boca, c.Letra(), ctx.Empresa, ctx.Sucursal);
    }
    // Checked before adding one, because signed overflow is undefined in C++. The error leaves
    // c.Numero and numeroLeido untouched.
    if (ultimo == std::numeric_limits<std::int32_t>::max())
        platform::RuntimeErrors::raise(platform::RuntimeErrors::Overflow);
    // The object keeps the last number found, while the row and numeroLeido take the new one, one
    // higher. Code that needs the number being saved must read numeroLeido.
    c.Numero = ultimo;
    ctx.numeroLeido = ultimo + 1;
    columna(cabecera, Col::Numero).setValue(ctx.numeroLeido);
}

void Contador(ContextoGrabacion &ctx) {
    const auto &c = ctx.comprobante;
    if (!c.MultiProposito) return;
    const QString clave = ClaveContadorSerie(c.Tipo, c.Letra(), c.Boca);
    if (clave.isEmpty()) return;
    platform::db::Connection &principal = *mMainTramvale::Sesion().ConexionPrincipal;
    // Noted before the UPDATE, since a failure may end the transaction and the connection would
    // then no longer show that there was one.
    const bool enTransaccion = principal.inTransaction();
    try {
        principal.execute(QStringLiteral("UPDATE Xnumeradores set Numerador = ") +
                          consultas::numero(ctx.numeroLeido) + QStringLiteral(" WHERE Empresa = ") +
                          consultas::numero(ctx.Empresa) + QStringLiteral(" AND Sucursal = ") +
                          consultas::numero(ctx.Sucursal) + QStringLiteral(" AND LockedText = ") +
                          text(clave));
    } catch (const VbError &e) {
        // A failure that ended the voucher's transaction is not passed over: the voucher is gone.
        PasarPorAlto(e, enTransaccion ? &principal : nullptr);
    }
}

// Letter "a", Boca 3 and number 125 give "A-0003 - 00000125" and a line break, so results can be
// joined into a list as they are.
QString LineaDeLista(const QString &letra, int boca, std::int32_t numero) {
    return letra.toUpper() % QLatin1Char('-') % platform::Format(boca, QStringLiteral("0000")) %
           QLatin1String(" - ") % platform::Format(numero, QStringLiteral("00000000")) %
           QLatin1String("\r\n");
}

}  // namespace grabacion
