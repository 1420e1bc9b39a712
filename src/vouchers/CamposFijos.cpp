#include "vouchers/CamposFijos.h"

#include "platform/db/Field.h"
#include "platform/db/Recordset.h"

namespace vouchers {

CamposFijos::CamposFijos(std::span<const QString> nombres) : m_nombres(nombres), m_lugares(nombres.size()) {}

platform::db::Field &CamposFijos::campo(std::size_t i) {
    Lugar &lugar = m_lugares[i];
    if (platform::db::Field *campo = m_rs->fieldAt(lugar.indice)) {
        const QString &suyo = campo->name();
        // Only a text with a block of its own is kept alive by the copy; another is compared.
        if (suyo.constData() == lugar.nombre.constData() && suyo.size() == lugar.nombre.size() &&
            suyo.capacity() != 0)
            return *campo;
        if (suyo.compare(m_nombres[i], Qt::CaseInsensitive) == 0) {
            lugar.nombre = suyo;
            return *campo;
        }
    }
    platform::db::Field &campo = m_rs->field(m_nombres[i]);
    lugar = {campo.index(), campo.name()};
    return campo;
}

}  // namespace vouchers
