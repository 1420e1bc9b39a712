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
    m_activa = true;
}

OpcionesLeidas::~OpcionesLeidas() {
    if (m_activa) g_actual = nullptr;
}

std::optional<QString> OpcionesLeidas::valor(platform::db::Connection &conexion, const QString &opcion,
                                             const QString &condicion) {
    if (!g_actual) return std::nullopt;
    const QString clave =
        QString::number(reinterpret_cast<quintptr>(&conexion)) + QLatin1Char('|') + condicion;
    auto it = g_actual->m_filas.find(clave);
    if (it == g_actual->m_filas.end()) {
        Fila fila;
        try {
            platform::db::Recordset rs;
            rs.open(QStringLiteral("SELECT * FROM Opciones") + condicion, conexion,
                    platform::db::CursorType::Dynamic, platform::db::LockType::ReadOnly);
            if (!rs.EOF_()) {
                for (int i = 0; i < rs.fieldCount(); ++i)
                    fila.columnas.insert(rs.field(i).name().toLower(), rs.field(i).value());
                fila.usable = true;
            }
        } catch (const platform::VbError &) {
            // Each option is then read on its own, and a failure shows there.
        }
        it = g_actual->m_filas.insert(clave, fila);
    }
    if (!it->usable) return std::nullopt;
    const auto columna = it->columnas.constFind(opcion.trimmed().toLower());
    if (columna == it->columnas.constEnd()) return std::nullopt;
    return basFuncionesCompartidas::NullDefault(*columna, QString());
}

void OpcionesLeidas::olvidar() {
    if (g_actual) g_actual->m_filas.clear();
}
