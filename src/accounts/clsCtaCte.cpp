/*
 * Posts, deletes, annuls, copies and sums the movements of CtaCte, and adds rows to
 * FinanciacionRegistro. A posting is a loop around guardarUnaVez, which makes one attempt as a
 * nested unit on the caller's connection and answers with an Intento that decides between
 * retrying, asking and giving up. Deleting or annulling by operation first turns the operation
 * code and the ids into a Clave, which must prove valid before a statement is built from it. The
 * balance queries share kNoAnulado, so annulled rows drop out of them alike. A failed write leaves
 * its error in the error state, from where errorActual puts it in the log.
 */
#include "accounts/clsCtaCte.h"

#include "accounts/ClaveNueva.h"
#include "accounts/SumasDeCaja.h"
#include "common/ConsultasComunes.h"
#include "common/basVornCommonCodigos.h"
#include "controls/frmMess.h"
#include "data/ConexionPrincipal.h"
#include "data/SentenciasEnUnidad.h"
#include "data/TransaccionAnidada.h"
#include "platform/db/Connection.h"
#include "platform/db/HeldWork.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/dialogs/DialogService.h"
#include "platform/dialogs/HeldDialogs.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "session/EstadoSesion.h"
#include "session/MsgBoxTraducido.h"
#include "session/RegistroActividad.h"

#include <QApplication>
#include <QStringList>
#include <optional>

namespace {

using platform::Currency;
using platform::VbError;
namespace ErrorState = platform::ErrorState;
using consultas::numero;

const QString kEspera = QStringLiteral("Reintentando guardar en Cuenta Corriente...");
const QString kPregunta =
    QStringLiteral("¿ Hay un problema al intentar guardar en la cuenta corriente. ¿ Reintenta o Cancela ?");
const QString kCancelado =
    QStringLiteral("clsCtaCte.AgregarMovimiento. Se cancelo reintento de grabado en cuenta corriente");
const QString kClaveCero = QStringLiteral(
    "No se elimino el registro de CtaCte porque lIdFactura es cero y modificaria masivamente la tabla");
// Only rows marked 'S' are annulled; every balance counts the rest, an empty or missing mark too.
const QString kNoAnulado = QStringLiteral(" AND (Anulado IS NULL OR Anulado <> 'S')");

constexpr long kAccionError = 3;
constexpr long kErrorDeAutomatizacion = 440;  // VB's number for a failure that came without one

// Each entry goes to the log under the same action code, even the one AnularMovimiento writes
// after it succeeds.
void registrar(const QString &texto) {
    mMainTramvale::RegistrarActividad(kAccionError, texto);
}

// Reads the error that is pending now. guardarUnaVez clears the error state when it starts, so a
// failure has to be logged before the next attempt.
QString errorActual() {
    return SentenciasEnUnidad::TextoDelError();
}

// The column that keys an operation's movements, with its value; no column when the operation
// has no key there or the value is 0 (a statement on it would touch every unlinked movement).
struct Clave {
    // The base name of the column. The second column has the same name with a 2 at the end, so
    // IdFactura also stands for IdFactura2.
    QString columna;
    std::int32_t valor = 0;
    // Has to be tested before either condition is used: without a column the text would be no
    // valid SQL, and with value 0 it would match the rows that have no link.
    bool valida() const { return !columna.isEmpty() && valor != 0; }
    // The key column and its second one, each a statement of its own: a planner that knows the
    // second column holds 0 nearly everywhere scans the whole table for "K = v OR K2 = v".
    QString condicion() const {
        // IdFactura with value 57 gives " WHERE IdFactura = 57".
        return QStringLiteral(" WHERE ") + columna + QStringLiteral(" = ") + numero(valor);
    }
    QString condicionSegunda() const {
        // The 2 belongs to the column name, not to the value: IdCobroPago with value 8 gives "
        // WHERE IdCobroPago2 = 8".
        return QStringLiteral(" WHERE ") + columna + QStringLiteral("2 = ") + numero(valor);
    }
};

// Shared by both key choosers below, so that deleting and annulling agree on which operations go
// by IdCobroPago.
bool esDeCobroPago(const QString &op) {
    return op == QLatin1String("CO") || op == QLatin1String("PA");
}

// Credit notes cannot be deleted by key: their movements go with the voucher (EliminarXFactura).
Clave claveParaEliminar(const QString &op, std::int32_t idFactura, std::int32_t idCobroPago) {
    if (op == QLatin1String("DC") || op == QLatin1String("DP"))
        return {QStringLiteral("IdFactura"), idFactura};
    if (esDeCobroPago(op)) return {QStringLiteral("IdCobroPago"), idCobroPago};
    // "CC", "CP" and unknown codes end here with a Clave that has no column; valida() is then
    // false and EliminarMovimiento stops before any statement.
    return {};
}

// Accepts the credit notes that claveParaEliminar leaves out: "CC" with idFactura 57 gives the key
// IdFactura = 57 here and an empty key there. A credit note can therefore be annulled by key but
// not deleted by key.
Clave claveParaAnular(const QString &op, std::int32_t idFactura, std::int32_t idCobroPago) {
    if (op == QLatin1String("DC") || op == QLatin1String("DP") || op == QLatin1String("CC") ||
        op == QLatin1String("CP"))
        return {QStringLiteral("IdFactura"), idFactura};
    if (esDeCobroPago(op)) return {QStringLiteral("IdCobroPago"), idCobroPago};
    return {};
}

// The voucher types with an operation code: invoices, debit and credit notes of sales and purchases.
bool tieneCuentaCorriente(std::int32_t tipo) {
    // The range is tested before the cast because a short cannot hold every 32-bit value: 65536
    // would typically turn into 0 and pass for a real type. A type from 0 to 7 without an
    // operation code is turned down by the second test.
    return tipo >= 0 && tipo <= 7 &&
           !basVornCommon::OperacionCtaCteDeTipo(static_cast<short>(tipo)).isEmpty();
}

// An empty text means today at midnight, so such a movement carries no time of day. The conversion
// runs while the row is being filled, inside the unit, so a bad date also takes back an opening
// balance deleted just before.
QDateTime fechaMovimiento(const QString &sFecha) {
    if (sFecha.isEmpty()) return QDateTime(platform::Clock::today(), QTime(0, 0));
    return platform::CDate(sFecha);  // a text that is no date fails the attempt (error 13)
}

// Unlike the movement's own date, a text that is no date does no harm here: it becomes a null
// QVariant and the column stays without a value.
QVariant fechaOpcional(const QString &texto) {
    return platform::IsDate(texto) ? QVariant(platform::CDate(texto)) : QVariant();
}

// The please-wait window of the retries; only where there are windows at all.
class EsperaDeReintento {
public:
    void mostrar(const QString &mensaje) {
        if (!hayVentanas()) return;
        // Pending events run here, and with them perhaps other code of the application, so mostrar
        // must not be called while a transaction is held. AgregarMovimiento tests HeldWork::any()
        // first.
        platform::serveEvents();
        frmMess::Instancia().Mensaje(mensaje);
        frmMess::Instancia().Mostrar();
    }
    // Also a window the caller had opened: a posting that went through ends the wait.
    void cerrar() {
        if (hayVentanas()) frmMess::Instancia().Cerrar();
    }

private:
    // The cast gives null when the application object is a plain QCoreApplication, or when there
    // is none, so a run without widgets skips the window altogether.
    static bool hayVentanas() {
        return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
    }
};

// What one attempt came to. Guardado ends the loop of AgregarMovimiento with true and
// TransaccionPerdida ends it with false; ClaveDuplicada may be tried again unasked; Fallo goes to
// the user, or back to the caller when work is held.
enum class Intento { Guardado, ClaveDuplicada, Fallo, TransaccionPerdida };

// One attempt: the opening balance it replaces and the new row are one unit.
template <typename Llenar>
Intento guardarUnaVez(platform::db::Connection &db, std::int32_t idCliente, bool saldoInicial,
                      std::int32_t &clave, Llenar llenar) {
    // Starts without an old error, so that what is logged after a failure belongs to this attempt.
    ErrorState::clear();
    // Declared outside the try so that the undo below can reach it, and optional because opening
    // the unit may itself throw. In that case it is still empty and there is nothing to undo.
    std::optional<TransaccionAnidada> unidad;
    try {
        unidad.emplace(db);
        platform::db::Recordset rs;
        // No row is read: the selection only carries the table's columns for the new one.
        rs.open(QStringLiteral("SELECT * FROM CtaCte WHERE 1 = 0"), db, platform::db::CursorType::Dynamic,
                platform::db::LockType::Optimistic);
        // The old opening balance goes in the same unit as the new row. If filling or saving that
        // row fails, deshacer() brings the old one back; outside the unit the customer would be
        // left with none.
        if (saldoInicial)
            db.execute(QStringLiteral("DELETE FROM CtaCte WHERE SaldoInicial = 'S' AND IdCliente = ") +
                       numero(idCliente));
        rs.addNew();
        llenar(rs);
        // When the server assigns keys, the column is left alone. Otherwise Proponer is given the
        // key of the previous attempt, 0 at first, and its answer goes back into the caller's
        // variable, so that the next attempt knows which key was already tried.
        if (!ClaveNueva::LaAsignaElServidor(db)) {
            clave = ClaveNueva::Proponer(QStringLiteral("CtaCte"), QStringLiteral("IdCtaCte"), db, clave);
            rs[QStringLiteral("IdCtaCte")] = clave;
        }
        if (saldoInicial) rs[QStringLiteral("SaldoInicial")] = QStringLiteral("S");
        rs.update();
        // Comes last, after the row is written. If the confirmation throws, the handlers below
        // catch that too and the unit takes the undo path.
        unidad->confirmar();
        return Intento::Guardado;
    } catch (const VbError &e) {
        // The handlers only record the error; undoing and sorting the failure come after them, so
        // both kinds of exception share the same path.
        ErrorState::set(e);
    } catch (const std::exception &e) {
        ErrorState::set(kErrorDeAutomatizacion, QString::fromLocal8Bit(e.what()));
    }
    // A failed undo outranks the cause of the failure. Were a duplicate key reported here instead,
    // the loop would insert again although the caller's transaction is no longer there to hold the
    // row.
    if (unidad && !unidad->deshacer()) return Intento::TransaccionPerdida;
    return ClaveNueva::FueClaveDuplicada() ? Intento::ClaveDuplicada : Intento::Fallo;
}

}  // namespace

// Completes the defaults, packs the row into a function and calls guardarUnaVez until the row is
// saved, the caller's transaction is lost, work held outside rules out a question, or the user
// cancels.
bool clsCtaCte::AgregarMovimiento(std::int32_t lIdCliente, const QString &sOperacion, const QString &sFecha,
                                  const QString &sFechaDeuda, const QString &sFechaVencimiento,
                                  std::int16_t nCuota, std::int32_t lIdFactura, std::int32_t lIdFactura2,
                                  std::int32_t lIdCobroPago, std::int32_t lIdCobroPago2, Currency cDebe,
                                  Currency cHaber, const QString &sObs, platform::db::Connection &db,
                                  Currency cInteresMonto, std::int32_t &Empresa, std::int32_t &Sucursal,
                                  QString &Anulada, const QString &SaldoInicial) {
    // The three defaults are written into the caller's variables before the first attempt, so they
    // remain there even if nothing is saved, and each retry uses them again.
    if (Anulada.isEmpty()) Anulada = QStringLiteral("N");
    if (Empresa == -1) Empresa = mMainTramvale::Sesion().EmpresaActual;
    if (Sucursal == -1) Sucursal = mMainTramvale::Sesion().SucursalActual;
    // Called anew in each attempt, because each one opens its own recordset. IdCtaCte and
    // SaldoInicial are missing here on purpose: guardarUnaVez sets them when they apply.
    const auto llenar = [&](platform::db::Recordset &rs) {
        rs[QStringLiteral("IdCliente")] = lIdCliente;
        rs[QStringLiteral("Operacion")] = sOperacion;
        rs[QStringLiteral("Fecha")] = fechaMovimiento(sFecha);
        rs[QStringLiteral("Empresa")] = Empresa;
        rs[QStringLiteral("Sucursal")] = Sucursal;
        rs[QStringLiteral("FechaDeuda")] = fechaOpcional(sFechaDeuda);
        rs[QStringLiteral("FechaVencimiento")] = fechaOpcional(sFechaVencimiento);
        rs[QStringLiteral("Cuota")] = nCuota;
        rs[QStringLiteral("IdFactura")] = lIdFactura;
        rs[QStringLiteral("IdFactura2")] = lIdFactura2;
        rs[QStringLiteral("IdCobroPago")] = lIdCobroPago;
        rs[QStringLiteral("IdCobroPago2")] = lIdCobroPago2;
        rs[QStringLiteral("Debe")] = cDebe;
        rs[QStringLiteral("Haber")] = cHaber;
        rs[QStringLiteral("Obs")] = sObs;
        rs[QStringLiteral("InteresMonto")] = cInteresMonto;
        rs[QStringLiteral("Anulado")] = Anulada;
    };
    // Only an exact "S" makes an opening balance. With any other text the movement is added beside
    // the others, nothing is deleted and the mark is not set.
    const bool saldoInicial = SaldoInicial == QLatin1String("S");
    EsperaDeReintento espera;
    // The key last proposed, handed from one attempt to the next. Together with fallidos, the
    // count of duplicate keys in a row, it starts over when the user chooses Retry.
    std::int32_t clave = 0;
    int fallidos = 0;
    for (;;) {
        const Intento intento = guardarUnaVez(db, lIdCliente, saldoInicial, clave, llenar);
        if (intento == Intento::Guardado) {
            espera.cerrar();
            return true;
        }
        // Each failed attempt is logged, also those that are repeated unasked, and before the
        // window or the question can run other code.
        registrar(QStringLiteral("clsCtaCte.AgregarMovimiento.") + errorActual());
        // There is no transaction left to try again in, so neither a retry nor a question makes
        // sense here.
        if (intento == Intento::TransaccionPerdida) {
            espera.cerrar();
            return false;
        }
        // Inside a transaction the caller holds nobody is asked, nor the windows served: the failure
        // goes back to the caller, whose unit undoes its work and then tells or asks.
        const bool retenido = platform::db::HeldWork::any();
        if (!retenido) espera.mostrar(kEspera);
        // Only a key taken meanwhile by another copy is worth another attempt unasked.
        if (intento == Intento::ClaveDuplicada && ++fallidos < ClaveNueva::IntentosPorClaveDuplicada) {
            // With a limit of 6, failures 1 to 5 wait here and try again, while the sixth makes
            // the test false and goes on to the question. This also happens while work is held,
            // when only the window and the question are left out.
            ClaveNueva::EsperarTrasDuplicado(fallidos);
            continue;
        }
        // The window closes before the question appears. With work held, the || stops before
        // PreguntarReintento, so no box is shown and no cancel is logged.
        espera.cerrar();
        if (retenido || !PreguntarReintento()) return false;
        // A Retry opens a new series: the count of duplicates begins at 0 and the key is proposed
        // as on the first attempt.
        fallidos = 0;
        clave = 0;
    }
}

// Any answer other than Retry is logged as a cancel and gives false.
bool clsCtaCte::PreguntarReintento() {
    if (mMainTramvale::MsgBoxTraducido(kPregunta,
                                       platform::MsgStyle::Question | platform::MsgStyle::RetryCancel) ==
        platform::MsgAnswer::Retry)
        return true;
    registrar(kCancelado);
    return false;
}

// lIdCliente takes no part in the conditions and appears only in the log. "CO" with receipt 8
// deletes first where IdCobroPago = 8 and then where IdCobroPago2 = 8.
bool clsCtaCte::EliminarMovimiento(std::int32_t lIdCliente, const QString &sOperacion,
                                   std::int32_t lIdFactura, std::int32_t lIdCobroPago,
                                   platform::db::Connection &db) {
    const Clave clave = claveParaEliminar(sOperacion, lIdFactura, lIdCobroPago);
    if (!clave.valida()) {
        registrar(kClaveCero);
        return false;
    }
    // Builds a step without running it. The condition is copied into the step, which runs later
    // from within Ejecutar; the connection is only referred to and has to outlive that call.
    const auto borrar = [&db](const QString &condicion) {
        return [&db, condicion] {
            db.execute(QStringLiteral(" DELETE FROM CtaCte ") + condicion);
            return true;
        };
    };
    // Both deletes are handed over together so that they stand or fall as one. Run separately, a
    // failure of the second would leave the movements half deleted.
    if (SentenciasEnUnidad::Ejecutar(db, {borrar(clave.condicion()), borrar(clave.condicionSegunda())}))
        return true;
    registrar(QStringLiteral("clsCtaCte.EliminarMovimiento. lIdCliente = ") + QString::number(lIdCliente) +
              QStringLiteral(", sOperacion = ") + sOperacion + QStringLiteral(", lIdFactura = ") +
              QString::number(lIdFactura) + QStringLiteral(", lIdCobroPago = ") +
              QString::number(lIdCobroPago) + errorActual());
    return false;
}

bool clsCtaCte::EliminarXFactura(std::int32_t lIdFactura, std::int32_t TipoComp, bool EsContadoEfectivo) {
    // Nothing to do counts as success, and this is settled before the id is looked at, so a cash
    // voucher with id 0 leaves no entry in the log.
    if (!tieneCuentaCorriente(TipoComp) || EsContadoEfectivo) return true;
    if (lIdFactura == 0) {
        registrar(kClaveCero);
        // A zero id is logged but still answers true, so the caller can go on; EliminarMovimiento
        // and AnularMovimiento answer false in that case.
        return true;
    }
    // Movements that name the voucher second stay, unlinked from it.
    const QString id = numero(lIdFactura);
    // For voucher 57, rows with IdFactura = 57 are deleted, and those that have 57 only in
    // IdFactura2 stay with a 0 there. A row with 57 in both columns is deleted.
    if (SentenciasEnUnidad::EjecutarTodas(
            {QStringLiteral(" DELETE FROM CtaCte ") + QStringLiteral(" WHERE IdFactura  = ") + id,
             QStringLiteral(" UPDATE CtaCte ") + QStringLiteral(" SET IdFactura2 = 0 WHERE IdFactura2 = ") +
                 id}))
        return true;
    registrar(QStringLiteral("clsCtaCte.EliminarXFactura. lIdFactura = ") + QString::number(lIdFactura) +
              errorActual());
    return false;
}

// Changes only the mark, never the amounts, which is why an annulment can be reversed with
// bHabilitar. As in EliminarMovimiento, the customer serves only for the log.
bool clsCtaCte::AnularMovimiento(std::int32_t lIdCliente, const QString &sOperacion, std::int32_t lIdFactura,
                                 std::int32_t lIdCobroPago, bool bHabilitar) {
    const Clave clave = claveParaAnular(sOperacion, lIdFactura, lIdCobroPago);
    // Built before the key is tested because the refusal, the success and the failure all log
    // these values.
    const QString valores = QStringLiteral("lIdCliente = ") + QString::number(lIdCliente) +
                            QStringLiteral(", sOperacion = ") + sOperacion +
                            QStringLiteral(", lIdFactura = ") + QString::number(lIdFactura) +
                            QStringLiteral(", lIdCobroPago = ") + QString::number(lIdCobroPago) +
                            QStringLiteral(", bHabilitar = ") + platform::CStr(bHabilitar);
    if (!clave.valida()) {
        registrar(QStringLiteral("clsCtaCte.AnularMovimiento. Se cancelo porque lValor era igual a cero y "
                                 "actualizaria masivamente la tabla. Valores: ") +
                  valores + QStringLiteral(" <0> "));
        return false;
    }
    // A valid movement reads 'N' again, as every balance expects.
    const QString cambio =
        bHabilitar ? QStringLiteral(" SET Anulado = 'N'") : QStringLiteral(" SET Anulado = 'S'");
    const bool hecho = SentenciasEnUnidad::EjecutarTodas(
        {QStringLiteral(" UPDATE CtaCte ") + cambio + clave.condicion(),
         QStringLiteral(" UPDATE CtaCte ") + cambio + clave.condicionSegunda()});
    // Logged whether it worked or not: " <0> " stands where a failure puts its error text.
    registrar(QStringLiteral("clsCtaCte.AnularMovimiento. ") + valores +
              (hecho ? QStringLiteral(" <0> ") : errorActual()));
    return hecho;
}

// The day itself is left out by the strict comparison. Rows of 100 in Debe and 30 in Haber give
// 70, and an annulled row of 50 changes nothing. Unlike saldoClientes, it neither filters by
// company and branch nor rounds.
Currency clsCtaCte::SaldoAnterior(std::int32_t iCliente, const QDateTime &dFecha) {
    consultas::Consulta saldo(QStringLiteral("SELECT SUM(Debe-Haber) AS SaldoAnterior FROM CtaCte") +
                              QStringLiteral(" WHERE Fecha < ") + consultas::fechaSql(dFecha) +
                              QStringLiteral(" AND IdCliente = ") + numero(iCliente) + kNoAnulado);
    if (saldo.vacia()) return {};
    // A SUM without GROUP BY answers one row even when nothing matches, with NULL in it. The "0"
    // takes the place of that NULL, so an account without movements has a balance of 0.
    return consultas::monedaDe(saldo.valor(QStringLiteral("SaldoAnterior")), QStringLiteral("0"));
}

namespace {

// The customer operations of the current company and branch, of one customer or (-1) all.
Currency saldoClientes(const QString &condicionFecha, std::int32_t IdCliente) {
    const QString cliente =
        IdCliente == -1 ? QString() : QStringLiteral(" AND CtaCte.IDCLiente = ") + numero(IdCliente);
    // The parentheses around the operations are needed because AND binds tighter than OR: without
    // them the date would limit only 'DC', and the company, customer and annulment conditions only
    // 'CC'. The session's filter stands between two ANDs and so must never be empty.
    consultas::Consulta saldo(
        QStringLiteral("SELECT SUM(Debe-Haber) AS Saldo FROM CtaCte ") + QStringLiteral(" WHERE ") +
        condicionFecha + QStringLiteral(" AND ") +
        QStringLiteral(" (Operacion = 'DC' OR Operacion = 'CO' OR Operacion = 'CC') AND ") +
        mMainTramvale::Sesion().FiltroEmpresaSucursal + cliente + kNoAnulado);
    if (saldo.vacia()) return {};
    // The finished sum is rounded, not the single rows, so small fractions are not lost one by
    // one.
    return consultas::redondeoGeneral(
        consultas::monedaDe(saldo.valor(QStringLiteral("Saldo")), QStringLiteral("0")));
}

}  // namespace

Currency clsCtaCte::ObtenerSaldoClientesHastaFecha(const QDateTime &Fecha, std::int32_t IdCliente) {
    return saldoClientes(SumasDeCaja::HastaElDia(QStringLiteral("Fecha"), Fecha), IdCliente);
}

// Gives the net change within the range, with no balance carried in: a debt of 100 from before it
// and a payment of 30 inside it give -30.
Currency clsCtaCte::ObtenerSaldoClientesEntreFechas(const QDateTime &FechaDesde, const QDateTime &FechaHasta,
                                                    std::int32_t IdCliente) {
    return saldoClientes(SumasDeCaja::EntreDias(QStringLiteral("Fecha"), FechaDesde, FechaHasta), IdCliente);
}

namespace {

// A column of the source row written into the copy: Null for a missing date, 0 or an empty text
// for a missing number or text.
QString fechaCopiada(const QVariant &valor) {
    // NULL is written as a bare SQL word, without quotes, so the copy keeps a missing date
    // missing.
    return valor.isNull() ? QStringLiteral("NULL") : consultas::fechaSql(valor.toDateTime());
}
QString enteroCopiado(const QVariant &valor) {
    return numero(consultas::enteroDe(valor, QStringLiteral("0")));
}
QString importeCopiado(const QVariant &valor) {
    return consultas::importeSql(consultas::monedaDe(valor, QStringLiteral("0")));
}
// A text of fixed width, as the copy holds it: cut or filled with blanks.
QString textoCopiado(const QVariant &valor, qsizetype ancho) {
    // Width 2 turns "D" into "D " and cuts "DCX" to "DC"; width 0 leaves the text at its own
    // length. A missing Anulado becomes one blank, which kNoAnulado still counts as valid.
    const QString texto = valor.isNull() ? QString() : valor.toString();
    return platform::db::SqlQuote::text(ancho > 0 ? texto.leftJustified(ancho, QLatin1Char(' '), true)
                                                  : texto);
}

}  // namespace

std::int32_t clsCtaCte::DuplicarMovimiento(std::int32_t IdCtaCte) {
    // The one list drives both the reading and the insert, so names and values stay in the same
    // order. A column added here needs a matching branch below, since one that no test recognises
    // is copied as a whole number. SaldoInicial must stay out, or posting a new opening balance
    // would delete the copy.
    static const char *const kColumnas[] = {
        "IdCliente",    "Operacion",        "Fecha", "Empresa",   "Sucursal",
        "FechaDeuda",   "FechaVencimiento", "Cuota", "IdFactura", "IdFactura2",
        "IdCobroPago",  "IdCobroPago2",     "Debe",  "Haber",     "Obs",
        "InteresMonto", "Anulado"};
    QStringList valores;
    // Tells a missing row from a failed read. Both answer 0, but only the failure is logged.
    bool hay = false;
    if (!SentenciasEnUnidad::Leer([&] {
            consultas::Consulta rs(QStringLiteral("SELECT * FROM CtaCte WHERE IdCtaCte = ") +
                                   numero(IdCtaCte));
            // The assignment inside the test is intended: hay keeps the answer after the query
            // object is gone.
            if ((hay = !rs.vacia()))
                for (const char *columna : kColumnas) {
                    const QString nombre = QLatin1String(columna);
                    const QVariant v = rs.valor(nombre);
                    // The prefix covers Fecha, FechaDeuda and FechaVencimiento together.
                    if (nombre.startsWith(QLatin1String("Fecha")))
                        valores << fechaCopiada(v);
                    else if (nombre == QLatin1String("Debe") || nombre == QLatin1String("Haber") ||
                             nombre == QLatin1String("InteresMonto"))
                        valores << importeCopiado(v);
                    else if (nombre == QLatin1String("Operacion"))
                        valores << textoCopiado(v, 2);
                    else if (nombre == QLatin1String("Anulado"))
                        valores << textoCopiado(v, 1);
                    else if (nombre == QLatin1String("Obs"))
                        valores << textoCopiado(v, 0);
                    else
                        valores << enteroCopiado(v);
                }
        })) {
        registrar(QStringLiteral("clsCtaCte.DuplicarMovimiento.") + errorActual());
        return 0;
    }
    if (!hay) return 0;
    QStringList columnas;
    for (const char *columna : kColumnas) columnas << QLatin1String(columna);
    std::int32_t copia = 0;
    // Set inside the step, so that opening the connection is part of the work whose failure
    // EjecutarSolo answers, and then used by the inner function that writes the row.
    platform::db::Connection *db = nullptr;
    const bool hecho = SentenciasEnUnidad::EjecutarSolo([&] {
        db = &data::ConexionPrincipalAbierta();
        copia = ClaveNueva::Insertar(
            QStringLiteral("CtaCte"), QStringLiteral("IdCtaCte"), *db, [&](std::int32_t clave) {
                // With key 0, IdCtaCte is left out of both lists and the key is left to the
                // database. With key 120 it comes first in both, so names and values still match.
                const bool conClave = clave != 0;
                db->execute(SentenciasEnUnidad::ParaLaConexion(
                    QStringLiteral("INSERT INTO CtaCte (") +
                        (conClave ? QStringLiteral("IdCtaCte, ") : QString()) +
                        columnas.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                        (conClave ? numero(clave) + QStringLiteral(", ") : QString()) +
                        valores.join(QStringLiteral(", ")) + QStringLiteral(")"),
                    *db));
            });
        return true;
    });
    // The new key counts only if the whole step went through; otherwise the caller gets 0, even if
    // a key had already been chosen.
    if (hecho) return copia;
    registrar(QStringLiteral("clsCtaCte.DuplicarMovimiento.") + errorActual());
    return 0;
}

bool clsCtaCte::AgregarMovimientoDeResguardo(std::int32_t lIdCliente, const QString &sOperacion,
                                             const QString &sFechaDeuda, const QString &sFechaVencimiento,
                                             std::int16_t nCuota, std::int32_t lIdFactura, Currency &curDebe,
                                             Currency &curHaber, std::int32_t &Empresa,
                                             std::int32_t &Sucursal) {
    if (Empresa == -1) Empresa = mMainTramvale::Sesion().EmpresaActual;
    if (Sucursal == -1) Sucursal = mMainTramvale::Sesion().SucursalActual;
    // Rounding has to come before the choice below: at two decimals, a debit of 0.004 becomes 0
    // and gives way to the credit.
    curDebe = consultas::redondeoGeneral(curDebe);
    curHaber = consultas::redondeoGeneral(curHaber);
    // One amount is kept, and the debit wins: 40 and 25 store 40, 0 and 25 store 25, and two zeros
    // store 0.
    const Currency guardado = curDebe != Currency() ? curDebe : curHaber;
    // As in a posting, a text that is no date is stored as NULL and does not stop the row.
    const auto fecha = [](const QString &texto) {
        return platform::IsDate(texto) ? consultas::fechaSql(platform::CDate(texto)) : QStringLiteral("NULL");
    };
    // The nine values must follow the order of the nine column names; nothing but their position
    // ties them together.
    const QString sql =
        QStringLiteral(
            "INSERT INTO FinanciacionRegistro (IdCliente, Operacion, Empresa, Sucursal, FechaDeuda, "
            "FechaVencimiento, Cuota, IdFactura, Importe) VALUES (") +
        QStringList{numero(lIdCliente),
                    platform::db::SqlQuote::text(sOperacion),
                    numero(Empresa),
                    numero(Sucursal),
                    fecha(sFechaDeuda),
                    fecha(sFechaVencimiento),
                    numero(nCuota),
                    numero(lIdFactura),
                    consultas::importeSql(guardado)}
            .join(QStringLiteral(", ")) +
        QStringLiteral(")");
    // One row under a counter of the table: nothing a retry could cure.
    if (SentenciasEnUnidad::EjecutarSolo([&] {
            platform::db::Connection &db = data::ConexionPrincipalAbierta();
            db.execute(SentenciasEnUnidad::ParaLaConexion(sql, db));
            return true;
        }))
        return true;
    registrar(QStringLiteral("clsCtaCte.AgregarMovimientoDeResguardo.") + errorActual());
    return false;
}
