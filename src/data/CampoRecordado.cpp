#include "data/CampoRecordado.h"

#include "platform/db/Field.h"
#include "platform/db/Recordset.h"

#include <unordered_map>

namespace data {

platform::db::Field &CampoRecordado(platform::db::Recordset &rs, const QString &nombre) {
    // Keyed by where the name's text lives: the writer names its columns with literals.
    thread_local std::unordered_map<const QChar *, int> lugares;
    const auto lugar = lugares.find(nombre.constData());
    if (lugar != lugares.end() && lugar->second < rs.fieldCount()) {
        platform::db::Field &campo = rs.field(lugar->second);
        if (campo.name() == nombre || campo.name().compare(nombre, Qt::CaseInsensitive) == 0) return campo;
    }
    platform::db::Field &campo = rs.field(nombre);
    // A name built at run time would add a place on every call: the places stay few.
    if (lugares.size() >= 1024) lugares.clear();
    lugares[nombre.constData()] = campo.index();
    return campo;
}

}  // namespace data
