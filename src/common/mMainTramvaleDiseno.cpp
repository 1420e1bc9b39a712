/*
 * Loads the page settings of one print layout from its row in Comprobantes for the session's
 * company and branch. The work has two stages: finding the row, which decides the returned value,
 * and reading its columns one by one, where a failure is only noted. The shared ErrorState carries
 * that note from the reads to the single message at the end.
 */
#include "common/mMainTramvaleDiseno.h"

#include "common/ConsultasComunes.h"
#include "common/basFuncionesCompartidas.h"
#include "platform/dialogs/DialogService.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "session/EstadoSesion.h"
#include "session/MsgBoxTraducido.h"

#include <functional>
#include <memory>
#include <optional>

namespace mMainTramvale {

using platform::VbError;
namespace ErrorState = platform::ErrorState;

namespace {

// The pointer is restored before the box opens, so a wait cursor set by a caller does not stay
// over the message.
void avisarFaltaConfiguracion(std::int32_t nroComprobante) {
    const auto &sesion = Sesion();
    const QString fin = QStringLiteral("\n");
    consultas::RestaurarPuntero();
    MsgBoxTraducido(QStringLiteral("* No existe configuración alguna en Vorn para el comprobante") + fin +
                        QStringLiteral("* ") + QString(73, QLatin1Char('-')) + fin +
                        QStringLiteral("* Comprobante: ") + QString::number(nroComprobante) + fin +
                        QStringLiteral("* Empresa: ") + QString::number(sesion.EmpresaActual) + fin +
                        QStringLiteral("* Sucursal: ") + QString::number(sesion.SucursalActual) + fin,
                    platform::MsgStyle::Information);
}

// Each setting is read on its own: one that fails keeps the caller's value and leaves its error.
void leer(const std::function<void()> &lectura) {
    try {
        lectura();
    } catch (const VbError &e) {
        ErrorState::set(e);
    }
}

}  // namespace

bool ValidarImpComprobante(std::int32_t nroComprobante, std::int32_t &margenTop, std::int32_t &margenLeft,
                           std::int32_t &espacioEntreLineas, bool &agruparProductos) {
    // The check at the end looks at this same state, so an error left by earlier work must be gone
    // before the reads begin.
    ErrorState::clear();
    // Optional so that the query can be built inside the try, used after it, and released before
    // the last message.
    std::optional<consultas::Consulta> consulta;
    try {
        consulta.emplace(QStringLiteral(" SELECT * FROM Comprobantes") +
                         QStringLiteral(" WHERE NroInterno = ") + consultas::numero(nroComprobante) +
                         QStringLiteral(" AND Empresa = ") + consultas::numero(Sesion().EmpresaActual) +
                         QStringLiteral(" AND Sucursal = ") + consultas::numero(Sesion().SucursalActual));
    } catch (const VbError &e) {
        ErrorState::set(e);
    }
    // A query that failed leaves the optional empty and is answered like a missing row, with the
    // same notice and false.
    if (!consulta || consulta->vacia()) {
        avisarFaltaConfiguracion(nroComprobante);
        return false;
    }
    // The conversion finishes before the assignment, so an exception leaves destino as the caller
    // passed it. A Null column is no failure: it sets 0.
    const auto entero = [&](const char *columna, std::int32_t &destino) {
        leer([&] {
            destino = consultas::enteroDe(consulta->valor(QLatin1String(columna)), QStringLiteral("0"));
        });
    };
    entero("MargenTop", margenTop);
    entero("MargenLeft", margenLeft);
    entero("EspacioEntreLineas", espacioEntreLineas);
    leer([&] {
        const QVariant valor = consulta->valor(QStringLiteral("AgruparProductos"));
        // Null means no grouping; it is tested first so that CBool only receives a real value.
        agruparProductos = !valor.isNull() && platform::CBool(valor);
    });
    consulta.reset();
    // One box serves all four reads, however many of them failed.
    if (ErrorState::isSet())
        MsgBoxTraducido(QStringLiteral("ValidarImpComprobante - ") + ErrorState::description() +
                            QStringLiteral(" (") + QString::number(ErrorState::number()) +
                            QStringLiteral(")"),
                        platform::MsgStyle::Critical);
    return true;
}

}  // namespace mMainTramvale
