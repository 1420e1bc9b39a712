#pragma once

#include <cups/http.h>

#include <QByteArray>
#include <functional>

// The addresses of the print server, looked up under the bound of the call that needs them: a
// resolver that never answers does not hold the call past its bound, nor the program at its end.
// What a lookup found is kept: a later call, or the background's, connects with it at once while
// a new lookup refreshes it.
namespace platform::printer::ConexionCups {
class Espera;
}

namespace platform::printer::DireccionServidor {

// The addresses of `servidor` (as the library names it) on `puerto`, a copy the caller frees with
// httpAddrFreeList(); null when the name is not known, or when the lookup did not answer within the
// wait (then it goes on in the background, and what it finds is kept).
http_addrlist_t *buscar(const QByteArray &servidor, int puerto, ConexionCups::Espera &espera);

// Wakes the waits for a lookup: one of them was cut.
void despertar();

// How names are looked up, httpAddrGetList()'s way unless a test sets another; null puts it back.
using Resolutor = std::function<http_addrlist_t *(const QByteArray &nombre, const QByteArray &servicio)>;
void establecerResolutor(Resolutor resolutor);

}  // namespace platform::printer::DireccionServidor
