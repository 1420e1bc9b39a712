#include "platform/report/ArchivoZip.h"

#include <zlib.h>
#include <QtEndian>

namespace platform::report {

namespace {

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

void cabecera(QByteArray &b, const QByteArray &nombre, const QByteArray &contenido, quint32 crc) {
    u16(b, 10);      // version needed
    u16(b, 0x0800);  // names in UTF-8
    u16(b, 0);       // stored
    u16(b, kHora);
    u16(b, kFecha);
    u32(b, crc);
    u32(b, quint32(contenido.size()));
    u32(b, quint32(contenido.size()));
    u16(b, quint32(nombre.size()));
    u16(b, 0);
}

}  // namespace

void ArchivoZip::agregar(const QString &nombre, const QByteArray &contenido) {
    Entrada e{nombre.toUtf8(), contenido, 0};
    e.crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(contenido.constData()), uInt(contenido.size())));
    m_entradas.push_back(std::move(e));
}

QByteArray ArchivoZip::bytes() const {
    QByteArray archivo, central;
    for (const Entrada &e : m_entradas) {
        const quint32 posicion = quint32(archivo.size());
        u32(archivo, 0x04034b50);
        cabecera(archivo, e.nombre, e.contenido, e.crc);
        archivo += e.nombre;
        archivo += e.contenido;

        u32(central, 0x02014b50);
        u16(central, 20);  // made by
        cabecera(central, e.nombre, e.contenido, e.crc);
        u16(central, 0);  // comment
        u16(central, 0);  // disk
        u16(central, 0);  // internal attributes
        u32(central, 0);  // external attributes
        u32(central, posicion);
        central += e.nombre;
    }
    const quint32 inicioCentral = quint32(archivo.size());
    archivo += central;
    u32(archivo, 0x06054b50);
    u16(archivo, 0);
    u16(archivo, 0);
    u16(archivo, quint32(m_entradas.size()));
    u16(archivo, quint32(m_entradas.size()));
    u32(archivo, quint32(central.size()));
    u32(archivo, inicioCentral);
    u16(archivo, 0);
    return archivo;
}

}  // namespace platform::report
