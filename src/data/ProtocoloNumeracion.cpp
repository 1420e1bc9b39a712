#include "data/ProtocoloNumeracion.h"

#include "data/BloqueoNombrado.h"
#include "data/ClaveSiguiente.h"
#include "data/TransaccionAnidada.h"
#include "platform/db/BoundedCache.h"
#include "platform/db/Connection.h"
#include "platform/db/EngineSyntax.h"
#include "platform/db/ErrorCodes.h"
#include "platform/db/LockWait.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace data::ProtocoloNumeracion {

namespace {

using platform::db::Connection;
namespace SqlQuote = platform::db::SqlQuote;

// Each pass that finds the record changed by another copy reads it again; the record only grows.
constexpr int PasadasMaximas = 20;

// Copies that raise the record inside their transactions take turns: each would keep the row (or,
// with no row yet, the gap where it goes) from the other's write, and the server would undo one.
// A turn lasts until the transaction ends: the row stays locked until then, and a copy let in
// earlier would only wait for it with the turn in its hands while the others wait for the turn.
const QString BloqueoRegistro = QStringLiteral("Numeracion.Protocolo");

// The connections this thread remembers: one more is only asked again.
constexpr qsizetype ConexionesRecordadas = 16;

const QString Observacion =
    QStringLiteral("Protocolo de numeración de la versión más nueva de Tramvale que grabó en esta base");

// What this thread learnt of a connection's database, by the connection's opening (a connection
// opened later, at the same address or not, learns anew): valid while it is the same session.
struct Conocido {
    std::uint64_t sesion = 0;
    bool alDia = false;              // the record held this build's protocol at the last look
    bool enLaTransaccion = false;    // looked at inside the outermost transaction still open
    std::optional<QString> rechazo;  // the newer (or unreadable) protocol found
};
thread_local platform::db::BoundedCache<std::uint64_t, Conocido> t_conocidos(ConexionesRecordadas);

Conocido &conocidoDe(Connection &conexion) {
    Conocido *c = t_conocidos.find(conexion.opening());
    if (c && c->sesion == conexion.session()) return *c;
    return t_conocidos.put(conexion.opening(), Conocido{conexion.session(), false, false, std::nullopt});
}

QString condicion() {
    return QStringLiteral(" WHERE Tabla = ") + SqlQuote::text(Tabla) + QStringLiteral(" AND Campo = ") +
           SqlQuote::text(Campo) + QStringLiteral(" AND Empresa = 0 AND Sucursal = 0");
}

struct Registro {
    bool existe = false;
    QVariant valor;
};

// On a server inside a transaction the shared lock keeps the row as read until the transaction
// ends; a file's transaction already holds the file's write lock.
Registro leer(Connection &conexion) {
    // Read at every voucher: the query is made once.
    static const QString lectura = QStringLiteral("SELECT Valor FROM Defaults") + condicion();
    platform::db::Recordset rs;
    rs.open(lectura + conexion.syntax().sharedRead(), conexion);
    if (rs.EOF_()) return {};
    return {true, rs.field(0).value()};
}

// An empty record is no protocol; one that is no whole number was written by a build this one does
// not know, so it counts as newer: nothing replaces it.
std::optional<int> protocoloDe(const QVariant &valor) {
    const QString texto = valor.toString().trimmed();
    if (texto.isEmpty()) return 0;
    bool numero = false;
    const int protocolo = texto.toInt(&numero);
    return numero ? std::optional<int>(protocolo) : std::nullopt;
}

// False when another copy wrote the record first: it is read again.
bool escribir(Connection &conexion, const Registro &registro) {
    const QString actual = SqlQuote::text(QString::number(Actual));
    if (!registro.existe) {
        try {
            conexion.execute(
                QStringLiteral(
                    "INSERT INTO Defaults (Tabla, Campo, Empresa, Sucursal, Valor, Obs) VALUES (") +
                SqlQuote::text(Tabla) + QStringLiteral(", ") + SqlQuote::text(Campo) +
                QStringLiteral(", 0, 0, ") + actual + QStringLiteral(", ") + SqlQuote::text(Observacion) +
                QStringLiteral(")"));
            return true;
        } catch (const platform::VbError &e) {
            if (!platform::db::ErrorCode::isDuplicateKey(e.number(), e.description())) throw;
            return false;
        }
    }
    // Only over the value read: a copy that raised it meanwhile keeps its own.
    const QString antes = registro.valor.isNull()
                              ? QStringLiteral(" AND Valor IS NULL")
                              : QStringLiteral(" AND Valor = ") + SqlQuote::text(registro.valor.toString());
    return conexion.execute(QStringLiteral("UPDATE Defaults SET Valor = ") + actual +
                            QStringLiteral(", Obs = ") + SqlQuote::text(Observacion) + condicion() + antes) >
           0;
}

// One pass: nothing when the record holds this build's protocol (raised to it where older or
// missing), the record's text when it is newer, false when another copy wrote it first.
struct Pasada {
    bool hecha = true;
    std::optional<QString> rechazo;
};

Pasada pasar(Connection &conexion) {
    const Registro registro = leer(conexion);
    const std::optional<int> protocolo = registro.existe ? protocoloDe(registro.valor) : 0;
    if (!protocolo || *protocolo > Actual) return {true, registro.valor.toString().trimmed()};
    if (*protocolo == Actual) return {};
    return {escribir(conexion, registro), std::nullopt};
}

// The record as it stands, raised to this build's protocol when older or missing: the record when
// it holds a protocol this build may not number beside. With `turno`, the record's turn is taken
// first, within the same bound as the attempts, and handed over taken. A lock another copy held is
// waited for again while the statement alone was undone; a transaction the server undid reaches
// the caller.
std::optional<QString> registrar(Connection &conexion, bool dentro, std::shared_ptr<BloqueoNombrado> *turno) {
    const platform::db::LockWait::Operation espera;
    for (int pasada = 1;; ++pasada) {
        try {
            if (turno && !*turno) *turno = std::make_shared<BloqueoNombrado>(conexion, BloqueoRegistro);
            const Pasada p = pasar(conexion);
            if (p.hecha) return p.rechazo;
        } catch (const platform::VbError &e) {
            if (!platform::db::ErrorCode::isLockConflict(e.number(), e.description()) || espera.exhausted() ||
                (dentro && !TransaccionAbierta(conexion)))
                throw;
        }
        if (pasada >= PasadasMaximas)
            throw platform::VbError(platform::db::ErrorCode::ProviderFailure,
                                    QStringLiteral("No se pudo registrar la versión de numeración de esta "
                                                   "terminal: otra terminal la cambia sin cesar."));
        PausaAntesDeReintentar(pasada);
    }
}

}  // namespace

QString MensajeRechazo(int protocoloDeLaBase) {
    return MensajeRechazo(QString::number(protocoloDeLaBase));
}

QString MensajeRechazo(const QString &protocoloDeLaBase) {
    return QStringLiteral(
               "Esta terminal no puede grabar comprobantes, cheques ni certificados en esta base "
               "de datos: las otras terminales ya usan una versión más nueva de Tramvale "
               "(numeración versión %1) y esta tiene una anterior (numeración versión %2). "
               "Para que no se repitan números, actualice Tramvale en esta terminal a la misma "
               "versión que las demás. Mientras tanto puede consultar e imprimir.")
        .arg(protocoloDeLaBase, QString::number(Actual));
}

platform::VbError Rechazo(const QString &protocoloDeLaBase) {
    return platform::VbError(platform::db::ErrorCode::ProviderFailure, MensajeRechazo(protocoloDeLaBase));
}

void Comprobar(Connection &conexion) {
    Conocido &conocido = conocidoDe(conexion);
    if (conocido.rechazo) throw Rechazo(*conocido.rechazo);
    const bool dentro = EnTransaccion(conexion);
    if (dentro ? conocido.enLaTransaccion : conocido.alDia) return;
    const std::uint64_t apertura = conexion.opening();
    std::shared_ptr<BloqueoNombrado> turno;
    // Held until the transaction ends, whatever came of the look: what it read stays locked as long.
    const auto soltarAlTerminar = [&] {
        if (turno) AlTerminarLaTransaccion(conexion, [turno] { turno->soltar(); });
    };
    std::optional<QString> rechazo;
    try {
        rechazo = registrar(conexion, dentro, dentro && !conocido.alDia ? &turno : nullptr);
    } catch (const platform::VbError &) {
        soltarAlTerminar();
        throw;
    }
    soltarAlTerminar();
    if (rechazo) {
        conocido.rechazo = rechazo;
        conocido.alDia = false;
        throw Rechazo(*rechazo);
    }
    conocido.alDia = true;
    if (!dentro) return;
    conocido.enLaTransaccion = true;
    // Each transaction looks again: another copy may have raised the record since this one looked.
    AlTerminarLaTransaccion(conexion, [apertura] {
        if (Conocido *c = t_conocidos.find(apertura)) c->enLaTransaccion = false;
    });
}

}  // namespace data::ProtocoloNumeracion
