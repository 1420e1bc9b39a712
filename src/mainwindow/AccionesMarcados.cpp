#include "mainwindow/AccionesMarcados.h"

#include "common/ConsultasComunes.h"
#include "data/clsObjetoDB.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/dialogs/DialogService.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "session/MsgBoxTraducido.h"

#include <QCoreApplication>
#include <vector>

namespace AccionesMarcados {

namespace {

std::vector<std::int32_t> marcados(platform::db::Connection &temporal) {
    std::vector<std::int32_t> numeros;
    platform::db::Recordset rs;
    rs.open(QStringLiteral("SELECT NroInterno FROM BuscarComprobantes WHERE X = 'X'"), temporal);
    for (; !rs.EOF_(); rs.moveNext()) numeros.push_back(platform::CLng(rs.field(0).value()));
    return numeros;
}

}  // namespace

bool CambiarEstado(platform::db::Connection &temporal, const QString &tabla, std::int32_t idEstado,
                   QString &error, int &cantidad) {
    error.clear();
    cantidad = 0;
    std::vector<std::int32_t> numeros;
    try {
        numeros = marcados(temporal);
    } catch (const platform::VbError &e) {
        error = e.description();
    }
    cantidad = static_cast<int>(numeros.size());
    clsObjetoDB &db = ObjetoDB();
    try {
        db.BeginTrans();
    } catch (const platform::VbError &e) {
        error = e.description();
        return false;
    }
    for (std::int32_t nro : numeros) {
        const QString sql = QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET IdEstado = ") +
                            consultas::numero(idEstado) + QStringLiteral(" WHERE NroInterno = ") +
                            consultas::numero(nro);
        if (db.Execute(sql, false)) continue;
        error = platform::ErrorState::description();
        mMainTramvale::MsgBoxTraducido(error, platform::MsgStyle::Exclamation, QString());
        platform::ErrorState::clear();
    }
    try {
        if (error.isEmpty()) {
            db.CommitTrans();
            return true;
        }
        db.RollbackTrans();
    } catch (const platform::VbError &e) {
        error = e.description();
    }
    return false;
}

void Imprimir(platform::db::Connection &temporal, FormularioImpresion &formulario, double copias) {
    std::vector<std::int32_t> numeros;
    try {
        numeros = marcados(temporal);
    } catch (const platform::VbError &e) {
        platform::ErrorState::set(e);
    }
    const bool noImprimirCopia = formulario.NoImprimirCopiaRemito();
    const bool enCarga = formulario.blnOnLoad();
    formulario.SetNoImprimirCopiaRemito(true);
    formulario.SetblnOnLoad(true);
    for (std::int32_t nro : numeros) {
        try {
            formulario.ImprimirComprobante(nro, copias, false);
        } catch (const platform::VbError &e) {
            platform::ErrorState::set(e);
        }
        QCoreApplication::processEvents();
    }
    formulario.SetNoImprimirCopiaRemito(noImprimirCopia);
    formulario.SetblnOnLoad(enCarga);
}

}  // namespace AccionesMarcados
