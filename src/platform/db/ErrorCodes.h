#pragma once

// The error numbers the system tests, as the original engines gave them. Every driver maps its
// failures onto these in one place.
namespace platform::db::ErrorCode {
constexpr long DuplicateKey = -2147467259;        // also ADO's generic provider failure
constexpr long CannotPrepare = -2147217900;       // syntax error / unknown object
constexpr long NoSuchColumnOrTable = -2147217904; // "No value given for one or more required parameters"
constexpr long NotADatabase = 3343;
constexpr long ItemNotFound = 3265;               // no such field in the collection
constexpr long NoCurrentRecord = 3021;            // BOF or EOF
constexpr long FileLocked = 3050;                 // could not lock the file
constexpr long ObjectClosed = 3704;               // operation on a closed object
constexpr long DataSourceNotFound = -2147467259;  // ODBC "data source name not found" comes as a provider failure
}  // namespace platform::db::ErrorCode
