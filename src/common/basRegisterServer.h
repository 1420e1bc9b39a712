#pragma once

#include <QString>

namespace basRegisterServer {

// Registering a component library is a Windows service; on this system a library needs no
// registration, so this does nothing. As before, the caller learns nothing about an outcome.
void RegistrarServidor(long hwnd, const QString &archivoLibreria, bool registrar);

}  // namespace basRegisterServer
