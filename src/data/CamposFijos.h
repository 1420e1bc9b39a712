#pragma once

#include <QString>
#include <span>
#include <vector>

namespace platform::db {
class Field;
class Recordset;
}  // namespace platform::db

namespace data {

// The fields of a fixed list of names, on a recordset opened again and again with the same columns
// (the voucher writer opens the same shape for every voucher, and a place is one step where a name
// is a look-up): each found by its name once, and then at the place it was while the field there
// still has that name. A name rewritten in the list since is looked up again.
class CamposFijos {
public:
    // The list must outlive this object.
    explicit CamposFijos(std::span<const QString> nombres);

    // The fields asked from now on are this recordset's.
    void sobre(platform::db::Recordset &rs) { m_rs = &rs; }
    // The field of the i-th name (in any case); VbError 3265 when there is none.
    platform::db::Field &campo(std::size_t i);

private:
    struct Lugar {
        // A copy of its own of the name as it was asked: the list's text may change in place.
        QString pedido;
        int indice = -1;
        // The field's name as it stood there. The copy keeps its text alive, so a field whose name
        // is that very text (the engines hand every read of a shape the names they keep) is the
        // same field, told without comparing a character.
        QString nombre;
    };

    std::span<const QString> m_nombres;
    std::vector<Lugar> m_lugares;
    platform::db::Recordset *m_rs = nullptr;
};

}  // namespace data
