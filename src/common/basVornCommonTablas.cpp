/*
 * Builds SELECT statements from the table and column names its callers pass, to fill combos, read
 * fields, look up ids, work out the next index and find wildcard values. Names, conditions and key
 * values mostly enter the SQL as written, so callers must hand over valid, already quoted pieces.
 * Failures are treated differently: LlenarComboDesdeTabla and ObtenerId leave them in ErrorState,
 * ObtenerNuevoIndice turns them into a number, and the other functions let them reach the caller.
 */
#include "common/basVornCommonTablas.h"

#include "common/ConsultasComunes.h"
#include "common/basFuncionesCompartidas.h"
#include "data/basMySQL.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/dialogs/DialogService.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "session/EstadoSesion.h"
#include "session/MsgBoxTraducido.h"

#include <QComboBox>
#include <QStringBuilder>

namespace basVornCommon {

using consultas::Consulta;
using consultas::numero;
using platform::VbError;
namespace ErrorState = platform::ErrorState;

namespace {

// Item data of the "(Seleccionar)" and "(Vacío)" entries, which lets a reader of the combo tell
// them from rows that carry an id.
constexpr int ItemSintetico = -1;

// The result is appended straight behind a condition, so each filter must bring its own AND or be
// empty.
QString condicionEmpresaSucursal(std::int32_t empresa, std::int32_t sucursal) {
    const auto &sesion = mMainTramvale::Sesion();
    return consultas::filtroEmpresaSucursal(QStringLiteral("Empresa"), empresa, sesion.EmpresaActual) +
           consultas::filtroEmpresaSucursal(QStringLiteral("Sucursal"), sucursal, sesion.SucursalActual);
}

// With the condition "Activo = 'S'", company 3, order "Nombre" and id "Id" the statement ends in
// "WHERE Activo = 'S' AND Empresa = 3 ORDER BY Nombre, Id". A condition containing OR needs its
// own parentheses, since AND binds tighter. The id as second key keeps rows with equal texts in a
// steady order.
QString sentenciaCombo(const QString &tabla, const QString &condicion, std::int16_t empresa,
                       const QString &campoOrden, const QString &campoId) {
    QString sql = QStringLiteral("SELECT * FROM ") + tabla;
    if (!condicion.isEmpty()) sql += QStringLiteral(" WHERE ") + condicion;
    if (empresa != mMainTramvale::SinCondicion)
        sql +=
            (condicion.isEmpty() ? QStringLiteral(" WHERE Empresa = ") : QStringLiteral(" AND Empresa = ")) +
            numero(empresa);
    if (!campoOrden.isEmpty() && !campoId.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + campoOrden + QStringLiteral(", ") + campoId;
    else if (!campoOrden.isEmpty() || !campoId.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + (campoOrden.isEmpty() ? campoId : campoOrden);
    return sql;
}

// Clearing first also drops rows added before a failure. The text used is written back to the
// caller's variable when that was empty.
void dejarSoloVacio(QComboBox *combo, QString &textoVacio) {
    if (textoVacio.isEmpty()) textoVacio = QStringLiteral("(Vacío)");
    combo->clear();
    combo->addItem(textoVacio, ItemSintetico);
    combo->setCurrentIndex(0);
}

void llenarFilas(QComboBox *combo, platform::db::Recordset &rs, const QString &campoTexto,
                 const QString &campoId) {
    for (; !rs.EOF_(); rs.moveNext()) {
        const QVariant texto = rs.value(campoTexto);
        // A single Null text gives up the whole fill: LlenarComboDesdeTabla catches the error and
        // replaces the rows already added with the empty entry.
        if (texto.isNull()) throw VbError(94, QStringLiteral("Uso no válido de Null"));
        combo->addItem(platform::CStr(texto));
        if (!campoId.isEmpty()) combo->setItemData(combo->count() - 1, platform::CLng(rs.value(campoId)));
    }
}

// Whether the condition ends comparing with an empty text ("Codigo = ''"); a code that ends in an
// apostrophe ends the condition in a doubled quote too ('O''').
bool comparaConTextoVacio(const QString &condicion) {
    if (!condicion.endsWith('\'')) return false;
    // The walk goes back from the end over quoted positions to the start of the last literal.
    // "Codigo = ''" leaves a literal of 2 characters, an empty text; "Codigo = 'O'''" leaves one
    // of 5, so a real code is not mistaken for an empty one.
    const std::vector<bool> entreComillas = basMySQL::PosicionesEntreComillas(condicion);
    qsizetype inicio = condicion.size();
    while (inicio > 0 && entreComillas[size_t(inicio - 1)]) --inicio;
    return condicion.size() - inicio == 2;
}

}  // namespace

void LlenarComboDesdeTabla(QComboBox *combo, const QString &tabla, const QString &campoTexto,
                           const QString &campoId, const QString &condicion, bool agregarSeleccionar,
                           QString &textoSeleccionar, QString &textoVacio, const QString &campoOrden,
                           std::int16_t empresa) {
    try {
        Consulta consulta(sentenciaCombo(tabla, condicion, empresa, campoOrden, campoId));
        combo->clear();
        if (consulta.vacia()) {
            dejarSoloVacio(combo, textoVacio);
            return;
        }
        if (agregarSeleccionar) {
            if (textoSeleccionar.isEmpty()) textoSeleccionar = QStringLiteral("(Seleccionar)");
            combo->addItem(textoSeleccionar, ItemSintetico);
        }
        llenarFilas(combo, consulta.rs(), campoTexto, campoId);
        // Selects "(Seleccionar)" when it was added, otherwise the first row.
        combo->setCurrentIndex(0);
    } catch (const VbError &e) {
        // The caller sees no exception, only the empty entry, and has to look at the error state
        // to tell a failure from a table without rows.
        ErrorState::set(e);
        dejarSoloVacio(combo, textoVacio);
    }
}

// SinCondicion stands for the session's company, and the caller's variable receives that company's
// code.
QString NombreEmpresa(std::int32_t &codigoEmpresa) {
    if (codigoEmpresa == mMainTramvale::SinCondicion) codigoEmpresa = mMainTramvale::Sesion().EmpresaActual;
    Consulta consulta(QStringLiteral("SELECT Nombre FROM Empresas") + QStringLiteral(" WHERE CodEmpresa = ") +
                      numero(codigoEmpresa));
    if (consulta.vacia()) return QString();
    return basFuncionesCompartidas::NullDefault(consulta.valor(QStringLiteral("Nombre")), QString());
}

QString ObtenerValorCampo(const QString &tabla, const QString &campoClave, const QString &valorClave,
                          const QString &campoDevolver, std::int32_t empresa, std::int32_t sucursal,
                          const QString &condicionExtra, const QString &porDefecto) {
    // Taking the front is sound because ObtenerValoresCampos returns one value per requested
    // column on each of its paths.
    return ObtenerValoresCampos(tabla, campoClave, valorClave, {campoDevolver}, empresa, sucursal,
                                condicionExtra, porDefecto)
        .front();
}

QStringList ObtenerValoresCampos(const QString &tabla, const QString &campoClave, const QString &valorClave,
                                 const QStringList &camposDevolver, std::int32_t empresa,
                                 std::int32_t sucursal, const QString &condicionExtra,
                                 const QString &porDefecto) {
    QStringList valores;
    // A blank key would leave the comparison without a right-hand side, so no query is run. This
    // case gives the default, whereas a key that matches no row gives empty texts further down.
    if (valorClave.trimmed().isEmpty()) {
        for (qsizetype i = 0; i < camposDevolver.size(); ++i) valores << porDefecto;
        return valores;
    }
    QString sql = QStringLiteral(" SELECT ") + camposDevolver.join(QStringLiteral(", ")) +
                  QStringLiteral(" FROM ") + tabla + QStringLiteral(" WHERE ") + campoClave +
                  QStringLiteral(" = ") + valorClave;
    if (!condicionExtra.isEmpty()) sql += QStringLiteral(" AND ") + condicionExtra;
    sql += condicionEmpresaSucursal(empresa, sucursal);
    Consulta consulta(sql);
    const bool vacia = consulta.vacia();
    // Values are read by position, so qualified names or expressions work, but each entry must
    // yield exactly one column or the later values shift.
    for (int i = 0; i < camposDevolver.size(); ++i)
        valores << (vacia ? QString()
                          : basFuncionesCompartidas::NullDefault(consulta.rs().field(i).value(), porDefecto));
    return valores;
}

// Returns -1 when nothing matches and 0 when the query fails, with the error kept in the error
// state. That state is cleared first so an older error is not taken for one of this call.
std::int32_t ObtenerId(const QString &tabla, const QString &campoId, const QString &condicion,
                       std::int32_t empresa, std::int32_t sucursal) {
    ErrorState::clear();
    // A search for an empty code counts as not found without asking the database, even if a row
    // with an empty code exists.
    if (comparaConTextoVacio(condicion)) return -1;
    QString sql = QStringLiteral("SELECT ") + campoId + QStringLiteral(" FROM ") + tabla +
                  QStringLiteral(" WHERE ") + condicion + condicionEmpresaSucursal(empresa, sucursal);
    try {
        sql = basMySQL::ConvertirSQL(sql, mMainTramvale::Sesion().TipoBase);
    } catch (const VbError &e) {
        ErrorState::set(e);  // the statement goes as it was
    }
    try {
        Consulta consulta(sql);
        if (consulta.vacia()) return -1;
        return platform::CLng(consulta.rs().field(0).value());
    } catch (const VbError &e) {
        ErrorState::set(e);
        return 0;
    }
}

// Gives the highest value plus one, so 41 leads to 42. Nothing reserves it: two copies asking
// together can get the same number, so callers need a lock or must cope with a duplicate key.
std::int32_t ObtenerNuevoIndice(const QString &tabla, const QString &campo,
                                platform::db::Connection &conexion) {
    const bool conDsn = mMainTramvale::Sesion().EsMySQL();
    QVariant maximo;
    try {
        platform::db::Recordset rs;
        rs.open(QLatin1String("SELECT MAX(") % campo % QLatin1String(") AS NewIndex FROM ") % tabla,
                conexion);
        maximo = rs.value(QStringLiteral("NewIndex"));
        rs.close();
    } catch (const VbError &e) {
        // Only MySQL sessions show the message; in both cases the caller just receives 1.
        if (conDsn) mMainTramvale::MsgBoxTraducido(e.description(), platform::MsgStyle::Exclamation);
        return 1;
    }
    try {
        // An empty table gives 2 here, because the Null maximum counts as 1 before the addition,
        // but 1 on MySQL in the line below.
        if (!conDsn)
            return platform::CLng(basFuncionesCompartidas::NullDefault(maximo, QStringLiteral("1"))) + 1;
        return maximo.isNull() ? 1 : platform::CLng(maximo) + 1;
    } catch (const VbError &) {
        return conDsn ? 0 : 1;
    }
}

// Works in two steps: the name gives the IdComodin within the table, then that id and the two
// record ids give the value. An unknown name, a missing value and a Null value all come back as
// empty text.
QString ValorComodinPorNombre(QString &nombreCampo, const QString &tabla, std::int32_t IdCampo,
                              std::int32_t IdCampo2) {
    // Capitals are needed to match UCASE(Nombre) in the query, and the caller's variable keeps
    // them.
    nombreCampo = nombreCampo.toUpper();
    std::int32_t idComodin = 0;
    {
        Consulta definicion(QStringLiteral("SELECT IdComodin FROM Comodines WHERE Tabla = ") +
                            platform::db::SqlQuote::text(tabla) + QStringLiteral(" AND UCASE(Nombre) = ") +
                            platform::db::SqlQuote::text(nombreCampo));
        if (!definicion.vacia())
            idComodin =
                consultas::enteroDe(definicion.valor(QStringLiteral("IdComodin")), QStringLiteral("0"));
    }
    if (idComodin <= 0) return QString();
    Consulta valor(QStringLiteral("SELECT Valor FROM ComodinesValores WHERE Tabla = ") +
                   platform::db::SqlQuote::text(tabla) + QStringLiteral(" AND IdComodin = ") +
                   numero(idComodin) + QStringLiteral(" AND IdCampo = ") + numero(IdCampo) +
                   QStringLiteral(" AND IdCampo2 = ") + numero(IdCampo2));
    if (valor.vacia()) return QString();
    return basFuncionesCompartidas::NullDefault(valor.valor(QStringLiteral("Valor")), QString());
}

}  // namespace basVornCommon
