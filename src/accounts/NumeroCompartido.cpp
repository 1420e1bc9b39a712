/*
 * Draws the next number of a counter and writes its row in one transaction, under a lock named
 * after the counter. Each attempt takes the lock, opens the unit, reads the number and writes the
 * row. A duplicate key undoes the attempt and starts another after a pause, until the time limit
 * passes or a fresh number proves no help.
 */
#include "accounts/NumeroCompartido.h"

#include "accounts/ClaveNueva.h"
#include "data/BloqueoNombrado.h"
#include "data/ClaveSiguiente.h"
#include "data/ConexionPrincipal.h"
#include "data/ProtocoloNumeracion.h"
#include "data/TransaccionAnidada.h"
#include "platform/db/Connection.h"
#include "platform/db/LockWait.h"
#include "platform/runtime/ErrorState.h"

#include <chrono>
#include <memory>
#include <optional>

namespace NumeroCompartido {

std::int32_t Grabar(const QString &contador, const std::function<std::int32_t()> &siguiente,
                    const std::function<void(std::int32_t numero)> &grabar) {
    platform::db::Connection &db = data::ConexionPrincipalAbierta();
    // The deadline is fixed before the first attempt, so retries share one allowance.
    const auto limite =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(platform::db::LockWait::limitMs());
    // The last duplicate key, and the number it refused.
    std::optional<platform::VbError> falla;
    std::int32_t rechazado = 0;
    // A copy of an older build is refused before it takes anything.
    data::ProtocoloNumeracion::Comprobar(db);
    for (int intento = 1;; ++intento) {
        std::int32_t numero = 0;
        bool sinCura = false;
        try {
            // Declared before unidad, so on failure the unit is undone before this reference to
            // the lock goes.
            auto bloqueo =
                std::make_shared<data::BloqueoNombrado>(db, QStringLiteral("Numeracion.") + contador);
            TransaccionAnidada unidad(db);
            // Checked again because the wait for the lock may have been long.
            data::ProtocoloNumeracion::Comprobar(db);
            // If 57 was refused, reading 58 allows another try, but reading 57 again rethrows the
            // saved duplicate.
            numero = siguiente();
            // Nobody took the refused number: another of the table's keys refused the row.
            sinCura = falla && numero <= rechazado;
            if (sinCura) throw *falla;
            grabar(numero);
            unidad.confirmar();
            // The callback's copy keeps the lock alive after this function returns, until an
            // enclosing transaction ends too.
            AlTerminarLaTransaccion(db, [bloqueo] { bloqueo->soltar(); });
            return numero;
        } catch (const platform::VbError &e) {
            platform::ErrorState::set(e);
            if (sinCura || !ClaveNueva::FueClaveDuplicada() || std::chrono::steady_clock::now() >= limite)
                throw;
            falla = e;
            rechazado = numero;
        }
        data::PausaAntesDeReintentar(intento);
    }
}

}  // namespace NumeroCompartido
