#pragma once

namespace platform::db {
class Connection;
}

namespace data {

// The session's ConexionPrincipal; platform::VbError 91 when there is none, as an unset object
// variable gives.
platform::db::Connection &ConexionPrincipalAbierta();

// Error 91, for an object variable that holds no object.
[[noreturn]] void FaltaObjeto();

}  // namespace data
