#pragma once

#include <QString>

// Access codes are kept only as a salted, slow digest: "pbkdf2-sha256$<iterations>$<salt>$<hash>",
// salt and hash in base64. Anyone who reads the settings file learns nothing of the code.
namespace platform::ClaveHash {

constexpr int IteracionesPorDefecto = 600000;

// A fresh digest of `clave` with a random 16-byte salt.
QString Derivar(const QString &clave, int iteraciones = IteracionesPorDefecto);
// True when `almacenado` is a digest in the form above.
bool EsHash(const QString &almacenado);
// True when `clave` gives the digest `almacenado`; false for a text not in the form above.
bool Verificar(const QString &clave, const QString &almacenado);

}  // namespace platform::ClaveHash
