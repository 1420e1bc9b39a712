#include "data/SentenciasEnUnidad.h"

#include "data/ConexionPrincipal.h"
#include "data/TransaccionAnidada.h"
#include "data/basMySQL.h"
#include "data/clsObjetoDB.h"
#include "platform/db/Connection.h"
#include "platform/db/ErrorTranslation.h"
#include "platform/db/HeldWork.h"
#include "platform/dialogs/DialogService.h"
#include "platform/runtime/ErrorState.h"
#include "session/MsgBoxTraducido.h"

#include <optional>
#include <utility>
#include <vector>

namespace SentenciasEnUnidad {

namespace ErrorState = platform::ErrorState;
using platform::VbError;

namespace {

struct Aviso {
    QString texto;
    int estilo;
};

// The units of Ejecutar that began with nothing held on this thread (at most one lives), and the
// message a failure inside one left for its end.
thread_local int t_unidadesExteriores = 0;
thread_local std::optional<Aviso> t_avisoPendiente;
// Told while work a caller holds was open, with no unit of Ejecutar around: for when it ends.
thread_local std::vector<Aviso> t_alTerminarElTrabajo;

void avisarAlTerminarElTrabajo() {
    for (const Aviso &aviso : std::exchange(t_alTerminarElTrabajo, {}))
        mMainTramvale::MsgBoxTraducido(aviso.texto, aviso.estilo);
}

// Counts an exterior unit while it lives; its message comes at terminar(), once it has ended.
class UnidadExterior {
public:
    UnidadExterior() : m_exterior(!platform::db::HeldWork::any()) {
        if (m_exterior) ++t_unidadesExteriores;
    }
    ~UnidadExterior() {
        if (salir()) t_avisoPendiente.reset();
    }
    UnidadExterior(const UnidadExterior &) = delete;
    UnidadExterior &operator=(const UnidadExterior &) = delete;

    void terminar() {
        if (!salir()) return;
        std::optional<Aviso> aviso = std::exchange(t_avisoPendiente, std::nullopt);
        if (!aviso) return;
        // The box must not wipe the failure the caller reads.
        const long numero = ErrorState::number();
        const QString descripcion = ErrorState::description();
        mMainTramvale::MsgBoxTraducido(aviso->texto, aviso->estilo);
        ErrorState::set(numero, descripcion);
    }

private:
    // True when this was the exterior unit, now ended.
    bool salir() {
        if (!m_exterior) return false;
        m_exterior = false;
        return --t_unidadesExteriores == 0;
    }
    bool m_exterior;
};

}  // namespace

QString ParaLaConexion(const QString &sql, platform::db::Connection &conexion) {
    if (conexion.dialect() != platform::db::Dialect::MySql) return sql;
    QString traducida = sql;
    return basMySQL::ConvertirSQL(traducida, basMySQL::TipoBaseMySQL);
}

void Avisar(const QString &texto, int estilo) {
    if (!platform::db::HeldWork::any()) {
        mMainTramvale::MsgBoxTraducido(texto, estilo);
        return;
    }
    if (t_unidadesExteriores > 0) {
        if (!t_avisoPendiente) t_avisoPendiente = Aviso{texto, estilo};
        return;
    }
    t_alTerminarElTrabajo.push_back({texto, estilo});
    platform::db::HeldWork::whenNoneHeld(&avisarAlTerminarElTrabajo);
}

void MostrarError() {
    const long numero = ErrorState::number();
    const QString descripcion = ErrorState::description();
    Avisar(descripcion, platform::MsgStyle::Exclamation);
    ErrorState::set(numero, descripcion);
}

QString TextoDelError() {
    return QStringLiteral(" <") + QString::number(ErrorState::number()) + QStringLiteral("> ") +
           ErrorState::description();
}

bool EjecutarMostrandoError(const QString &sql) {
    if (ObjetoDB().Execute(sql, false)) return true;
    MostrarError();
    return false;
}

bool EjecutarSolo(const std::function<bool()> &paso) {
    ErrorState::clear();
    try {
        return paso();
    } catch (const VbError &e) {
        ErrorState::set(e);
    }
    return false;
}

bool Ejecutar(platform::db::Connection &conexion, std::initializer_list<std::function<bool()>> pasos) {
    UnidadExterior exterior;
    bool dentro = false;
    const bool hecho = EjecutarSolo([&] {
        dentro = EnTransaccion(conexion);
        TransaccionAnidada unidad(conexion);
        for (const auto &paso : pasos)
            if (!paso()) return false;
        unidad.confirmar();
        return true;
    });
    // Undoing its own steps is all a false may mean: the caller's work went too, and what the caller
    // sent next would run outside any transaction.
    if (!hecho && dentro && !TransaccionAbierta(conexion)) {
        if (ErrorState::number() == 0) throw platform::db::ErrorTranslation::transactionUndone();
        throw VbError(ErrorState::number(), ErrorState::description());
    }
    exterior.terminar();
    return hecho;
}

bool Ejecutar(std::initializer_list<std::function<bool()>> pasos) {
    platform::db::Connection *conexion = nullptr;
    try {
        conexion = &data::ConexionPrincipalAbierta();
    } catch (const VbError &e) {
        ErrorState::set(e);
        return false;
    }
    return Ejecutar(*conexion, pasos);
}

Paso Sentencia(const QString &sql, const QString &nombre) {
    return {[sql] { return ObjetoDB().Execute(sql, false); }, nombre};
}

bool Ejecutar(const std::vector<Paso> &pasos, const std::function<void(const QStringList &fallas)> &avisar) {
    QStringList fallas;
    const auto cadaPaso = [&] {
        for (const Paso &paso : pasos) {
            if (EjecutarSolo(paso.hacer)) continue;
            const QString causa = ErrorState::description();
            fallas << (paso.nombre.isEmpty() ? causa : paso.nombre + QStringLiteral(": ") + causa);
            if (!TransaccionAbierta(data::ConexionPrincipalAbierta())) break;
        }
        return fallas.isEmpty();
    };
    if (Ejecutar({cadaPaso})) return true;
    // Nothing refused: the unit could not begin or be kept.
    if (fallas.isEmpty()) fallas << ErrorState::description();
    avisar(fallas);
    return false;
}

bool EjecutarTodas(std::initializer_list<QString> sentencias) {
    const auto todas = [&] {
        for (const QString &sql : sentencias)
            if (!EjecutarMostrandoError(sql)) return false;
        return true;
    };
    return Ejecutar({todas});
}

bool Leer(const std::function<void()> &lecturas) {
    try {
        lecturas();
        return true;
    } catch (const VbError &e) {
        ErrorState::set(e);
    }
    return false;
}

}  // namespace SentenciasEnUnidad
