/*
 * Runs steps as one transaction and turns a VbError into false, leaving its details in ErrorState.
 * A step can fail by returning false or by throwing, and either way the unit is left unconfirmed.
 * The list of SQL texts is run as a single step of that same unit, while Leer catches errors
 * without opening a transaction.
 */
#include "accounts/SentenciasEnUnidad.h"

#include "data/ConexionPrincipal.h"
#include "data/TransaccionAnidada.h"
#include "data/basMySQL.h"
#include "data/clsObjetoDB.h"
#include "platform/db/Connection.h"
#include "platform/dialogs/DialogService.h"
#include "platform/runtime/ErrorState.h"
#include "session/MsgBoxTraducido.h"

#include <optional>

namespace SentenciasEnUnidad {

namespace ErrorState = platform::ErrorState;
using platform::VbError;

QString ParaLaConexion(const QString &sql, platform::db::Connection &conexion) {
    if (conexion.dialect() != platform::db::Dialect::MySql) return sql;
    // The conversion works on a copy, so the caller's text stays as it was.
    QString traducida = sql;
    return basMySQL::ConvertirSQL(traducida, basMySQL::TipoBaseMySQL);
}

void MostrarError() {
    // The error is copied before the dialog opens and stored again afterwards, because showing the
    // message may overwrite it and callers still read it.
    const long numero = ErrorState::number();
    const QString descripcion = ErrorState::description();
    mMainTramvale::MsgBoxTraducido(descripcion, platform::MsgStyle::Exclamation);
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
    // Without this, a step that returns false without raising an error would leave an older one to
    // be taken for its own.
    ErrorState::clear();
    try {
        return paso();
    } catch (const VbError &e) {
        ErrorState::set(e);
    }
    return false;
}

bool Ejecutar(platform::db::Connection &conexion, std::initializer_list<std::function<bool()>> pasos) {
    return EjecutarSolo([&] {
        TransaccionAnidada unidad(conexion);
        // The first false skips the remaining steps and confirmar(), so earlier steps are not kept
        // either.
        for (const auto &paso : pasos)
            if (!paso()) return false;
        unidad.confirmar();
        return true;
    });
}

bool Ejecutar(std::initializer_list<std::function<bool()>> pasos) {
    // The connection is opened outside EjecutarSolo, so its failure needs its own catch to reach
    // the caller as false.
    platform::db::Connection *conexion = nullptr;
    try {
        conexion = &data::ConexionPrincipalAbierta();
    } catch (const VbError &e) {
        ErrorState::set(e);
        return false;
    }
    return Ejecutar(*conexion, pasos);
}

bool EjecutarTodas(std::initializer_list<QString> sentencias) {
    const auto todas = [&] {
        // A failed statement has already shown its message when this returns false; a connection
        // that cannot be opened is only recorded in ErrorState.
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
