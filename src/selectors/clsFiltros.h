#pragma once

#include <QList>
#include <QString>
#include <cstdint>

class QWidget;
class VornFiltro;

// Prepares filter rows for the usual searches: sets their table, subject and fixed condition and
// offers the columns the installed database has (from its column catalogue), or the additional
// fields of an owner table. A preset adds to the fields the row has. AlignPoints lines rows up.
class clsFiltros {
public:
    // Tipo "C", "P" or "O"; another kind keeps the row's subject and condition.
    void FiltroClientesProveedores(VornFiltro &Filtro, const QString &Tipo, const QString &SelectedField,
                                   const QString &sLabel);
    void FiltroProductos(VornFiltro &Filtro, const QString &SelectedField);
    // Tipo 0 product groups, any other sub-groups.
    void FiltroRubrosSubRubros(VornFiltro &Filtro, std::int32_t Tipo, const QString &SelectedField);
    // The additional fields of the owner-table tag in the current company.
    void FiltroComodines(VornFiltro &Filtro, const QString &Tabla, const QString &Subject);
    void FiltroMarcas(VornFiltro &Filtro, const QString &SelectedField);

    // The largest align point of the rows, given to every row with its automatic layout off. The
    // first element must be a VornFiltro (error 13 otherwise, nothing changed); other kinds of
    // controls are left alone.
    void AlignPoints(const QList<QWidget *> &Filtros);
    void AlignPoints2(const QList<VornFiltro *> &Filtros);
};
