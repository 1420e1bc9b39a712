/*
 * Fills a combo box with the voucher states and translates between the chosen row and its state
 * id, which travels as the item's data. Index 0 is kept for the "no state" row, and both the
 * loading and the lookup fall back to it.
 */
#include "printing/SelectorEstado.h"

#include "common/ConsultasComunes.h"
#include "common/basFuncionesCompartidas.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"

SelectorEstado::SelectorEstado(QWidget *parent) : QComboBox(parent) {
    addItem(QStringLiteral("{Seleccionar}"), 0);
}

// Reloading loses the current choice; a caller that wants to keep it has to read idEstado() first
// and pass it to setIdEstado() afterwards.
void SelectorEstado::Cargar() {
    clear();
    addItem(QStringLiteral("{Seleccionar}"), 0);
    try {
        consultas::Consulta c(
            QStringLiteral("SELECT IdEstado, Nombre FROM EstadoDeComprobantes ORDER BY IdEstado"));
        for (auto &rs = c.rs(); !c.vacia() && !rs.EOF_(); rs.moveNext())
            addItem(basFuncionesCompartidas::NullDefault(rs.value(QStringLiteral("Nombre")), QString()),
                    platform::CLng(rs.value(QStringLiteral("IdEstado"))));
    } catch (const platform::VbError &e) {
        platform::ErrorState::set(e);
    }
    setCurrentIndex(0);
}

std::int32_t SelectorEstado::idEstado() const {
    return currentIndex() < 0 ? 0 : currentData().toInt();
}

void SelectorEstado::setIdEstado(std::int32_t id) {
    const int indice = findData(id);
    setCurrentIndex(indice < 0 ? 0 : indice);
}
