#pragma once

// ADO's field type codes and states, which the system compares against.
namespace platform::db {

namespace AdoType {
constexpr int Empty = 0, SmallInt = 2, Integer = 3, Single = 4, Double = 5, Currency = 6, Date = 7,
              Boolean = 11, Variant = 12, Decimal = 14, TinyInt = 16, UnsignedTinyInt = 17, BigInt = 20,
              Guid = 72, Binary = 128, WChar = 130, Numeric = 131, DBDate = 133, DBTime = 134,
              DBTimeStamp = 135, VarChar = 200, LongVarChar = 201, VarWChar = 202, LongVarWChar = 203,
              LongVarBinary = 205;
}

namespace AdoState {
constexpr int Closed = 0, Open = 1;
}

enum class CursorType { ForwardOnly = 0, Keyset = 1, Dynamic = 2, Static = 3 };
enum class LockType { ReadOnly = 1, Pessimistic = 2, Optimistic = 3, BatchOptimistic = 4 };
enum class SearchDirection { Forward = 1, Backward = -1 };

// The SQL the connection's engine speaks: the Jet dialect (SQLite files) or MySQL (a data source).
enum class Dialect { Jet, MySql };

}  // namespace platform::db
