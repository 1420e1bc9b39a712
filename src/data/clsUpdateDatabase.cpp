/*
 * Keeps a register of named updates in a table the constructor creates if needed and then holds
 * open as one recordset while the object lives. A lookup moves that recordset's current record,
 * and the state is read from wherever the lookup stopped, so reading it depends on the search just
 * before. New entries take the number after the last one in IdUpdate order. When opening the
 * register throws platform::VbError, the error state keeps the failure and the constructor still
 * finishes.
 */
#include "data/clsUpdateDatabase.h"

#include "data/ConexionPrincipal.h"
#include "data/basFuncionesCompartidasADO.h"
#include "data/clsObjetoDB.h"
#include "platform/db/SqlQuote.h"
#include "platform/runtime/ErrorState.h"

namespace ADO = basFuncionesCompartidasADO;
using platform::db::CursorType;
using platform::db::LockType;

clsUpdateDatabase::clsUpdateDatabase() {
    // Both fail when the table exists already.
    ObjetoDB().Execute(QStringLiteral("CREATE TABLE UpdateDatabase") + "(" + " IdUpdate LONG," +
                           " Nombre TEXT(150)," + " Estado BIT" + ")",
                       false);
    ObjetoDB().Execute(QStringLiteral("CREATE INDEX PrimaryKey ON UpdateDatabase (IdUpdate) WITH PRIMARY"),
                       false);
    // Failures left by the two statements must not be mistaken for a failure of the opening below.
    platform::ErrorState::clear();
    try {
        m_registro = std::make_unique<platform::db::Recordset>();
        m_registro->open(QStringLiteral("SELECT * FROM UpdateDatabase") + " ORDER BY IdUpdate",
                         data::ConexionPrincipalAbierta(), CursorType::Dynamic, LockType::Optimistic);
    } catch (const platform::VbError &e) {
        platform::ErrorState::set(e);
    }
}

clsUpdateDatabase::~clsUpdateDatabase() {
    ADO::CerrarRecordset(m_registro);
}

bool clsUpdateDatabase::Buscar(const QString &UpdateName) {
    ADO::MoverUltimo(m_registro.get());
    return ADO::BuscarRegistro(m_registro.get(), "Nombre = " + platform::db::SqlQuote::text(UpdateName));
}

bool clsUpdateDatabase::IsUpdate(const QString &UpdateName) {
    // An unknown name answers false, just like one registered with a false state.
    if (ADO::RecordsetVacio(m_registro.get()) || !Buscar(UpdateName)) return false;
    return m_registro->field(QStringLiteral("Estado")).value().toBool();
}

int clsUpdateDatabase::AddUpdate(const QString &UpdateName, bool UpdateState) {
    try {
        const bool vacio = ADO::RecordsetVacio(m_registro.get());
        if (!vacio && Buscar(UpdateName)) return 0;
        int numero = 1;
        if (!vacio) {
            // Read again, so entries added meanwhile by other copies count.
            m_registro->requery();
            m_registro->moveFirst();
            m_registro->moveLast();
            // A last IdUpdate of 7 gives 8; an empty register starts at 1.
            numero = m_registro->field(QStringLiteral("IdUpdate")).value().toInt() + 1;
        }
        m_registro->addNew();
        m_registro->field(QStringLiteral("IdUpdate")) = numero;
        m_registro->field(QStringLiteral("Nombre")) = UpdateName;
        m_registro->field(QStringLiteral("Estado")) = UpdateState;
        m_registro->update();
        return numero;
    } catch (const std::exception &) {
        // A row begun by addNew would otherwise stay pending in the recordset that later lookups
        // share.
        if (m_registro && m_registro->editing()) m_registro->cancelUpdate();
        platform::ErrorState::clear();
        return 0;
    }
}
