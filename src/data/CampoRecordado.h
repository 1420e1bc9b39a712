#pragma once

#include <QString>

namespace platform::db {
class Field;
class Recordset;
}  // namespace platform::db

namespace data {

// The field of that name in a recordset of one table's columns (whose names differ in more than
// case), found at the place the same name had in the last one asked: the voucher writer opens the
// same shape for every voucher, and a place is one step where the name is a look-up. For names
// written as literals. The place is checked against the field's name every time (the very name
// found there last time passes at a glance); a name not there is looked up as Recordset::field
// does (error 3265 without such a field).
platform::db::Field &CampoRecordado(platform::db::Recordset &rs, const QString &nombre);

}  // namespace data
