/*
 * Turns an access code into a text that carries all that is needed to check it later, and checks
 * codes against such texts. Derivar writes the text and Leer parses it for EsHash and Verificar,
 * so field order, separator and lengths must change together. Verificar derives again with the
 * stored salt and iteration count, so digests made with different counts remain valid.
 */
#include "platform/crypto/ClaveHash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <QByteArray>
#include <QStringList>

namespace platform::ClaveHash {

namespace {

const QString Prefijo = QStringLiteral("pbkdf2-sha256");
constexpr int LargoSal = 16;
constexpr int LargoHash = 32;
// A damaged file must not make a check run for minutes.
constexpr int IteracionesMinimas = 1000;
constexpr int IteracionesMaximas = 10000000;

struct Partes {
    int iteraciones = 0;
    QByteArray sal;
    QByteArray hash;
};

// On false, partes may be partly written: iteraciones is set before its range is checked.
bool Leer(const QString &texto, Partes &partes) {
    // Base64 never contains '$', so a well-formed text splits into exactly four fields.
    const QStringList campos = texto.trimmed().split(QLatin1Char('$'));
    if (campos.size() != 4 || campos[0] != Prefijo) return false;
    bool ok = false;
    partes.iteraciones = campos[1].toInt(&ok);
    if (!ok || partes.iteraciones < IteracionesMinimas || partes.iteraciones > IteracionesMaximas)
        return false;
    const auto sal =
        QByteArray::fromBase64Encoding(campos[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto hash =
        QByteArray::fromBase64Encoding(campos[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // A longer salt is accepted, but the hash must be exactly 32 bytes (44 base64 characters),
    // because Verificar compares that many.
    if (!sal || !hash || sal.decoded.size() < LargoSal || hash.decoded.size() != LargoHash) return false;
    partes.sal = sal.decoded;
    partes.hash = hash.decoded;
    return true;
}

QByteArray Pbkdf2(const QString &clave, const QByteArray &sal, int iteraciones) {
    const QByteArray bytes = clave.toUtf8();
    QByteArray salida(LargoHash, '\0');
    const int ok = PKCS5_PBKDF2_HMAC(bytes.constData(), static_cast<int>(bytes.size()),
                                     reinterpret_cast<const unsigned char *>(sal.constData()),
                                     static_cast<int>(sal.size()), iteraciones, EVP_sha256(), LargoHash,
                                     reinterpret_cast<unsigned char *>(salida.data()));
    return ok == 1 ? salida : QByteArray();
}

}  // namespace

// iteraciones must lie between IteracionesMinimas and IteracionesMaximas: with 500, a text would
// be returned that Leer refuses. An empty result means failure and must not be stored.
QString Derivar(const QString &clave, int iteraciones) {
    QByteArray sal(LargoSal, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(sal.data()), LargoSal) != 1) return QString();
    const QByteArray hash = Pbkdf2(clave, sal, iteraciones);
    if (hash.isEmpty()) return QString();
    return Prefijo + QLatin1Char('$') + QString::number(iteraciones) + QLatin1Char('$') +
           QString::fromLatin1(sal.toBase64()) + QLatin1Char('$') + QString::fromLatin1(hash.toBase64());
}

bool EsHash(const QString &almacenado) {
    Partes partes;
    return Leer(almacenado, partes);
}

bool Verificar(const QString &clave, const QString &almacenado) {
    Partes partes;
    if (!Leer(almacenado, partes)) return false;
    const QByteArray hash = Pbkdf2(clave, partes.sal, partes.iteraciones);
    // The size test comes first because a failed derivation is empty; CRYPTO_memcmp then takes the
    // same time wherever the bytes differ.
    return hash.size() == LargoHash &&
           CRYPTO_memcmp(hash.constData(), partes.hash.constData(), LargoHash) == 0;
}

}  // namespace platform::ClaveHash
