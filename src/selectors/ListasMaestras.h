#pragma once

#include <QString>
#include <cstdint>

class QComboBox;

// The drop-down lists of the selection controls: each item a row's text with its id as the item
// value, and the synthetic first and empty items with the value -1.
namespace ListasMaestras {

struct Relleno {
    QString tabla;
    QString campoTexto;
    QString campoId;
    QString condicion;  // an SQL condition built by the caller, values quoted; empty for none
    QString primerItem;
    QString textoVacio;
    QString campoOrden;
};

// Fills the list from the table of the whole family (no company condition): the first item, then
// one item per row in order, position 0 selected; only the empty item when no row comes back or
// the statement fails (the failure stays recorded).
void Llenar(QComboBox *lista, const Relleno &relleno);

// The item value of the selection; error 381 when nothing is selected.
std::int32_t ValorSeleccionado(const QComboBox *lista);

// The first position whose item value is `valor`, or -1.
int PosicionDe(const QComboBox *lista, std::int32_t valor);

// Enter in the list moves the focus on to the next control, as Tab does.
void EnterPasaAlSiguiente(QComboBox *lista);

}  // namespace ListasMaestras
