#pragma once

#include <QString>

// The error numbers the system tests, as the original engines gave them. Every driver maps its
// failures onto these in one place.
namespace platform::db::ErrorCode {
constexpr long DuplicateKey = -2147467259;         // also ADO's generic provider failure
constexpr long ProviderFailure = -2147467259;      // E_FAIL: any other failure of the provider
constexpr long CannotPrepare = -2147217900;        // syntax error / unknown object
constexpr long NoSuchColumnOrTable = -2147217904;  // "No value given for one or more required parameters"
constexpr long NotADatabase = 3343;
constexpr long ItemNotFound = 3265;         // no such field in the collection
constexpr long NoCurrentRecord = 3021;      // BOF or EOF
constexpr long FileLocked = 3050;           // could not lock the file
constexpr long RecordLocked = 3218;         // could not update; currently locked (rows of a server)
constexpr long ObjectClosed = 3704;         // operation on a closed object
constexpr long TypeMismatch = -2147217913;  // "Data type mismatch in criteria expression"
constexpr long InvalidUseOfNull = 94;
constexpr long DataSourceNotFound =
    -2147467259;  // ODBC "data source name not found" comes as a provider failure

// Descriptions the layer reports in several places.
constexpr const char *ObjectClosedText = "La operación no está permitida si el objeto está cerrado.";
// How a duplicate key begins its description on every engine. The number of a duplicate is also
// that of any other provider failure, so the description is what tells a duplicate apart.
constexpr const char *DuplicateKeyText =
    "Los cambios solicitados en la tabla no se realizaron correctamente porque crearían valores "
    "duplicados en el índice, clave principal o relación.";
constexpr const char *ItemNotFoundText =
    "No se encontró el elemento en la colección que corresponde al nombre o al ordinal solicitado.";
constexpr const char *NoCurrentRecordText =
    "Ya sea BOF o EOF es True, o el registro actual se eliminó. La operación solicitada requiere un registro "
    "actual.";

// A transaction that ended before its commit (the server undid it at a deadlock): what it wrote is
// gone, and nothing that follows may pass for part of it.
constexpr const char *TransactionUndoneText =
    "La transacción se deshizo antes de confirmarse: no se grabó nada.";

// How a lock that another connection holds begins its description on a data source (a deadlock or
// a lock wait that timed out, RecordLocked); the Jet file's own number for it is FileLocked.
constexpr const char *LockedText = "No se pudo actualizar; bloqueado actualmente.";

// The description of a duplicate key, with the engine's own words in brackets.
inline QString duplicateKeyDescription(const QString &detail) {
    return QString::fromUtf8(DuplicateKeyText) + QStringLiteral(" (") + detail + QStringLiteral(")");
}

// True only for a key that already exists: a fresh key can cure this failure and no other.
inline bool isDuplicateKey(long number, const QString &description) {
    return number == DuplicateKey && description.startsWith(QString::fromUtf8(DuplicateKeyText));
}

// True when another connection held what the statement needed: trying again later can succeed.
inline bool isLockConflict(long number, const QString &description) {
    return number == FileLocked || number == RecordLocked ||
           (number == ProviderFailure && description.startsWith(QString::fromUtf8(LockedText)));
}
}  // namespace platform::db::ErrorCode
