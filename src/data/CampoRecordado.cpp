#include "data/CampoRecordado.h"

#include "platform/db/Field.h"
#include "platform/db/Recordset.h"

#include <cstring>
#include <unordered_map>

namespace data {

namespace {

struct Lugar {
    QString nombre;  // a copy of the name asked, to tell a name whose text now lives there
    int indice = -1;
    // The field's name as it stood at that place. The copy keeps its text alive, so a field whose
    // name is that very text (the engines hand every read of a shape the names they keep) is the
    // same field, told without comparing a character.
    QString campo;
};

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

platform::db::Field &CampoRecordado(platform::db::Recordset &rs, const QString &nombre) {
    // Keyed by where the name's text lives: the writer names its columns with literals.
    thread_local std::unordered_map<const QChar *, Lugar> lugares;
    const auto lugar = lugares.find(nombre.constData());
    if (lugar != lugares.end() && mismosCaracteres(nombre, lugar->second.nombre)) {
        if (platform::db::Field *campo = rs.fieldAt(lugar->second.indice)) {
            const QString &suyo = campo->name();
            if (mismoTexto(suyo, lugar->second.campo)) return *campo;
            if (suyo == nombre || suyo.compare(nombre, Qt::CaseInsensitive) == 0) {
                lugar->second.campo = suyo;
                return *campo;
            }
        }
    }
    platform::db::Field &campo = rs.field(nombre);
    // A name built at run time would add a place on every call: the places stay few.
    if (lugares.size() >= 1024) lugares.clear();
    // A copy of its own: the name's text may be another's later.
    lugares[nombre.constData()] = {QString(nombre.constData(), nombre.size()), campo.index(), campo.name()};
    return campo;
}

}  // namespace data
