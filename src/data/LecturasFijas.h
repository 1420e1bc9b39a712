#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace platform::db {
class Connection;
class Recordset;
}  // namespace platform::db

namespace data {

// The rows of one read as the recordset gave them, kept apart from it.
class FilasLeidas {
public:
    // Every row of an open recordset, from its first; the cursor is left at its end.
    explicit FilasLeidas(platform::db::Recordset &rs);

    int filas() const { return m_filas; }
    int columnas() const { return int(m_nombres.size()); }
    // Errors 3265 for a column the read has not and 3021 outside the rows, as the recordset gives them.
    QVariant valor(int fila, int columna) const;
    QVariant valor(int fila, const QString &columna) const;

private:
    QStringList m_nombres;
    QHash<QString, int> m_porNombre;  // exact and lower-case spellings, the first of equals wins
    std::vector<QVariant> m_valores;  // row by row
    int m_filas = 0;
};

// While an object of this lives on a thread (a generation run installs one for the groups it
// writes), LecturasFijas::leer answers a statement from its first read on that connection: the
// values a run reads for every voucher (price lists, customers and sellers, rates, tax parameters)
// do not change while it writes, and many vouchers would read them thousands of times. Without an
// object every call reads. A read that fails is not kept. An inner object leaves the rows to the
// outer one. Only statements of tables the run does not write go through here.
class LecturasFijas {
public:
    LecturasFijas();
    ~LecturasFijas();
    LecturasFijas(const LecturasFijas &) = delete;
    LecturasFijas &operator=(const LecturasFijas &) = delete;

    static std::shared_ptr<const FilasLeidas> leer(platform::db::Connection &conexion, const QString &sql);
    // Forgets every read kept (a table they come from was written, or a unit was undone).
    static void olvidar();
    static bool activa();
    // A number that stays the same while the reads kept stay, different for another run or after
    // olvidar; 0 outside a run. What a module keeps alongside is kept for that number alone.
    static std::uint64_t vigencia();

private:
    // A read as kept: its connection and its statement's text.
    struct Clave {
        const platform::db::Connection *conexion;
        QString sql;
        bool operator==(const Clave &otra) const { return conexion == otra.conexion && sql == otra.sql; }
    };
    friend size_t qHash(const Clave &clave, size_t seed) noexcept;
    QHash<Clave, std::shared_ptr<const FilasLeidas>> m_leidas;
    bool m_activa = false;
    std::uint64_t m_vigencia = 0;
};

}  // namespace data
