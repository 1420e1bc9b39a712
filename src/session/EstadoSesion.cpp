/*
 * Keeps the one session object in a function-local static, built at first use and handed out by
 * reference, so all callers share the same state. The filter texts are snapshots: a new company or
 * branch shows in them only after the matching Armar method runs again.
 */
#include "session/EstadoSesion.h"

#include "session/basRef.h"

#include <QtGlobal>

namespace mMainTramvale {

namespace {
EstadoSesion &instancia() {
    static EstadoSesion estado;
    return estado;
}
}  // namespace

bool EstadoSesion::EsMySQL() const {
    return !NombreDSN.trimmed().isEmpty();
}

void EstadoSesion::ArmarFiltroEmpresaSucursal() {
    FiltroEmpresaSucursal = QStringLiteral(" Empresa = ") + QString::number(EmpresaActual) +
                            QStringLiteral(" AND Sucursal = ") + QString::number(SucursalActual) + ' ';
}

void EstadoSesion::ArmarFiltroEmpresa() {
    FiltroEmpresa = QStringLiteral(" Empresa = ") + QString::number(EmpresaActual);
}

EstadoSesion &Sesion() {
    return instancia();
}

void ReiniciarSesion() {
    // Assigns over the object in place, so references already handed out stay valid.
    instancia() = EstadoSesion{};
}

QString PasswordBaseFamilia() {
    const QString configurada = qEnvironmentVariable("TRAMVALE_JET_PASSWORD");
    return configurada.isEmpty() ? QStringLiteral("TREMOLINO7385") : configurada;
}

void InicializarModulos() {
    basRef::ModulosPorDefecto();
    basRef::LeerModuloSQL();
    basRef::LeerModuloDES();
}

}  // namespace mMainTramvale
