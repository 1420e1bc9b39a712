/*
 * Reads, updates and seeds rows of the Defaults table, each addressed by owner tag, company,
 * branch and field. The three operations share one WHERE clause, built by condicion, so Tabla has
 * to be set before any of them runs. Reading and updating take the company and branch from the
 * session, whereas seeding walks through the Empresas table. The reads of Defaults go through the
 * member recordset, which is renewed before each open and closed after use.
 */
#include "products/clsDefaults.h"

#include "common/ConsultasComunes.h"
#include "data/ConexionPrincipal.h"
#include "data/NuevoRecordset.h"
#include "data/basFuncionesCompartidasADO.h"
#include "data/basFuncionesCompartidasValores.h"
#include "data/clsObjetoDB.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "session/EstadoSesion.h"

using consultas::numero;
namespace SqlQuote = platform::db::SqlQuote;

// Constructor and destructor are defined here because the header only forward-declares Recordset,
// and unique_ptr needs the complete type to delete it.
clsDefaults::clsDefaults() = default;
clsDefaults::~clsDefaults() {
    // Covers a read that threw before its method reached its own close.
    basFuncionesCompartidasADO::CerrarRecordset(m_rs);
}

QString clsDefaults::condicion(long empresa, long sucursal, const QString &campo) const {
    // The leading space matters, since the callers append this text directly to a table name or a
    // quoted value.
    return QStringLiteral(" WHERE Tabla = ") + SqlQuote::text(m_tabla) + QStringLiteral(" AND Empresa=") +
           numero(empresa) + QStringLiteral(" AND Sucursal=") + numero(sucursal) +
           QStringLiteral(" AND Campo = ") + SqlQuote::text(campo);
}

QString clsDefaults::GetValorDefault(const QString &NombreCampo, QString &Obs) {
    const auto &sesion = mMainTramvale::Sesion();
    mMainTramvale::NuevoRecordset(m_rs);
    m_rs->open(QStringLiteral("SELECT * FROM Defaults") +
                   condicion(sesion.EmpresaActual, sesion.SucursalActual, NombreCampo),
               data::ConexionPrincipalAbierta());
    // A missing row and a Null Valor both return empty text; they differ in Obs, which is
    // overwritten only when a row was found.
    QString valor;
    if (!basFuncionesCompartidasADO::RecordsetVacio(m_rs.get())) {
        valor = basFuncionesCompartidas::NullDefault(m_rs->value(QStringLiteral("Valor")), QString());
        Obs = basFuncionesCompartidas::NullDefault(m_rs->value(QStringLiteral("Obs")), QString());
    }
    basFuncionesCompartidasADO::CerrarRecordset(m_rs);
    return valor;
}

bool clsDefaults::SetValorDefault(const QString &NombreCampo, const QString &Valor) {
    const auto &sesion = mMainTramvale::Sesion();
    // Only Valor changes; the remark stored in Obs stays as it was. A field without a row has to
    // be created first with AddCampoDefault.
    return ObjetoDB().Execute(QStringLiteral("UPDATE Defaults SET Valor = ") + SqlQuote::text(Valor) +
                                  condicion(sesion.EmpresaActual, sesion.SucursalActual, NombreCampo),
                              true);
}

bool clsDefaults::AddCampoDefault(const QString &NombreCampo, const QString &ValorDefault,
                                  const QString &Obs) {
    // Companies are the rows with Referencia 0, and a branch is a row whose Referencia holds the
    // code of its company. A company without branches therefore gets no default row.
    consultas::Consulta empresas(QStringLiteral("SELECT * FROM Empresas WHERE Referencia=0"));
    bool todas = true;
    for (auto &e = empresas.rs(); !empresas.vacia() && !e.EOF_(); e.moveNext()) {
        const QVariant codigo = e.value(QStringLiteral("CodEmpresa"));
        // A Null code would be read as 0, and the branch query would then return the companies
        // themselves as branches.
        if (codigo.isNull()) continue;
        const long empresa = consultas::enteroDe(codigo, QStringLiteral("0"));
        consultas::Consulta sucursales(QStringLiteral("SELECT * FROM Empresas WHERE Referencia = ") +
                                       numero(empresa));
        for (auto &s = sucursales.rs(); !sucursales.vacia() && !s.EOF_(); s.moveNext()) {
            const long sucursal =
                consultas::enteroDe(s.value(QStringLiteral("CodEmpresa")), QStringLiteral("0"));
            mMainTramvale::NuevoRecordset(m_rs);
            m_rs->open(QStringLiteral("SELECT * FROM Defaults") + condicion(empresa, sucursal, NombreCampo),
                       data::ConexionPrincipalAbierta());
            // The insert stands to the left of && so that it runs even after an earlier one
            // failed; with the operands swapped, the first failure would stop the seeding of the
            // remaining branches.
            if (basFuncionesCompartidasADO::RecordsetVacio(m_rs.get()))
                todas =
                    ObjetoDB().Execute(
                        QStringLiteral("INSERT INTO Defaults (Tabla, Campo, Valor, Empresa, Sucursal, Obs) "
                                       "VALUES (") +
                            SqlQuote::text(m_tabla) + QStringLiteral(", ") + SqlQuote::text(NombreCampo) +
                            QStringLiteral(", ") + SqlQuote::text(ValorDefault) + QStringLiteral(", ") +
                            numero(empresa) + QStringLiteral(", ") + numero(sucursal) + QStringLiteral(",") +
                            SqlQuote::text(Obs) + QStringLiteral(")"),
                        true) &&
                    todas;
            basFuncionesCompartidasADO::CerrarRecordset(m_rs);
        }
    }
    return todas;
}
