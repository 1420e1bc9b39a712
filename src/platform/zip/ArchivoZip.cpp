/*
 * Builds zip archives in memory and reads them back. Each entry is checksummed and, if asked,
 * compressed when it is added; bytes() then writes local headers and data while collecting the
 * central directory, which it appends with the end record. LeerZip goes the other way: it finds
 * the end record from the back, walks the central directory and follows each record to its data.
 * Sizes and offsets are 32-bit fields and the entry count is 16-bit, which bounds what an archive
 * can hold.
 */
#include "platform/zip/ArchivoZip.h"

#include <zlib.h>
#include <QtEndian>
#include <cstring>

namespace platform::zip {

namespace {

constexpr quint32 kLocal = 0x04034b50, kCentral = 0x02014b50, kFin = 0x06054b50;
constexpr quint16 kTalCual = 0, kDeflate = 8;

void u16(QByteArray &b, quint32 v) {
    const quint16 le = qToLittleEndian(quint16(v));
    b.append(reinterpret_cast<const char *>(&le), 2);
}

void u32(QByteArray &b, quint32 v) {
    const quint32 le = qToLittleEndian(v);
    b.append(reinterpret_cast<const char *>(&le), 4);
}

// The date 1 January 2000, 00:00, in the archive's DOS form: a fixed stamp keeps exports of the
// same report identical.
constexpr quint32 kHora = 0, kFecha = ((2000 - 1980) << 9) | (1 << 5) | 1;

// Writes the 26 bytes that local and central headers share, from the version needed to the extra
// field's length. The caller writes the signature before them and the name after them; only the
// name's length goes in here.
void cabecera(QByteArray &b, const QByteArray &nombre, quint32 crc, quint32 comprimido, quint32 tamano,
              bool deflate) {
    u16(b, deflate ? 20 : 10);  // version needed
    u16(b, 0x0800);             // names in UTF-8
    u16(b, deflate ? kDeflate : kTalCual);
    u16(b, kHora);
    u16(b, kFecha);
    u32(b, crc);
    u32(b, comprimido);
    u32(b, tamano);
    u16(b, quint32(nombre.size()));
    u16(b, 0);
}

QByteArray comprimir(const QByteArray &contenido) {
    z_stream z{};
    // Negative window bits give a raw deflate stream, without zlib's own header and checksum, as
    // zip entries require. descomprimir() must use the same setting.
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    // deflateBound() is the worst case for this stream, so one deflate() call with Z_FINISH has
    // room to end it.
    QByteArray salida(qsizetype(deflateBound(&z, uLong(contenido.size()))), Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(contenido.constData()));
    z.avail_in = uInt(contenido.size());
    z.next_out = reinterpret_cast<Bytef *>(salida.data());
    z.avail_out = uInt(salida.size());
    const int rc = deflate(&z, Z_FINISH);
    salida.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    return rc == Z_STREAM_END ? salida : QByteArray();
}

bool descomprimir(const char *datos, quint32 comprimido, quint32 tamano, QByteArray &salida) {
    salida = QByteArray(qsizetype(tamano), Qt::Uninitialized);
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return false;
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(datos));
    z.avail_in = comprimido;
    z.next_out = reinterpret_cast<Bytef *>(salida.data());
    z.avail_out = tamano;
    const int rc = inflate(&z, Z_FINISH);
    // The stream must both end and fill exactly the stated size: a longer one runs out of room
    // before Z_STREAM_END, a shorter one leaves total_out below tamano.
    const bool completo = rc == Z_STREAM_END && z.total_out == tamano;
    inflateEnd(&z);
    return completo;
}

// Does no bounds check: the caller must know that four bytes exist from this position on.
quint32 leer32(const QByteArray &b, qsizetype en) {
    return qFromLittleEndian<quint32>(b.constData() + en);
}

quint16 leer16(const QByteArray &b, qsizetype en) {
    return qFromLittleEndian<quint16>(b.constData() + en);
}

}  // namespace

void ArchivoZip::agregar(const QString &nombre, const QByteArray &contenido, Guardado guardado) {
    Entrada e;
    e.nombre = nombre.toUtf8();
    // The checksum and tamano describe the uncompressed content, whichever form ends up in datos.
    e.crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(contenido.constData()), uInt(contenido.size())));
    e.tamano = quint32(contenido.size());
    e.datos = contenido;
    if (guardado == Guardado::Comprimido) {
        const QByteArray comprimida = comprimir(contenido);
        // A content that does not shrink, or a failed compression, goes in as it is.
        if (!comprimida.isEmpty() && comprimida.size() < contenido.size()) {
            e.datos = comprimida;
            e.comprimida = true;
        }
    }
    m_entradas.push_back(std::move(e));
}

QByteArray ArchivoZip::bytes() const {
    QByteArray archivo, central;
    for (const Entrada &e : m_entradas) {
        // Where this entry's local header starts, repeated in its central record. After a first
        // entry named "a" with 5 stored bytes, the second starts at 30 + 1 + 5 = 36.
        const quint32 posicion = quint32(archivo.size());
        const quint32 comprimido = quint32(e.datos.size());
        u32(archivo, kLocal);
        cabecera(archivo, e.nombre, e.crc, comprimido, e.tamano, e.comprimida);
        archivo += e.nombre;
        archivo += e.datos;

        u32(central, kCentral);
        u16(central, 20);  // made by
        cabecera(central, e.nombre, e.crc, comprimido, e.tamano, e.comprimida);
        u16(central, 0);  // comment
        u16(central, 0);  // disk
        u16(central, 0);  // internal attributes
        u32(central, 0);  // external attributes
        u32(central, posicion);
        central += e.nombre;
    }
    const quint32 inicioCentral = quint32(archivo.size());
    archivo += central;
    u32(archivo, kFin);
    // This disk's number and the one where the directory starts, both 0 for a single-file archive;
    // the entry count then goes in twice, for this disk and for the whole.
    u16(archivo, 0);
    u16(archivo, 0);
    u16(archivo, quint32(m_entradas.size()));
    u16(archivo, quint32(m_entradas.size()));
    u32(archivo, quint32(central.size()));
    u32(archivo, inicioCentral);
    // No archive comment, so the end record is exactly 22 bytes and LeerZip finds it at the first
    // position it tries.
    u16(archivo, 0);
    return archivo;
}

// On false, entradas may still hold the entries read before the one that failed, so use it only
// after true.
bool LeerZip(const QByteArray &archivo, std::vector<EntradaZip> &entradas) {
    entradas.clear();
    // The end record sits in the last 22 bytes, before a comment of up to 64 KB.
    qsizetype fin = -1;
    // An archive under 22 bytes makes p negative from the start, so the loop does not run and the
    // read fails.
    for (qsizetype p = archivo.size() - 22; p >= 0 && p >= archivo.size() - 22 - 0xFFFF; --p)
        if (leer32(archivo, p) == kFin) {
            fin = p;
            break;
        }
    if (fin < 0) return false;
    const quint16 cuantas = leer16(archivo, fin + 10);
    qsizetype p = leer32(archivo, fin + 16);
    for (quint16 i = 0; i < cuantas; ++i) {
        // The 46 fixed bytes of the record must fit before any of its fields is read.
        if (p + 46 > archivo.size() || leer32(archivo, p) != kCentral) return false;
        const quint16 banderas = leer16(archivo, p + 8), metodo = leer16(archivo, p + 10);
        const quint32 comprimido = leer32(archivo, p + 20), tamano = leer32(archivo, p + 24);
        const quint16 largoNombre = leer16(archivo, p + 28);
        const qsizetype siguiente = p + 46 + largoNombre + leer16(archivo, p + 30) + leer16(archivo, p + 32);
        const qsizetype local = leer32(archivo, p + 42);
        // Bit 0 of the flags marks an encrypted entry.
        if ((banderas & 1) || siguiente > archivo.size() || local + 30 > archivo.size() ||
            leer32(archivo, local) != kLocal)
            return false;
        // The name and extra lengths come from the local header because its extra field may differ
        // from the central one. The sizes come from the central record, since a local header may
        // leave them at zero.
        const qsizetype datos = local + 30 + leer16(archivo, local + 26) + leer16(archivo, local + 28);
        if (datos + qsizetype(comprimido) > archivo.size()) return false;
        EntradaZip e{QString::fromUtf8(archivo.constData() + p + 46, largoNombre), {}};
        // A stored entry whose two sizes differ falls to the next branch and is refused there, as
        // its method is not deflate.
        if (metodo == kTalCual && comprimido == tamano)
            e.contenido = archivo.mid(datos, comprimido);
        else if (metodo != kDeflate ||
                 !descomprimir(archivo.constData() + datos, comprimido, tamano, e.contenido))
            return false;
        entradas.push_back(std::move(e));
        p = siguiente;
    }
    return true;
}

}  // namespace platform::zip
