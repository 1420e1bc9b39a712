#include "common/ConsultasComunes.h"

#include "common/basFuncionesCompartidas.h"
#include "data/ConexionPrincipal.h"
#include "data/basFuncionesCompartidasADO.h"
#include "platform/db/SqlQuote.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"
#include "session/EstadoSesion.h"

#include <QGuiApplication>

namespace consultas {

Consulta::Consulta(const QString &sql) : m_rs(std::make_unique<platform::db::Recordset>()) {
    m_rs->open(sql, data::ConexionPrincipalAbierta(), platform::db::CursorType::Static,
               platform::db::LockType::ReadOnly);
}

Consulta::~Consulta() {
    basFuncionesCompartidasADO::CerrarRecordset(m_rs);
}

bool Consulta::vacia() const {
    return basFuncionesCompartidasADO::RecordsetVacio(m_rs.get());
}

std::optional<QVariant> primerValor(const QString &sql) {
    Consulta consulta(sql);
    if (consulta.vacia()) return std::nullopt;
    return consulta.rs().field(0).value();
}

QString numero(long long valor) {
    return platform::db::SqlQuote::number(valor);
}

QString fechaCorta(const QDateTime &fecha) {
    return platform::db::SqlQuote::text(platform::Format(QVariant(fecha), QStringLiteral("dd/mm/yyyy")));
}

QString fechaSql(const QDateTime &fecha) {
    return QStringLiteral("DateValue(") + fechaCorta(fecha) + QStringLiteral(")");
}

QString importeSql(platform::Currency valor) {
    return QStringLiteral("CCur(") + platform::db::SqlQuote::text(platform::CStr(valor)) +
           QStringLiteral(")");
}

platform::Currency monedaDe(const QVariant &valor, const QString &porDefecto) {
    return platform::CCur(basFuncionesCompartidas::NullDefault(valor, porDefecto));
}

long enteroDe(const QVariant &valor, const QString &porDefecto) {
    return platform::CLng(basFuncionesCompartidas::NullDefault(valor, porDefecto));
}

platform::Currency redondeoGeneral(platform::Currency valor) {
    return platform::CCur(platform::Format(valor, mMainTramvale::Sesion().FormatoGeneral));
}

QString filtroEmpresaSucursal(const QString &columna, long valor, long actual) {
    if (valor == mMainTramvale::SinCondicion) return QString();
    return QStringLiteral(" AND ") + columna + QStringLiteral(" = ") + numero(valor == -1 ? actual : valor);
}

void RestaurarPuntero() {
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) return;
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
}

}  // namespace consultas
