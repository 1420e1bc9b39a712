#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <memory>
#include <set>

// The per-user temporary database (RutaBaseTemporal) as the dispatch grid reaches it: one
// connection for the session, opened on first use and kept, since opening the file costs more
// than a save's whole work on the grid. Each save asks for it again: when the session names
// another file, or the file was removed, replaced or written by another program since it was
// opened, the connection is let go and the file opened anew, so a vanished or damaged file gives
// the message of a first open and a new one is used as soon as it is there.
struct BaseTemporalGrilla {
    platform::db::Connection conexion;
    // The grid tables made on this connection. Each is made anew the first time, so a table of
    // another layout left in the file by an earlier version goes; after that a save only empties it.
    std::set<QString> grillasHechas;

    // The session's connection, checked as above. A file that cannot be opened throws
    // platform::VbError, and the next call tries again.
    static std::shared_ptr<BaseTemporalGrilla> DeLaSesion();
    // Lets the session's connection go (the file is about to be replaced, or could not take the
    // grid); it closes when the last save holding it ends.
    static void Cerrar();
};
