#include "data/CamposFijos.h"

#include "platform/db/Field.h"
#include "platform/db/Recordset.h"

#include <cstring>

namespace data {

namespace {

bool mismosCaracteres(const QString &a, const QString &b) {
    return a.size() == b.size() &&
           std::memcmp(a.constData(), b.constData(), size_t(a.size()) * sizeof(QChar)) == 0;
}

// The same text held by both: only a text with a block of its own (a capacity) is kept alive by
// a copy; a literal's or a borrowed one's is not.
bool mismoTexto(const QString &a, const QString &b) {
    return a.constData() == b.constData() && a.size() == b.size() && a.capacity() != 0;
}

}  // namespace

CamposFijos::CamposFijos(std::span<const QString> nombres) : m_nombres(nombres), m_lugares(nombres.size()) {}

platform::db::Field &CamposFijos::campo(std::size_t i) {
    Lugar &lugar = m_lugares[i];
    const QString &nombre = m_nombres[i];
    if (mismosCaracteres(nombre, lugar.pedido)) {
        if (platform::db::Field *campo = m_rs->fieldAt(lugar.indice)) {
            const QString &suyo = campo->name();
            if (mismoTexto(suyo, lugar.nombre)) return *campo;
            if (suyo.compare(nombre, Qt::CaseInsensitive) == 0) {
                lugar.nombre = suyo;
                return *campo;
            }
        }
    }
    platform::db::Field &campo = m_rs->field(nombre);
    lugar = {QString(nombre.constData(), nombre.size()), campo.index(), campo.name()};
    return campo;
}

}  // namespace data
