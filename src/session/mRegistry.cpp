#include "session/mRegistry.h"

#include "platform/registry/RegistryStore.h"
#include "platform/runtime/TextCodec.h"

#include <QtEndian>

namespace mRegistry {

namespace {

namespace Store = platform::RegistryStore;

// The short form includes its backslash, so "HKCU\Software" matches while a key named "HKCUx" does
// not.
struct Raiz {
    std::uint32_t handle;
    const char *nombre;
    const char *abreviatura;
};

constexpr Raiz kRaices[] = {
    {HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT", "HKCR\\"},
    {HKEY_CURRENT_USER, "HKEY_CURRENT_USER", "HKCU\\"},
    {HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE", "HKLM\\"},
    {HKEY_USERS, "HKEY_USERS", "HKU\\"},
    {HKEY_PERFORMANCE_DATA, "HKEY_PERFORMANCE_DATA", "HKPD\\"},
    {HKEY_CURRENT_CONFIG, "HKEY_CURRENT_CONFIG", "HKCC\\"},
    {HKEY_DYN_DATA, "HKEY_DYN_DATA", "HKDD\\"},
};

const Raiz *raizPorHandle(std::uint32_t handle) {
    for (const Raiz &r : kRaices)
        if (r.handle == handle) return &r;
    return nullptr;
}

// The key as the store names it: the root's name, then the path.
QString claveCompleta(std::uint32_t raiz, const QString &ruta) {
    // The lookup is not tested for null, so raiz must be a handle of the table: ClaveRaiz returns
    // no other, and BorrarClaveRegistro checks its own before calling.
    const QString nombre = QLatin1String(raizPorHandle(raiz)->nombre);
    return ruta.isEmpty() ? nombre : nombre + '\\' + ruta;
}

// Drops one final NUL, the terminator EscribirValorRegistro adds to texts; data stored without one
// is kept whole.
QString sinNulFinal(const QByteArray &datos) {
    return platform::TextCodec::fromWindows1252(datos.endsWith('\0') ? datos.chopped(1) : datos);
}

QString bytesComoTexto(const QByteArray &datos) {
    QString texto;
    // quint8 keeps bytes from 0x80 up from turning negative where char is signed, so 0xFF gives
    // "FF ".
    for (const char b : datos)
        texto += QStringLiteral("%1 ").arg(quint8(b), 2, 16, QLatin1Char('0')).toUpper();
    return texto;
}

QVariant valorLeido(const Store::Value &valor, bool comoTexto) {
    switch (valor.type) {
        case Tipo::Text:
        case Tipo::ExpandText:
            return sinNulFinal(valor.data);
        case Tipo::MultiText:
            // Stored "a\0b\0\0" loses one NUL here; TextoMultiString then cuts at the last one
            // left and blanks the other, giving "a b".
            return TextoMultiString(sinNulFinal(valor.data), true);
        case Tipo::Dword: {
            // Data shorter than four bytes reads as 0, so nothing past its end is touched.
            const qint32 numero =
                valor.data.size() >= 4 ? qFromLittleEndian<qint32>(valor.data.constData()) : 0;
            if (!comoTexto) return numero;
            // The hexadecimal part goes through quint32, so -1 reads "0xFFFFFFFF (-1)".
            return QStringLiteral("0x") +
                   QString::number(quint32(numero), 16).rightJustified(8, '0').toUpper() +
                   QStringLiteral(" (") + QString::number(numero) + ')';
        }
        default:
            // The added zero byte pairs with EscribirValorRegistro, which drops the last byte of
            // binary data: bytes read here can be written back unchanged.
            return comoTexto ? QVariant(bytesComoTexto(valor.data)) : QVariant(valor.data + '\0');
    }
}

// Works depth first, so the keys below are handled before their parent. The code returned is that
// of deleting clave itself, or of listing its subkeys when that fails.
long borrarArbol(const QString &clave) {
    QStringList debajo;
    if (const long codigo = Store::subKeys(clave, debajo); codigo != Store::Result::Success) return codigo;
    for (auto it = debajo.crbegin(); it != debajo.crend(); ++it) borrarArbol(clave + '\\' + *it);
    return Store::deleteKey(clave);
}

}  // namespace

std::uint32_t ClaveRaiz(QString &ruta, std::uint32_t raizPorDefecto) {
    if (ruta.contains(QLatin1String("HKEY_"))) {
        const int barra = int(ruta.indexOf('\\'));
        // Without a backslash the whole text is the root name: "HKEY_USERS" leaves an empty path.
        const QString nombre = barra < 0 ? ruta : ruta.left(barra);
        ruta = barra < 0 ? QString() : ruta.mid(barra + 1);
        for (const Raiz &r : kRaices)
            if (nombre == QLatin1String(r.nombre)) return r.handle;
        // An unlisted name gives this root rather than raizPorDefecto, and ruta has already lost
        // its first part.
        return HKEY_CLASSES_ROOT;
    }
    for (const Raiz &r : kRaices)
        if (ruta.startsWith(QLatin1String(r.abreviatura))) {
            ruta.remove(0, int(qstrlen(r.abreviatura)));
            return r.handle;
        }
    // The default is checked against the table too, since claveCompleta relies on a known handle.
    return raizPorHandle(raizPorDefecto) ? raizPorDefecto : HKEY_CLASSES_ROOT;
}

QVariant LeerValorRegistro(const QString &ruta, const QString &nombre, std::uint32_t raizPorDefecto,
                           bool comoTexto) {
    QString camino = ruta;
    const std::uint32_t raiz = ClaveRaiz(camino, raizPorDefecto);
    Store::Value valor;
    if (Store::queryValue(claveCompleta(raiz, camino), nombre, valor) != Store::Result::Success)
        return comoTexto ? QVariant(QString()) : QVariant(QByteArray(1, '\0'));
    return valorLeido(valor, comoTexto);
}

long EscribirValorRegistro(const QString &ruta, const QString &nombre, const QVariant &valor,
                           std::uint32_t raizPorDefecto, int tipo, bool crearClave) {
    QString camino = ruta;
    // claveCompleta takes camino by reference, so it sees the path already shortened by ClaveRaiz,
    // whichever argument is evaluated first.
    const QString clave = claveCompleta(ClaveRaiz(camino, raizPorDefecto), camino);
    if (!Store::keyExists(clave)) {
        if (!crearClave) return Store::Result::NotFound;
        if (const long codigo = Store::createKey(clave); codigo != Store::Result::Success) return codigo;
    }
    QByteArray datos;
    switch (tipo) {
        case Tipo::Text:
            datos = platform::TextCodec::toWindows1252(valor.toString()) + '\0';
            break;
        case Tipo::Binary:
            // The last byte is not stored, so 01 02 00 is written as 01 02; an empty array has
            // nothing to drop.
            datos = valor.toByteArray().chopped(valor.toByteArray().isEmpty() ? 0 : 1);
            break;
        case Tipo::Dword: {
            datos.resize(4);
            // Going through toLongLong accepts unsigned input as well: 4294967295 is stored as FF
            // FF FF FF, the same bytes as -1.
            qToLittleEndian<qint32>(qint32(valor.toLongLong()), datos.data());
            break;
        }
        default:
            return Store::Result::InvalidParameter;  // nothing to write: not a success
    }
    // A write that fails is reported, not hidden behind the key's closing.
    return Store::setValue(clave, nombre, {std::uint32_t(tipo), datos});
}

long BorrarValorRegistro(const QString &ruta, const QString &nombre, std::uint32_t raizPorDefecto) {
    QString camino = ruta;
    const std::uint32_t raiz = ClaveRaiz(camino, raizPorDefecto);
    if (nombre.isEmpty()) return BorrarClaveRegistro(raiz, camino);
    return Store::deleteValue(claveCompleta(raiz, camino), nombre);
}

long BorrarClaveRegistro(std::uint32_t raiz, const QString &ruta) {
    if (!raizPorHandle(raiz)) return Store::Result::InvalidParameter;
    // An empty path names the root itself: never wipe a whole root.
    if (ruta.isEmpty()) return Store::Result::AccessDenied;
    return borrarArbol(claveCompleta(raiz, ruta));
}

QString TextoMultiString(const QString &texto, bool flag) {
    if (!flag) {
        const int nul = int(texto.indexOf(QChar(0)));
        return nul < 0 ? texto : texto.left(nul);
    }
    // A text with no NUL is kept whole.
    const int ultimo = int(texto.lastIndexOf(QChar(0)));
    QString cortado = ultimo < 0 ? texto : texto.left(ultimo);
    return cortado.replace(QChar(0), QLatin1Char(' '));
}

}  // namespace mRegistry
