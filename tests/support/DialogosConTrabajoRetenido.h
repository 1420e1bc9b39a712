#pragma once

#include <QStringList>

// No dialog may be asked for while this thread holds a transaction or a named lock: the program
// keeps it for the end of the work, but a person reading it would have stalled every other
// terminal. Every test program fails the test in which one was (installed by the tests' main).
namespace testsupport {

void VigilarDialogosConTrabajoRetenido();

// A test that calls one step directly, inside a unit of work it holds itself (as the step's caller
// does), expects the step's dialogs inside that unit: while this lives they are the test's to
// check, not a fault. The reason says which caller's unit the test stands for.
class DialogosEnLaUnidadDelLlamador {
public:
    explicit DialogosEnLaUnidadDelLlamador(const char *motivo);
    ~DialogosEnLaUnidadDelLlamador();
    DialogosEnLaUnidadDelLlamador(const DialogosEnLaUnidadDelLlamador &) = delete;
    DialogosEnLaUnidadDelLlamador &operator=(const DialogosEnLaUnidadDelLlamador &) = delete;

    // The texts asked for while work was held, so far in its life.
    QStringList pedidos();

private:
    QStringList m_pedidos;
};

}  // namespace testsupport
