#pragma once

#include "platform/registry/RegistryStore.h"

#include <QString>
#include <QVariant>
#include <cstdint>

// Reads, writes and deletes registry values and keys. A key is one path whose first part may name
// its root ("HKEY_LOCAL_MACHINE\Software\Vorn" or "HKLM\Software\Vorn").
namespace mRegistry {

// The root keys by their handles.
enum : std::uint32_t {
    HKEY_CLASSES_ROOT = 0x80000000,
    HKEY_CURRENT_USER,
    HKEY_LOCAL_MACHINE,
    HKEY_USERS,
    HKEY_PERFORMANCE_DATA,
    HKEY_CURRENT_CONFIG,
    HKEY_DYN_DATA,
};

// Value types handled: those of the store.
namespace Tipo = platform::RegistryStore::Type;

// The root the path names, which the path loses; the default when it names none.
std::uint32_t ClaveRaiz(QString &ruta, std::uint32_t raizPorDefecto);

// Texts as QString, numbers as qint32, anything else as bytes followed by one zero byte; asked as
// text, numbers read "0x0000000A (10)" and bytes "0A 1F ". A missing key or value gives an empty
// text, or a byte array holding a single 0.
QVariant LeerValorRegistro(const QString &ruta, const QString &nombre, std::uint32_t raizPorDefecto,
                           bool comoTexto);

// tipo is Tipo::Text (1), Tipo::Binary (3, bytes, all but the last) or Tipo::Dword (4, a 32-bit number).
long EscribirValorRegistro(const QString &ruta, const QString &nombre, const QVariant &valor,
                           std::uint32_t raizPorDefecto, int tipo, bool crearClave);

// With an empty value name the key is deleted with its whole tree.
long BorrarValorRegistro(const QString &ruta, const QString &nombre, std::uint32_t raizPorDefecto);

// Deletes the key below a root key, with every key below it.
long BorrarClaveRegistro(std::uint32_t raiz, const QString &ruta);

// With the flag: cut at the last NUL and every other NUL made a blank; without it: cut at the first NUL.
QString TextoMultiString(const QString &texto, bool flag);

}  // namespace mRegistry
