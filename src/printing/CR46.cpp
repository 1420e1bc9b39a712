/*
 * Names the window that carries a report control and blanks that control's request on demand.
 */
#include "printing/CR46.h"

#include "controls/InstanciaCompartida.h"

CR46 &CR46::Instancia() {
    return controls::InstanciaCompartida<CR46>();
}

CR46::CR46() {
    setObjectName(QStringLiteral("CR46"));
}

void CR46::InitCrystal() {
    cr.SelectionFormula.clear();
    for (int i = 0; i < platform::report::CrystalReport::kIndices; ++i) {
        // An empty string literal, so the formula still has a value.
        cr.Formulas[std::size_t(i)] = QStringLiteral("''");
        cr.DataFiles[std::size_t(i)].clear();
        cr.SortFields[std::size_t(i)].clear();
        cr.SectionFormat[std::size_t(i)].clear();
    }
}
