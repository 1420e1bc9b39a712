#pragma once

#include "data/LecturasFijas.h"

#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

namespace consultas {

// A read-only look-up on ConexionPrincipal of values a generation run does not write: answered
// from the run's first read while the run's data::LecturasFijas lives, read every time otherwise.
// It walks its rows as Consulta does; a failing statement reaches the caller.
class ConsultaFija {
public:
    explicit ConsultaFija(const QString &sql);

    bool vacia() const { return m_filas->filas() == 0; }
    bool fin() const { return m_fila >= m_filas->filas(); }
    void siguiente() { ++m_fila; }
    // A column of the current row (error 3265 without such a column, 3021 past the last row).
    QVariant valor(const QString &columna) const { return m_filas->valor(m_fila, columna); }
    QVariant valor(int columna) const { return m_filas->valor(m_fila, columna); }

private:
    std::shared_ptr<const data::FilasLeidas> m_filas;
    int m_fila = 0;
};

// The first column of the first row of such a look-up, or nothing when it returns no row.
std::optional<QVariant> primerValorFijo(const QString &sql);

}  // namespace consultas
