/*
 * Keeps the voucher search list in a table of the temporary database, with a column X that holds
 * the mark of each row. Crear builds the table from the columns of a source recordset and copies
 * its rows, so it must run before the other two can use the table. MarcarTodos sets or clears X on
 * all rows, and Marcados returns the rows where it is set.
 */
#include "mainwindow/BuscarComprobantes.h"

#include "platform/db/AdoTypes.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"

namespace BuscarComprobantes {

namespace {

const QString Tabla = QStringLiteral("BuscarComprobantes");

}  // namespace

// Gives the column type for a field type, or an empty text for a type outside the three groups.
// `tamano` matters only for texts and is changed for the caller when it comes in as -1.
QString TipoColumna(int tipoAdo, std::int16_t &tamano) {
    namespace T = platform::db::AdoType;
    switch (tipoAdo) {
        case T::Integer:
        case T::Numeric:
            return QStringLiteral("LONG");
        case T::Date:
        case T::DBDate:
        case T::DBTime:
        case T::DBTimeStamp:
            return QStringLiteral("DATETIME");
        case T::VarChar:
        case T::LongVarChar:
        case T::VarWChar:
            // A size of -1 cannot stand in the declaration, so the column becomes TEXT(255).
            if (tamano == -1) tamano = 255;
            return QStringLiteral("TEXT(") + QString::number(tamano) + QLatin1Char(')');
        default:
            return QString();
    }
}

// For a source with NroInterno and a Pedido of 20 characters the result is "X TEXT(1),NroInterno
// LONG,Pedido TEXT(20)". X comes first, ahead of the source's own columns.
QString ListaColumnas(platform::db::Recordset &origen) {
    QString lista = QStringLiteral("X TEXT(1),");
    for (int i = 0; i < origen.fieldCount(); ++i) {
        const platform::db::Field &campo = origen.field(i);
        auto tamano = static_cast<std::int16_t>(campo.definedSize());
        lista += campo.name() + QLatin1Char(' ') + TipoColumna(campo.type(), tamano) + QLatin1Char(',');
    }
    // Each column adds a comma after itself, so the last one is taken off.
    lista.chop(1);
    return lista;
}

void Crear(platform::db::Connection &temporal, platform::db::Recordset &origen) {
    // Worked out before the DROP, so a failure while reading the fields leaves the earlier table
    // in place.
    const QString columnas = ListaColumnas(origen);
    try {
        temporal.execute(QStringLiteral("DROP TABLE ") + Tabla);
    } catch (const platform::VbError &) {
        platform::ErrorState::clear();  // there was none yet
    }
    temporal.execute(QStringLiteral("CREATE TABLE ") + Tabla + QStringLiteral(" (") + columnas +
                     QLatin1Char(')'));
    platform::db::Recordset destino;
    destino.open(QStringLiteral("SELECT * FROM ") + Tabla, temporal, platform::db::CursorType::Dynamic,
                 platform::db::LockType::Optimistic);
    // One transaction: a list of thousands of rows is copied at once, and never half.
    temporal.beginTrans();
    try {
        // An empty list has no first row to move to: the table stays empty, with its columns.
        const bool vacia = origen.BOF() && origen.EOF_();
        for (vacia ? void() : origen.moveFirst(); !vacia && !origen.EOF_(); origen.moveNext()) {
            destino.addNew();
            // Copied by name and not by position, because X shifts the columns of the new table by
            // one. X itself is not filled from the mark of an earlier list, since that table was
            // dropped.
            for (int i = 0; i < origen.fieldCount(); ++i)
                destino.field(origen.field(i).name()).setValue(origen.field(i).value());
            destino.update();
        }
        temporal.commitTrans();
    } catch (...) {
        // Undoes the copied rows only; the new table was created before the transaction. The
        // failure then goes on to the caller.
        temporal.rollbackTrans();
        throw;
    }
}

// Clearing writes an empty text and not Null; Marcados looks for 'X' alone, so both count as
// unmarked.
void MarcarTodos(platform::db::Connection &temporal, bool marcar) {
    temporal.execute(QStringLiteral("UPDATE BuscarComprobantes SET X='") +
                     (marcar ? QStringLiteral("X") : QString()) + QLatin1Char('\''));
}

std::vector<Marcado> Marcados(platform::db::Connection &temporal) {
    std::vector<Marcado> marcados;
    platform::db::Recordset rs;
    rs.open(QStringLiteral("SELECT * FROM BuscarComprobantes WHERE X='X'"), temporal);
    // The columns depend on the source given to Crear, and Pedido may not be among them. That is
    // why the query asks for * instead of naming it; without the column `pedido` stays empty.
    const bool conPedido = rs.hasField(QStringLiteral("Pedido"));
    for (; !rs.EOF_(); rs.moveNext())
        marcados.push_back({platform::CLng(rs.value(QStringLiteral("NroInterno"))),
                            conPedido ? platform::CStr(rs.value(QStringLiteral("Pedido"))) : QString()});
    return marcados;
}

}  // namespace BuscarComprobantes
