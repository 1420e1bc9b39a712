/*
 * Reads and reserves the voucher numbers kept in xNumeradores. GetNumerador only reads, so the
 * value it gives is not held for anyone. StartBlock writes the number through reservar and leaves
 * the transaction open, m_bloqueAbierto records that, and EndBlock commits it, so rows the caller
 * writes on the same connection in between are saved or lost with the number. GetNumerador repeats
 * after lock conflicts, while StartBlock makes at most two tries.
 */
#include "vouchers/clsNumeradores.h"

#include "common/ConsultasComunes.h"
#include "data/basFuncionesCompartidasValores.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlQuote.h"
#include "session/EstadoSesion.h"
#include "session/MsgBoxTraducido.h"
#include "session/mMainTramvaleIni.h"
#include "vouchers/ConflictoDeBloqueo.h"
#include "vouchers/ServirEventos.h"

#include <QRandomGenerator>
#include <QStringList>

using platform::VbError;
using platform::db::SqlQuote::text;

namespace {

constexpr int EstiloPregunta = 36;
constexpr int RespuestaSi = 6;

platform::db::Connection &conexion() {
    return *mMainTramvale::Sesion().ConexionPrincipal;
}

QString filtro() {
    return QStringLiteral(" AND ") + mMainTramvale::Sesion().FiltroEmpresaSucursal;
}

// Waits a random count of yields that grows with the square of the attempts.
void esperar(int intento) {
    // The first attempt waits 1000 to 3999 yields, the second 4000 to 15996. The random part keeps
    // two copies that collided from retrying in step.
    const int yields = int(QRandomGenerator::global()->bounded(3000) + 1000) * intento * intento;
    for (int i = 0; i < yields; ++i) ServirEventos();
}

void deshacer() {
    // An error of the rollback is recorded and not thrown, so StartBlock can still rethrow the
    // failure that led here. The inTransaction test covers a failure that left no transaction
    // open, such as one of beginTrans.
    try {
        if (conexion().inTransaction()) conexion().rollbackTrans();
    } catch (const VbError &e) {
        platform::ErrorState::set(e);
    }
}

// The prefixes that always count on their own, whatever the numbering.
bool contadorPropio(const QString &prefijo) {
    static const QStringList propios{QStringLiteral("REM"), QStringLiteral("ENT"), QStringLiteral("SAL"),
                                     QStringLiteral("PRE"), QStringLiteral("PED"), QStringLiteral("OCOMPR")};
    return propios.contains(prefijo);
}

std::int32_t leerNumerador(const QString &LockedText) {
    // FAC-A-0003 splits into FAC, A and 0003; a missing part reads as an empty text, since value()
    // accepts an index past the end.
    const QStringList partes = LockedText.split(QLatin1Char('-'));
    const QString prefijo = partes.value(0);
    if (mMainTramvale::LeerIniServidor(QStringLiteral("UtilizarFacturaMultiProposito"),
                                       QStringLiteral("N")) == QLatin1String("S") &&
        !contadorPropio(prefijo)) {
        // FAC, NC and ND share one sequence here: with FAC-A-0003 at 120 and NC-A-0003 at 45,
        // either key gives 120.
        const QString sufijo = QStringLiteral("-") + partes.value(1) + QStringLiteral("-") + partes.value(2);
        const std::optional<QVariant> ultimo = consultas::primerValor(
            QStringLiteral(
                " SELECT MAX(Numerador) AS UltimoNumero  FROM xNumeradores  WHERE (LockedText = ") +
            text(QStringLiteral("NC") + sufijo) + QStringLiteral("  OR LockedText = ") +
            text(QStringLiteral("FAC") + sufijo) + QStringLiteral(" OR LockedText = ") +
            text(QStringLiteral("ND") + sufijo) + QStringLiteral(")") + filtro());
        // MAX gives one row with a null when none of the three keys is stored, so it is
        // NullDefault that yields the 1.
        return ultimo ? std::int32_t(basFuncionesCompartidas::NullDefault(*ultimo, 1).toLong()) : 1;
    }
    const std::optional<QVariant> numerador =
        consultas::primerValor(QStringLiteral("SELECT Numerador FROM xNumeradores WHERE LockedText = ") +
                               text(LockedText) + filtro());
    // A key not stored counts from 1; its row is written only by a block.
    return numerador ? std::int32_t(basFuncionesCompartidas::NullDefault(*numerador, 0).toLong()) : 1;
}

}  // namespace

std::int32_t clsNumeradores::GetNumerador(const QString &LockedText) {
    int intento = 0;
    for (;;) {
        try {
            return leerNumerador(LockedText);
        } catch (const VbError &e) {
            platform::ErrorState::set(e);
            if (!EsConflictoDeBloqueo(e)) return 0;
            // The first two conflicts only wait; the third asks the user. A yes sets the count
            // back to 1, so the next question comes after two more conflicts.
            if (++intento > 2) {
                if (mMainTramvale::MsgBoxTraducido(e.description() + QStringLiteral(" ¿Reintentar?"),
                                                   EstiloPregunta, QString()) != RespuestaSi)
                    return -1;
                intento = 1;
            }
            esperar(intento);
        }
    }
}

std::int32_t clsNumeradores::StartBlock(const QString &LockedText, std::int32_t Numero,
                                        bool NoControlarNumeracionAnterior, bool NoControlarSiNumeroExiste) {
    try {
        return reservar(LockedText, Numero, NoControlarNumeracionAnterior, NoControlarSiNumeroExiste);
    } catch (const VbError &e) {
        platform::ErrorState::set(e);
        // reservar may fail with its transaction open; rolling back first keeps the second try
        // from building on half-done changes.
        deshacer();
        esperar(1);
    }
    // Once more from the start: the row is found again by its key, or the failure reaches the caller.
    try {
        return reservar(LockedText, Numero, NoControlarNumeracionAnterior, NoControlarSiNumeroExiste);
    } catch (...) {
        deshacer();
        throw;
    }
}

std::int32_t clsNumeradores::reservar(const QString &LockedText, std::int32_t Numero,
                                      bool NoControlarNumeracionAnterior, bool NoControlarSiNumeroExiste) {
    auto &sesion = mMainTramvale::Sesion();
    const QString donde = QStringLiteral(" WHERE LockedText = ") + text(LockedText) + filtro();
    conexion().beginTrans();
    // Changing the row first locks it for the others before it is read.
    conexion().execute(QStringLiteral("UPDATE xNumeradores SET Numerador = Numerador") + donde);
    const std::optional<QVariant> actual =
        consultas::primerValor(QStringLiteral("SELECT Numerador FROM xNumeradores") + donde);
    // Without a row there is no counter to compare with, so Numero is stored as given, whatever
    // the two flags say.
    if (!actual) {
        conexion().execute(
            QStringLiteral("INSERT INTO xNumeradores (LockedText, Numerador, Empresa, Sucursal) VALUES (") +
            text(LockedText) + QStringLiteral(", ") + consultas::numero(Numero) + QStringLiteral(", ") +
            consultas::numero(sesion.EmpresaActual) + QStringLiteral(", ") +
            consultas::numero(sesion.SucursalActual) + QStringLiteral(")"));
        m_bloqueAbierto = true;
        return Numero;
    }
    const std::int32_t numerador = std::int32_t(basFuncionesCompartidas::NullDefault(*actual, 0).toLong());
    // With the counter at 57, asking for 57 gives -1 and asking for 58 reserves it. With
    // NoControlarNumeracionAnterior on, 50 becomes 58, unless NoControlarSiNumeroExiste is on too:
    // then 50 itself is written.
    if (!NoControlarNumeracionAnterior) {
        if (numerador >= Numero) {
            deshacer();
            return -1;
        }
    } else if (!NoControlarSiNumeroExiste && numerador >= Numero) {
        Numero = numerador + 1;
    }
    conexion().execute(QStringLiteral("UPDATE xNumeradores SET Numerador = ") + consultas::numero(Numero) +
                       donde);
    m_bloqueAbierto = true;
    return Numero;
}

bool clsNumeradores::EndBlock() {
    if (!m_bloqueAbierto) return false;
    // Cleared before the commit, so whatever its outcome a new StartBlock is needed before another
    // EndBlock can succeed.
    m_bloqueAbierto = false;
    // A transaction ended meanwhile took the reserved number with it.
    if (!conexion().inTransaction()) return false;
    try {
        conexion().commitTrans();
        return true;
    } catch (const VbError &e) {
        platform::ErrorState::set(e);
        deshacer();
        return false;
    }
}
