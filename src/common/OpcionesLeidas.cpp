/*
 * Keeps whole Opciones rows in memory for each thread, keyed by connection and condition. The
 * outermost object registers itself in g_actual, and the static calls reach its rows through that
 * pointer. With none registered, valor gives nothing and olvidar does nothing.
 */
#include "common/OpcionesLeidas.h"

#include "common/basFuncionesCompartidas.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/ErrorState.h"

namespace {

// The object of the save running on this thread, if any.
thread_local OpcionesLeidas *g_actual = nullptr;

}  // namespace

OpcionesLeidas::OpcionesLeidas() {
    if (g_actual) return;
    g_actual = this;
    // Stays false in a nested object, so its destructor leaves the outer object registered.
    m_activa = true;
}

OpcionesLeidas::~OpcionesLeidas() {
    if (m_activa) g_actual = nullptr;
}

std::optional<QString> OpcionesLeidas::valor(platform::db::Connection &conexion, const QString &opcion,
                                             const QString &condicion) {
    if (!g_actual) return std::nullopt;
    // The connection is part of the key, so one condition on two connections keeps two rows.
    const std::pair<const platform::db::Connection *, QString> clave{&conexion, condicion};
    auto it = g_actual->m_filas.find(clave);
    if (it == g_actual->m_filas.end()) {
        Fila fila;
        try {
            platform::db::Recordset rs;
            rs.open(QStringLiteral("SELECT * FROM Opciones") + condicion, conexion,
                    platform::db::CursorType::Dynamic, platform::db::LockType::ReadOnly);
            if (!rs.EOF_()) {
                fila.columnas.reserve(rs.fieldCount());
                for (int i = 0; i < rs.fieldCount(); ++i)
                    fila.columnas.insert(Nombre{rs.field(i).name()}, Columna{rs.field(i).value(), {}});
                // Set only after every column is in: a failure halfway leaves the row unusable.
                fila.usable = true;
            }
        } catch (const platform::VbError &) {
            // Each option is then read on its own, and a failure shows there.
        }
        // A missing or failed row is stored too, and is not queried again until olvidar.
        it = g_actual->m_filas.insert(clave, fila);
    }
    if (!it->usable) return std::nullopt;
    const auto columna = it->columnas.find(Nombre{opcion.trimmed()});
    if (columna == it->columnas.end()) return std::nullopt;
    if (!columna->texto) columna->texto = basFuncionesCompartidas::NullDefault(columna->valor, QString());
    return columna->texto;
}

void OpcionesLeidas::olvidar() {
    if (g_actual) g_actual->m_filas.clear();
}
