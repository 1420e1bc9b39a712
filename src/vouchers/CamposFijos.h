#pragma once

#include <QString>
#include <span>
#include <vector>

namespace platform::db {
class Field;
class Recordset;
}  // namespace platform::db

namespace vouchers {

// The fields of a fixed list of names (literals that outlive it), on a recordset opened again for
// every voucher with the same columns: each found by its name once, and then at the place it was
// while the field there still has the same name.
class CamposFijos {
public:
    explicit CamposFijos(std::span<const QString> nombres);

    // The fields asked from now on are this recordset's.
    void sobre(platform::db::Recordset &rs) { m_rs = &rs; }
    // The field of the i-th name (in any case); VbError 3265 when there is none.
    platform::db::Field &campo(std::size_t i);

private:
    struct Lugar {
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

}  // namespace vouchers
