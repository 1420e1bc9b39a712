#pragma once

#include "platform/runtime/Currency.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace platform::db {
class Connection;
class Recordset;
}  // namespace platform::db

// What the review window does to the run's work table Tramelo before any voucher is written: the
// grid's rows, deleting a row, editing its quantity, marking rows, filtering them and pricing the
// marked ones with a price list. Every change goes straight into Tramelo on the run's connection;
// price look-ups run on ConexionPrincipal. Rows are addressed by their place in the grid, from 0.
class RevisionArticulos {
public:
    RevisionArticulos(platform::db::Connection &trabajo, bool analisis);
    ~RevisionArticulos();
    RevisionArticulos(const RevisionArticulos &) = delete;
    RevisionArticulos &operator=(const RevisionArticulos &) = delete;

    bool Analisis() const { return m_analisis; }

    // The load step: the review's columns added, in analysis mode the rubro rebuild, then the
    // grid with every row. A failing statement is passed over.
    void Cargar();
    // Reopens the grid's rows: the mode's columns, the condition, and the order (the mode's own
    // when empty). Failures reach the caller.
    void CargarGrilla(const QString &donde = QString(), const QString &orden = QString());
    platform::db::Recordset &Filas() { return *m_filas; }
    long CantidadRegistros() const;

    // The condition of "Filtrar...": the quantity signs ticked joined by OR, then the rubro and
    // sub-rubro chosen (above 0).
    static QString CondicionFiltro(bool positivos, bool negativos, bool cero, std::int32_t idRubro,
                                   std::int32_t idSubRubro);
    // Clears every mark, then shows the rows that meet the condition.
    void Filtrar(const QString &condicion);
    // "T" marks every row of Tramelo, anything else clears every mark; the grid shows all rows.
    void MarcarTodos(const QString &modo);

    // False, doing nothing, when the grid has no such row.
    bool EliminarFila(int fila);
    bool CambiarCantidad(int fila, platform::Currency cantidad);
    bool AlternarMarca(int fila);
    // The quantity of a row as the edit box takes it; empty when there is no such row.
    QString CantidadDeFila(int fila);

    // Prices the marked rows with the list (with VAT added for a list without it, rounded to the
    // price decimals) and writes their amounts, all rows or none; `avance` hears each row's place
    // and the count. Returns the sum of the amounts and reloads the grid. Failures reach the
    // caller with Tramelo as it was.
    using Avance = std::function<void(long posicion, long total)>;
    platform::Currency CalcularPrecios(std::int32_t idLista, const Avance &avance);
    // Acceptance in analysis mode: the pricing, then every row not marked deleted and the list
    // written into the rows left, in one transaction. Failures reach the caller with Tramelo as
    // it was.
    platform::Currency AceptarAnalisis(std::int32_t idLista, const Avance &avance);

    // The product's price in the list (0 without one); no currency conversion.
    static platform::Currency PrecioEnLista(std::int32_t IdProducto, std::int32_t IdLista);
    // True only when the list exists and its prices include VAT.
    static bool ListaIvaIncluido(std::int32_t IdLista);

private:
    bool IrAFila(int fila);
    platform::Currency Cotizar(std::int32_t idLista, const Avance &avance);

    platform::db::Connection &m_trabajo;
    bool m_analisis;
    std::unique_ptr<platform::db::Recordset> m_filas;
};
