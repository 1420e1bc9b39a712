#pragma once

#include "data/LecturasFijas.h"

#include <QString>
#include <QVariant>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace consultas {

// A look-up whose text follows from a few numbers: which statement (the address of a literal of
// the caller, one for each text) and those numbers.
struct ClaveFija {
    const char *consulta = nullptr;
    std::array<std::int64_t, 2> numeros{};
};

// A read-only look-up on ConexionPrincipal of values a generation run does not write: answered
// from the run's first read while the run's data::LecturasFijas lives, read every time otherwise.
// It walks its rows as Consulta does; a failing statement reaches the caller.
class ConsultaFija {
public:
    explicit ConsultaFija(const QString &sql);
    // The same look-up found by its key while the run's reads are kept (data::LecturasFijas::
    // vigencia): `sql()` builds its text, and it is read, only the first time. Outside a run it is
    // read every time.
    template <typename Texto>
    ConsultaFija(const ClaveFija &clave, Texto &&sql) : m_filas(guardadas(clave)) {
        if (!m_filas) m_filas = leer(clave, sql());
    }

    bool vacia() const { return m_filas->filas() == 0; }
    bool fin() const { return m_fila >= m_filas->filas(); }
    void siguiente() { ++m_fila; }
    // A column of the current row (error 3265 without such a column, 3021 past the last row).
    QVariant valor(const QString &columna) const { return m_filas->valor(m_fila, columna); }
    QVariant valor(int columna) const { return m_filas->valor(m_fila, columna); }

private:
    // The rows kept for the key in this run; null when none are, or outside a run.
    static std::shared_ptr<const data::FilasLeidas> guardadas(const ClaveFija &clave);
    static std::shared_ptr<const data::FilasLeidas> leer(const ClaveFija &clave, const QString &sql);

    std::shared_ptr<const data::FilasLeidas> m_filas;
    int m_fila = 0;
};

// The first column of the first row of such a look-up, or nothing when it returns no row.
std::optional<QVariant> primerValorFijo(const QString &sql);
std::optional<QVariant> primerValorFijo(const ConsultaFija &consulta);

}  // namespace consultas
