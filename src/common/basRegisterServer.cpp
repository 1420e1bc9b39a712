#include "common/basRegisterServer.h"

namespace basRegisterServer {

void RegistrarServidor(long hwnd, const QString &archivoLibreria, bool registrar) {
    // Nothing to register: the libraries this program uses are found by the dynamic linker.
}

}  // namespace basRegisterServer
