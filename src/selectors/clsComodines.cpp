/*
 * Keeps the additional fields that a company defines for a table, and the values typed into them.
 * Definitions are rows of Comodines; values are rows of ComodinesValores, found by the
 * definition's id plus IdCampo and IdCampo2. OpenClass must come first: it opens the recordset of
 * definitions that listing, adding, editing and deleting work on, and storing values also requires
 * it open. The look-ups by name or id run their own queries instead. Some methods show a failure
 * and others leave it in ErrorState, so callers need to check per method.
 */
#include "selectors/clsComodines.h"
#include "selectors/frmComodines.h"

#include "common/ConsultasComunes.h"
#include "common/basFuncionesCompartidas.h"
#include "common/basVornCommonTablas.h"
#include "data/ConexionPrincipal.h"
#include "data/SentenciasEnUnidad.h"
#include "data/basFuncionesCompartidasADO.h"
#include "data/clsLog.h"
#include "data/clsObjetoDB.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/dialogs/DialogService.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "session/EstadoSesion.h"
#include "session/MsgBoxTraducido.h"
#include "session/RegistroActividad.h"

#include <QCoreApplication>
#include <optional>

using consultas::Consulta;
using consultas::numero;
using platform::VbError;
using platform::db::SqlQuote::text;
namespace ErrorState = platform::ErrorState;

namespace {

const QString PromptNombre = QStringLiteral("Nombre del Campo:");

// Turns a null column into the given default, so the callers below never handle a null themselves.
QString Valor(const QVariant &valor, const QString &porDefecto) {
    return basFuncionesCompartidas::NullDefault(valor, porDefecto);
}

// The name as the clash checks and the look-ups by name compare it.
QString NombreComparable(const QString &nombre) {
    return text(nombre.trimmed().toUpper());
}

void Avisar(const QString &mensaje) {
    mMainTramvale::MsgBoxTraducido(mensaje, platform::MsgStyle::Exclamation);
}

// A look-up that passes over its failure: the failure is shown and the empty answer returned.
template <typename T, typename F>
T LeerOAvisar(const T &vacio, F &&leer) {
    // Cleared first, so that after a successful look-up ErrorState does not still hold an older
    // failure.
    ErrorState::clear();
    try {
        return leer();
    } catch (const VbError &error) {
        ErrorState::set(error);
        Avisar(error.description());
        return vacio;
    }
}

// Read from the session at each call: methods that use it follow the current company, not the one
// given to OpenClass.
QString EmpresaActual() {
    return numero(mMainTramvale::Sesion().EmpresaActual);
}

// The first characters of a value, never parting the two halves of a character outside the
// basic plane.
QString Recortar(const QString &valor, int largo) {
    if (valor.size() <= largo) return valor;
    // With a limit of 5 and a pair at positions 4 and 5, the fifth unit is the first half of the
    // pair, so only 4 units are kept.
    if (valor.at(largo - 1).isHighSurrogate()) --largo;
    return valor.left(largo);
}

// The voucher tables whose lines have values, by their name as the caller gives it, and the
// IdCampo2 of those lines.
struct TablaDeLineas {
    QString tabla;
    int idCampo2;
};
// Accepts the name in any case and with blanks around it, but returns a spelling written here,
// never the caller's text. An unknown name gives no value, which the caller must test before using
// the result.
std::optional<TablaDeLineas> LineasDe(const QString &tabla) {
    const QString nombre = tabla.trimmed().toUpper();
    if (nombre == QLatin1String("SERVICIOTECNICO"))
        return TablaDeLineas{QStringLiteral("ServicioTecnico"), 3};
    if (nombre == QLatin1String("PRESUPUESTOS")) return TablaDeLineas{QStringLiteral("Presupuestos"), 0};
    if (nombre == QLatin1String("FACTURAS")) return TablaDeLineas{QStringLiteral("Facturas"), 1};
    return std::nullopt;
}

}  // namespace

clsComodines::clsComodines() = default;

clsComodines::~clsComodines() {
    CloseClass();
}

// Before the first OpenClass there is no recordset at all, so the pointer is tested as well as its
// state.
bool clsComodines::ConDefiniciones() const {
    return m_set && m_set->isOpen();
}

// Replaces whatever was open. An empty OpenTable keeps the table already set, so the definitions
// can be reopened for another company alone. It does not throw on a database error: the class ends
// up closed and the caller finds the reason in ErrorState.
void clsComodines::OpenClass(std::int32_t Empresa, const QString &OpenTable) {
    CloseClass();
    if (!OpenTable.isEmpty()) SetTable(OpenTable);
    try {
        m_set = std::make_unique<platform::db::Recordset>();
        // Opened for writing, not just reading, since ComodinAdd and ComodinDelete change rows
        // through this same recordset.
        m_set->open(QStringLiteral("SELECT * FROM Comodines") + QStringLiteral(" WHERE UCase(Tabla) = ") +
                        text(m_table.toUpper()) + QStringLiteral(" AND Empresa = ") + numero(Empresa) +
                        QStringLiteral(" ORDER BY Orden ASC"),
                    data::ConexionPrincipalAbierta(), platform::db::CursorType::Dynamic,
                    platform::db::LockType::Optimistic);
    } catch (const VbError &error) {
        CloseClass();
        // Set after closing, so that nothing done while closing can replace the error that the
        // caller should see.
        ErrorState::set(error);
    }
}

void clsComodines::CloseClass() {
    basFuncionesCompartidasADO::CerrarRecordset(m_set);
}

void clsComodines::ReleerDefiniciones() {
    // Uses the recordset without testing it: call it only once definitions are known to be open,
    // as ComodinEdit and ComodinDelete do.
    m_set->requery();
}

// Fills parallel lists in which one position describes one definition, in the order of Orden.
// Returns 0, also when there are no definitions, or the number of the database error. It walks the
// shared recordset to its end, so code that relies on the current row must look it up again
// afterwards.
long clsComodines::GetComodines(std::vector<std::int32_t> &IdArray, QStringList &NameArray,
                                std::int32_t &Count, QStringList &ObligatorioArray,
                                QStringList &SoloLectura) {
    IdArray.clear();
    NameArray.clear();
    ObligatorioArray.clear();
    SoloLectura.clear();
    Count = 0;
    if (basFuncionesCompartidasADO::RecordsetVacio(m_set.get())) return 0;
    try {
        for (m_set->moveFirst(); !m_set->EOF_(); m_set->moveNext()) {
            IdArray.push_back(platform::CLng(m_set->value(QStringLiteral("IdComodin"))));
            NameArray << Valor(m_set->value(QStringLiteral("Nombre")), QString());
            ObligatorioArray << Valor(m_set->value(QStringLiteral("Obligatorio")), QStringLiteral("N"));
            SoloLectura << Valor(m_set->value(QStringLiteral("PermiteModificar")), QStringLiteral("N"));
            // Counted only once all four lists have the row: after a failure partway, the first
            // Count entries of each list are complete.
            ++Count;
        }
    } catch (const VbError &error) {
        ErrorState::set(error);
        return error.number();
    }
    return 0;
}

// Both sides are trimmed and put in upper case, so " color" clashes with "Color". A look-up that
// fails shows its message and also answers false.
bool clsComodines::ComodinExist(const QString &ComodinName, std::int32_t Empresa) {
    return LeerOAvisar(false, [&] {
        Consulta consulta(QStringLiteral("SELECT IdComodin FROM Comodines WHERE Tabla = ") + text(m_table) +
                          QStringLiteral(" AND Empresa = ") + numero(Empresa) +
                          QStringLiteral(" AND UCase(Trim(Nombre)) = ") + NombreComparable(ComodinName));
        return !consulta.vacia();
    });
}

// Returns the new id, or -1 for an empty name, a name already taken, definitions that are not
// open, or a failed write. Only the clash shows a message; a failed write is left in ErrorState.
std::int32_t clsComodines::ComodinAdd(const QString &ComodinName, std::int16_t Empresa) {
    if (ComodinName.isEmpty()) return -1;
    if (ComodinExist(ComodinName, Empresa)) {
        Avisar(QStringLiteral("No se puede agregar porque ya existe un campo adicional con el nombre «") +
               ComodinName + QStringLiteral("»"));
        return -1;
    }
    if (!ConDefiniciones()) return -1;
    try {
        m_set->addNew();
    } catch (const VbError &error) {
        ErrorState::set(error);
        return -1;
    }
    // Another copy of the program may take the same id between the look-up and the write: a
    // duplicate takes a fresh id, a bounded number of times.
    for (int intento = 1;; ++intento) {
        const std::int32_t id = basVornCommon::ObtenerNuevoIndice(
            QStringLiteral("Comodines"), QStringLiteral("IdComodin"), data::ConexionPrincipalAbierta());
        try {
            (*m_set)[QStringLiteral("IdComodin")] = id;
            (*m_set)[QStringLiteral("Tabla")] = m_table;
            (*m_set)[QStringLiteral("Nombre")] = ComodinName;
            (*m_set)[QStringLiteral("PermiteModificar")] = QStringLiteral("S");
            (*m_set)[QStringLiteral("Empresa")] = Empresa;
            // Obligatorio is not among the fields written; where it stays null, GetComodines and
            // GetComodinEsObligatorio read it as "N".
            m_set->update();
            return id;
        } catch (const VbError &error) {
            // The row started by addNew stays pending between attempts, so a retry only writes the
            // fields again with another id. With a limit of 3, duplicates on attempts 1 and 2 are
            // retried and one on attempt 3 ends in failure.
            if (clsObjetoDB::ErrorClaveDuplicada(error.number()) &&
                intento < clsObjetoDB::IntentosPorClaveDuplicada)
                continue;
            // Drops the pending row, so that it is not left half added in the recordset shared by
            // the other methods.
            m_set->cancelUpdate();
            ErrorState::set(error);
            return -1;
        }
    }
}

// Cancelling gives an empty text, the same as accepting an empty box; ComodinAdd answers -1 to
// both, so the result can be passed on directly.
QString clsComodines::ShowAddDialog() {
    return platform::Dialogs()
        .inputText(PromptNombre, QCoreApplication::applicationName(), QString())
        .value_or(QString());
}

// Proposes the given name or, when it is empty, the one in the open definitions, which moves their
// current row. An id that is not among them returns empty without showing the dialog; a cancelled
// dialog returns empty too.
QString clsComodines::ShowEditDialog(std::int32_t idComodin, const QString &ComodinName) {
    QString nombre = ComodinName;
    if (nombre.isEmpty()) {
        if (basFuncionesCompartidasADO::RecordsetVacio(m_set.get()) ||
            !basFuncionesCompartidasADO::BuscarRegistro(m_set.get(),
                                                        QStringLiteral("IdComodin = ") + numero(idComodin)))
            return QString();
        nombre = Valor(m_set->value(QStringLiteral("Nombre")), QString());
    }
    return platform::Dialogs()
        .inputText(PromptNombre, QCoreApplication::applicationName(), nombre)
        .value_or(QString());
}

void clsComodines::ComodinEdit(std::int32_t idComodin, const QString &ComodinName, std::int32_t Empresa) {
    if (ComodinName.isEmpty() || basFuncionesCompartidasADO::RecordsetVacio(m_set.get())) return;
    if (ComodinExist(ComodinName, Empresa)) {
        Avisar(QStringLiteral("No se puede modificar porque ya existe un campo adicional con el nombre «") +
               ComodinName + QStringLiteral("»"));
        return;
    }
    // The row is found with the table name in any case and then rewritten with the spelling of
    // m_table, because ComodinExist and other queries compare Tabla as it is.
    ObjetoDB().Execute(QStringLiteral("UPDATE Comodines SET Tabla = ") + text(m_table) +
                           QStringLiteral(", Nombre = ") + text(ComodinName) +
                           QStringLiteral(" WHERE UCase(Tabla) = ") + text(m_table.toUpper()) +
                           QStringLiteral(" AND IdComodin = ") + numero(idComodin) +
                           QStringLiteral(" AND Empresa = ") + numero(Empresa),
                       true);
    // The UPDATE bypassed the recordset, which is read again so that it shows the new name.
    ReleerDefiniciones();
}

void clsComodines::ComodinDelete(std::int32_t idComodin) {
    // Besides checking that the definition exists, the search leaves the recordset on it. The
    // deletion below removes the current row, so nothing may move the recordset in between.
    if (basFuncionesCompartidasADO::RecordsetVacio(m_set.get()) ||
        !basFuncionesCompartidasADO::BuscarRegistro(m_set.get(),
                                                    QStringLiteral("IdComodin = ") + numero(idComodin)))
        return;
    // The values and the definition go together: a definition that cannot be deleted keeps its values.
    const bool hecho = SentenciasEnUnidad::Ejecutar(
        {SentenciasEnUnidad::Sentencia(
             QStringLiteral("DELETE FROM ComodinesValores") + QStringLiteral(" WHERE IdComodin = ") +
             numero(idComodin) + QStringLiteral(" AND Tabla = ") + text(m_table) +
             QStringLiteral(" AND IdComodin IN (SELECT IdComodin FROM Comodines WHERE Empresa = ") +
             EmpresaActual() + QStringLiteral(")")),
         {[this] {
             m_set->deleteCurrent();
             return true;
         }}},
        [this](const QStringList &fallas) { Avisar(fallas.join(QStringLiteral("\r\n"))); });
    if (hecho) ReleerDefiniciones();
}

// Gives 0 when no definition has the name or the look-up failed, and -1 when the row found has a
// null id, so only an answer above 0 should be used as an id.
std::int32_t clsComodines::GetIdComodinByaName(const QString &ComodinName) {
    return LeerOAvisar(std::int32_t(0), [&] {
        Consulta consulta(QStringLiteral("SELECT c.IdComodin FROM Comodines c ") +
                          QStringLiteral(" WHERE c.Empresa = ") + EmpresaActual() +
                          QStringLiteral(" AND UCase(Trim(c.Nombre)) = ") + NombreComparable(ComodinName) +
                          QStringLiteral(" AND Tabla = ") + text(m_table));
        if (consulta.vacia()) return std::int32_t(0);
        return platform::CLng(Valor(consulta.valor(QStringLiteral("IdComodin")), QStringLiteral("-1")));
    });
}

QString clsComodines::GetComodinName(std::int32_t idComodin) {
    return LeerOAvisar(QString(), [&] {
        Consulta consulta(QStringLiteral("SELECT Nombre FROM Comodines WHERE IdComodin = ") +
                          numero(idComodin));
        return consulta.vacia() ? QString() : Valor(consulta.valor(QStringLiteral("Nombre")), QString());
    });
}

// True only for a stored "S"; a null, a missing definition and a failed look-up all count as not
// obligatory.
bool clsComodines::GetComodinEsObligatorio(std::int32_t idComodin) {
    return LeerOAvisar(false, [&] {
        Consulta consulta(QStringLiteral("SELECT Obligatorio FROM Comodines WHERE IdComodin = ") +
                          numero(idComodin));
        return !consulta.vacia() && Valor(consulta.valor(QStringLiteral("Obligatorio")),
                                          QStringLiteral("N")) == QLatin1String("S");
    });
}

// An empty answer may mean no stored value, a null one or a failed look-up; only the last shows a
// message and leaves an error in ErrorState. The join with Comodines limits the answer to fields
// of the current company.
QString clsComodines::GetComodinValue(std::int32_t idComodin, std::int32_t IdCampo, std::int32_t IdCampo2) {
    return LeerOAvisar(QString(), [&] {
        Consulta consulta(
            QStringLiteral("SELECT cv.Valor FROM ComodinesValores cv, Comodines c WHERE cv.IdComodin = ") +
            numero(idComodin) + QStringLiteral(" AND cv.IdCampo = ") + numero(IdCampo) +
            QStringLiteral(" AND cv.IdCampo2 = ") + numero(IdCampo2) +
            QStringLiteral(" AND cv.IdComodin = c.IdComodin ") + QStringLiteral(" AND c.Empresa = ") +
            EmpresaActual());
        return consulta.vacia() ? QString() : Valor(consulta.valor(QStringLiteral("Valor")), QString());
    });
}

// Lists only the fields that have a stored value, in the order of their definitions. With
// definitions 4, 7 and 9 and values for 4 and 9, Count is 2 and the ids are 4 and 9, so match the
// result with GetComodines by id and not by position. Returns 0 or the number of the database
// error.
long clsComodines::GetComodinesValores(std::int32_t Empresa, std::vector<std::int32_t> &IdArray,
                                       QStringList &ValueArray, std::int32_t &Count, std::int32_t IdCampo,
                                       std::int32_t IdCampo2) {
    IdArray.clear();
    ValueArray.clear();
    Count = 0;
    // The recordset is not read here; being open is only the condition for answering, and without
    // it the lists come back empty with 0.
    if (!ConDefiniciones()) return 0;
    try {
        Consulta consulta(
            QStringLiteral("SELECT cv.IdComodin,cv.IdCampo,cv.IdCampo2,cv.Tabla,cv.Valor,cv.Inactivo ") +
            QStringLiteral("FROM ComodinesValores cv, Comodines c WHERE c.IdComodin=cv.IdComodin") +
            QStringLiteral(" AND cv.IDCampo = ") + numero(IdCampo) + QStringLiteral(" AND cv.IdCampo2 = ") +
            numero(IdCampo2) + QStringLiteral(" AND c.Empresa = ") + numero(Empresa) +
            QStringLiteral(" AND cv.Tabla = ") + text(m_table) + QStringLiteral(" ORDER BY c.Orden"));
        for (platform::db::Recordset &rs = consulta.rs(); !rs.EOF_(); rs.moveNext()) {
            IdArray.push_back(platform::CLng(rs.value(QStringLiteral("IdComodin"))));
            ValueArray << Valor(rs.value(QStringLiteral("Valor")), QString()).trimmed();
            ++Count;
        }
    } catch (const VbError &error) {
        ErrorState::set(error);
        return error.number();
    }
    return 0;
}

// Stores a value, replacing the one already there or inserting a new row. An empty value does
// nothing, so it does not erase what is stored: that takes ComodinValueDelete. The result is 0 on
// every path and says nothing about success.
std::int32_t clsComodines::ComodinValue(const QString &NewValue, std::int32_t idComodin, std::int32_t IdCampo,
                                        std::int32_t IdCampo2) {
    if (NewValue.isEmpty() || !ConDefiniciones()) return 0;
    const QString clave = QStringLiteral(" AND cv.IdCampo = ") + numero(IdCampo) +
                          QStringLiteral(" AND cv.IdCampo2 = ") + numero(IdCampo2);
    bool existe = false;
    {
        // The block around this query ends its life before the write, so it is no longer reading
        // ComodinesValores when the row changes.
        Consulta consulta(
            QStringLiteral("SELECT cv.IdCampo,cv.IdCampo2,cv.IdComodin FROM ComodinesValores cv, ") +
            QStringLiteral("Comodines c WHERE cv.IdComodin = ") + numero(idComodin) +
            QStringLiteral(" AND cv.Tabla = ") + text(m_table) + clave +
            QStringLiteral(" AND cv.IdComodin = c.IdComodin ") + QStringLiteral(" AND c.Empresa = ") +
            EmpresaActual());
        existe = !consulta.vacia();
    }
    // Cut before quoting: cutting the finished literal could take away its closing quote and break
    // the statement.
    const QString valor = text(Recortar(NewValue, LargoValor));
    // Prepared before it is known to be needed, since it serves two cases: a value found by the
    // look-up and an INSERT that meets a duplicate key.
    const QString actualizar = QStringLiteral(" UPDATE ComodinesValores SET Valor = ") + valor +
                               QStringLiteral(" WHERE UCase(Tabla) = ") + text(m_table.toUpper()) +
                               QStringLiteral(" AND   IdComodin = ") + numero(idComodin) +
                               QStringLiteral(" AND   IdCampo = ") + numero(IdCampo) +
                               QStringLiteral(" AND IdCampo2 = ") + numero(IdCampo2);
    clsObjetoDB &db = ObjetoDB();
    if (existe) {
        db.Execute(actualizar, true);
        return 0;
    }
    const QString insertar =
        QStringLiteral(" INSERT INTO ComodinesValores ") +
        QStringLiteral(" (IdComodin, IdCampo, IdCampo2, Tabla, Valor) VALUES") + QStringLiteral(" (") +
        numero(idComodin) + QStringLiteral(", ") + numero(IdCampo) + QStringLiteral(", ") + numero(IdCampo2) +
        QStringLiteral(" , ") + text(m_table) + QStringLiteral(", ") + valor + QStringLiteral(")");
    // Asked with false because a failure is not final yet: a duplicate key is answered with the
    // UPDATE, and any other error is shown below.
    if (db.Execute(insertar, false)) return 0;
    // Another copy stored the value since the look-up: this value replaces it.
    if (clsObjetoDB::ErrorClaveDuplicada(ErrorState::number()))
        db.Execute(actualizar, true);
    else
        Avisar(ErrorState::description());
    return 0;
}

// Removes the value of one field for one record, identified by the three numbers alone. The result
// is the answer of the DELETE, kept before the activity entry is written.
bool clsComodines::ComodinValueDelete(std::int32_t idComodin, std::int32_t IdCampo, std::int32_t IdCampo2) {
    const bool borrado =
        ObjetoDB().Execute(QStringLiteral("DELETE FROM ComodinesValores WHERE IdComodin = ") +
                               numero(idComodin) + QStringLiteral(" AND IdCampo = ") + numero(IdCampo) +
                               QStringLiteral(" AND IdCampo2 = ") + numero(IdCampo2),
                           true);
    mMainTramvale::RegistrarActividad(static_cast<long>(AccionLog::Remocion),
                                      QStringLiteral("Borrar valor de Campo Adicional - IdComodin=") +
                                          numero(idComodin) + QStringLiteral(" IdCampo=") + numero(IdCampo) +
                                          QStringLiteral(" IdCampo2=") + numero(IdCampo2));
    return borrado;
}

// Deletes the values belonging to the lines of one voucher. Call it while those lines still exist,
// because their ids are read from the table of lines; once they are gone the statement finds
// nothing to delete.
void clsComodines::ComodinXItemsDelete(std::int32_t NroInterno, const QString &Tabla) {
    // The name becomes part of the statement: only the voucher tables are accepted.
    const auto lineas = LineasDe(Tabla);
    if (!lineas) {
        // The error is recorded and not thrown, and no statement runs: a caller learns of an
        // unknown table only by looking at ErrorState.
        ErrorState::set(3078,
                        QStringLiteral("No se encuentra la tabla ") + Tabla + QStringLiteral("_Articulos."));
        return;
    }
    // One statement for all the lines of the voucher.
    ObjetoDB().Execute(
        QStringLiteral("DELETE FROM ComodinesValores ") +
            QStringLiteral(" WHERE Tabla = 'COMPROBANTES_ITEMS' ") +
            QStringLiteral(" AND IdCampo IN (SELECT ID FROM ") + lineas->tabla +
            QStringLiteral("_Articulos WHERE NroInterno = ") + numero(NroInterno) +
            QStringLiteral(") AND IdCampo2 = ") + numero(lineas->idCampo2) +
            QStringLiteral(" AND IdComodin IN (SELECT IdComodin FROM Comodines WHERE Empresa = ") +
            EmpresaActual() + QStringLiteral(")"),
        true);
}

// The window works on this very object, through the pointer it receives. exec returns only when
// the window is closed, so the object has to stay alive until then, and its open definitions may
// have changed afterwards.
void clsComodines::ShowAdministrationTool() {
    frmComodines ventana;
    ventana.SetClass(this);
    ventana.SetTable(m_table);
    ventana.exec();
}
