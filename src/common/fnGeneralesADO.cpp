/*
 * Reads and writes single columns of the Opciones row chosen by company and branch, and checks
 * codes against other tables. GetOption asks OpcionesLeidas first and queries the table only when
 * that gives no answer, while SetOption calls its olvidar before each write. ValidarCodigo opens
 * the matching rows and hands them to PosicionarEnId, which gets the id for one company and branch
 * and moves the recordset to it, so the description is read from the right row. Error handling
 * differs by method: GetOption shows a failure and answers empty, PosicionarEnId turns it into
 * false, and ContarRegistros and ExisteFilaOpciones let it through.
 */
#include "common/fnGeneralesADO.h"

#include "common/OpcionesLeidas.h"
#include "common/basFuncionesCompartidas.h"
#include "common/basVornCommonTablas.h"
#include "data/ConexionPrincipal.h"
#include "data/basFuncionesCompartidasADO.h"
#include "data/clsObjetoDB.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/dialogs/DialogService.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "platform/runtime/RuntimeErrors.h"
#include "session/EstadoSesion.h"
#include "session/MsgBoxTraducido.h"

#include <QLabel>
#include <QStringBuilder>

namespace fnGeneralesADO {

using platform::VbError;
using platform::db::CursorType;
using platform::db::LockType;
using platform::db::Recordset;
namespace SqlQuote = platform::db::SqlQuote;

namespace {

constexpr int Actual = -1;

// Always true, so each optional filter can follow it as " AND ..." and the statement stays valid
// when no filter is added.
const QString Tautologia = QStringLiteral(" WHERE 'qarvilo' = 'qarvilo'");

// With 3 as the current company, a valor of -1 gives " AND Empresa = 3", 7 gives " AND Empresa =
// 7", and SinCondicion gives an empty text. The leading AND means the result must follow an
// existing WHERE.
QString condicion(const char *columna, int valor, int actual) {
    if (valor == mMainTramvale::SinCondicion) return QString();
    return QLatin1String(" AND ") % QLatin1String(columna) % QLatin1String(" = ") %
           SqlQuote::number(static_cast<long long>(valor == Actual ? actual : valor));
}

QString condicionEmpresaSucursal(int Empresa, int Sucursal) {
    return condicion("Empresa", Empresa, mMainTramvale::Sesion().EmpresaActual) +
           condicion("Sucursal", Sucursal, mMainTramvale::Sesion().SucursalActual);
}

// An unquoted option value must be a number (read by the regional rules), written in SQL form.
QString valorNumerico(const QString &valor) {
    // Whole numbers are tried first and stay integers, because a double would lose digits above
    // 2^53. Other texts, such as "1,5" where the comma is the decimal sign, go through CDbl, and a
    // text that is no number raises a type mismatch before it can reach a statement.
    bool entero = false;
    const long long numero = valor.trimmed().toLongLong(&entero);
    if (entero) return SqlQuote::number(numero);
    if (!platform::IsNumeric(valor)) platform::RuntimeErrors::raise(platform::RuntimeErrors::TypeMismatch);
    return SqlQuote::number(platform::CDbl(valor));
}

// Opening errors are not trapped here, so each caller decides whether they become a false or
// travel further up.
std::unique_ptr<Recordset> abrirEstatico(const QString &sql) {
    auto rs = std::make_unique<Recordset>();
    rs->open(sql, data::ConexionPrincipalAbierta(), CursorType::Static, LockType::ReadOnly);
    return rs;
}

}  // namespace

QString GetOption(const QString &Opcion, int Empresa, int Sucursal) {
    platform::db::Connection *conexion = mMainTramvale::Sesion().ConexionPrincipal.get();
    if (!conexion) return QString();
    // The filter passed here is built exactly like the one in the query below, so both ways of
    // answering refer to the same row.
    if (auto leida = OpcionesLeidas::valor(*conexion, Opcion,
                                           Tautologia + condicionEmpresaSucursal(Empresa, Sucursal)))
        return *leida;
    // Declared outside the try so the handler can show the statement that failed and the recordset
    // is closed after success and failure alike.
    QString sql;
    std::unique_ptr<Recordset> rs;
    QString valor;
    try {
        sql =
            "SELECT " + Opcion + " FROM Opciones" + Tautologia + condicionEmpresaSucursal(Empresa, Sucursal);
        rs = std::make_unique<Recordset>();
        rs->open(sql, *conexion, CursorType::Dynamic, LockType::ReadOnly);
        // A missing row and a Null both end as an empty text, so the caller cannot tell them
        // apart.
        if (!basFuncionesCompartidasADO::RecordsetVacio(rs.get()))
            valor = basFuncionesCompartidas::NullDefault(rs->field(0).value(), QString());
    } catch (const VbError &e) {
        platform::ErrorState::set(e);
        mMainTramvale::MsgBoxTraducido(
            sql + " GetOptionError [" + QString::number(e.number()) + "] : " + e.description(),
            platform::MsgStyle::Exclamation);
        valor.clear();
    }
    basFuncionesCompartidasADO::CerrarRecordset(rs);
    return valor;
}

bool SetOption(const QString &Opcion, const QString &Valor, int &Empresa, int &Sucursal, bool SoloEmpresa,
               bool Comillas) {
    // Done before anything that can fail, so it takes place whatever the outcome of the write.
    OpcionesLeidas::olvidar();
    QString sql;
    try {
        // The current numbers must be filled in first, because the statements below write these
        // values as they stand: a -1 left here would be compared literally with the Empresa
        // column.
        if (Empresa == Actual) Empresa = mMainTramvale::Sesion().EmpresaActual;
        if (Sucursal == Actual) Sucursal = mMainTramvale::Sesion().SucursalActual;
        // Converted before any statement runs, so a value that is not a number leaves the table
        // untouched.
        const QString valor = Comillas ? SqlQuote::text(Valor) : valorNumerico(Valor);
        const QString empresa = SqlQuote::number(static_cast<long long>(Empresa));
        const QString sucursal = SqlQuote::number(static_cast<long long>(Sucursal));
        sql = "UPDATE Opciones SET " + Opcion + " = " + valor + " WHERE Empresa = " + empresa;
        // For company 2 and branch 5 the update ends in "WHERE Empresa = 2 AND Sucursal = 5". With
        // SoloEmpresa it stops after the company and changes the option in the row of every branch
        // of company 2.
        if (!SoloEmpresa) sql += " AND Sucursal = " + sucursal;
        if (!ExisteFilaOpciones(Empresa, Sucursal)) {
            QString insertar = "INSERT INTO Opciones (" + Opcion + ", Empresa, Sucursal)" + " VALUES (" +
                               valor + ", " + empresa + ", " + sucursal + ")";
            // The inserted row already carries the value, so no update is needed after it.
            if (ObjetoDB().Execute(insertar, false)) return true;
            // Another copy of the program may have inserted the row since it was looked for: then
            // the value goes into that row. Any other failure is shown as the insert's own.
            if (!ExisteFilaOpciones(Empresa, Sucursal)) {
                mMainTramvale::MsgBoxTraducido(platform::ErrorState::description(),
                                               platform::MsgStyle::Exclamation);
                return false;
            }
        }
    } catch (const VbError &e) {
        // A failed row look-up or number conversion ends here: it is kept in the error state and
        // answered with false, without a message.
        platform::ErrorState::set(e);
        return false;
    }
    return ObjetoDB().Execute(sql, true);
}

bool ExisteFilaOpciones(int Empresa, int Sucursal) {
    auto rs =
        abrirEstatico("SELECT * FROM Opciones" + Tautologia + condicionEmpresaSucursal(Empresa, Sucursal));
    const bool existe = !basFuncionesCompartidasADO::RecordsetVacio(rs.get());
    basFuncionesCompartidasADO::CerrarRecordset(rs);
    return existe;
}

long ContarRegistros(const QString &Tabla, const QString &Condicion) {
    // The condition comes without the word WHERE: "Empresa = 2" on Opciones gives "SELECT Count(*)
    // AS nTotal FROM Opciones WHERE Empresa = 2". An empty one counts the whole table.
    QString sql = "SELECT Count(*) AS nTotal FROM " + Tabla;
    if (!Condicion.isEmpty()) sql += " WHERE " + Condicion;
    auto rs = abrirEstatico(sql);
    long total = 0;
    if (!basFuncionesCompartidasADO::RecordsetVacio(rs.get()))
        total = rs->field(QStringLiteral("nTotal")).value().toLongLong();
    basFuncionesCompartidasADO::CerrarRecordset(rs);
    return total;
}

bool ValidarCodigo(const QString &Tabla, const QString &CampoCodigo, const QString &Condicion,
                   const QString &CampoDescripcion, QLabel *Etiqueta, const QString &Cosa, int Empresa,
                   int Sucursal, bool MostrarMensaje) {
    // Without a condition the statement below would end in a bare AND.
    if (Condicion.isEmpty()) return false;
    // The code is looked for in every company; only the positioning below filters by company, so a
    // code of another company is reported missing.
    auto rs = abrirEstatico("SELECT " + CampoCodigo + ", " + CampoDescripcion + " FROM " + Tabla +
                            Tautologia + " AND " + Condicion);
    // The move matters as much as the answer: the first row opened may belong to another company,
    // and the description is read from whichever row is current.
    const bool existe = PosicionarEnId(rs.get(), Tabla, CampoCodigo, Condicion, Empresa, Sucursal);
    QString texto;
    if (existe) {
        texto = basFuncionesCompartidas::NullDefault(rs->field(CampoDescripcion).value(), QString());
    } else {
        const QString inexistente = Cosa + " Inexistente";
        if (MostrarMensaje)
            mMainTramvale::MsgBoxTraducido(inexistente, platform::MsgStyle::Exclamation);
        else
            texto = inexistente;
    }
    // The label may be null when the caller only wants the answer. It is rewritten in both cases,
    // so a description from an earlier code does not linger.
    if (Etiqueta) Etiqueta->setText(texto);
    basFuncionesCompartidasADO::CerrarRecordset(rs);
    return existe;
}

bool PosicionarEnId(Recordset *rs, const QString &Tabla, const QString &CampoId, const QString &Condicion,
                    int Empresa, int Sucursal) {
    try {
        // An empty recordset is answered at once, without spending a query on the id.
        if (basFuncionesCompartidasADO::RecordsetVacio(rs)) return false;
        // The company and branch filter is applied in this separate query, since the recordset
        // received may hold rows of several companies. The id found is then searched for inside
        // it, for example as "Codigo = 12".
        const std::int32_t id = basVornCommon::ObtenerId(Tabla, CampoId, Condicion, Empresa, Sucursal);
        // ObtenerId answers 0 for a failure it trapped.
        if (id == -1 || (id == 0 && platform::ErrorState::isSet())) {
            // The error is cleared because false is the whole answer here; left set, it could be
            // taken for a failure of a later step. An id of 0 with no error set is searched for
            // like any other.
            platform::ErrorState::clear();
            return false;
        }
        return basFuncionesCompartidasADO::BuscarRegistro(
            rs, CampoId + " = " + SqlQuote::number(static_cast<long long>(id)));
    } catch (const VbError &) {
        platform::ErrorState::clear();
        return false;
    }
}

void BorrarTabla(platform::db::Connection *Conexion, const QString &Tabla) {
    basFuncionesCompartidasADO::EliminarTabla(Conexion, Tabla);
    basFuncionesCompartidasADO::EliminarTabla(Conexion, Tabla);
}

}  // namespace fnGeneralesADO
