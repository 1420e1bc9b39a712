/*
 * Keeps the one session state the program shares, handed out by reference through Sesion(), and
 * fills in its filter texts and module flags.
 */
#include "app/EstadoSesion.h"

#include "app/basRef.h"

#include <QtGlobal>

namespace mMainTramvale {

namespace {
EstadoSesion &instancia() {
    static EstadoSesion estado;
    return estado;
}
}  // namespace

// The text is a snapshot, to be built again whenever either number changes: company 1 and branch 2
// give " Empresa = 1 AND Sucursal = 2 ".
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

// Assigns over the same object, so references already taken from Sesion() stay valid and see the
// reset values.
void ReiniciarSesion() {
    instancia() = EstadoSesion{};
}

QString PasswordBaseFamilia() {
    const QString configurada = qEnvironmentVariable("TRAMVALE_JET_PASSWORD");
    return configurada.isEmpty() ? QStringLiteral("TREMOLINO7385") : configurada;
}

// Defaults go first; the two reads of set.ini then set their own flags over them.
void InicializarModulos() {
    basRef::ModulosPorDefecto();
    basRef::LeerModuloSQL();
    basRef::LeerModuloDES();
}

}  // namespace mMainTramvale
