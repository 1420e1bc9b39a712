/*
 * Fills drop-down lists from a table, reads or finds their items by integer value, and makes Enter
 * act as Tab. The functions keep no state of their own: what Llenar puts into a list is what
 * ValorSeleccionado and PosicionDe later read from it.
 */
#include "selectors/ListasMaestras.h"

#include "common/basVornCommonTablas.h"
#include "common/fnGeneralesImportes.h"
#include "platform/runtime/ErrorState.h"

#include <QComboBox>
#include <QKeyEvent>

namespace ListasMaestras {

namespace {

constexpr std::int16_t SinEmpresa = -99;
constexpr long IndiceNoValido = 381;

class EnterComoTab : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::KeyPress) {
            const int tecla = static_cast<QKeyEvent *>(event)->key();
            if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
                // Returning true consumes the key press, so the list does not handle Enter as
                // well. The cast holds because the filter is installed only on a QComboBox.
                fnGenerales::EnviarTab(static_cast<QWidget *>(watched));
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void Llenar(QComboBox *lista, const Relleno &relleno) {
    QString primerItem = relleno.primerItem;
    QString textoVacio = relleno.textoVacio;
    basVornCommon::LlenarComboDesdeTabla(lista, relleno.tabla, relleno.campoTexto, relleno.campoId,
                                         relleno.condicion, true, primerItem, textoVacio, relleno.campoOrden,
                                         SinEmpresa);
}

std::int32_t ValorSeleccionado(const QComboBox *lista) {
    // Without this check an empty selection would read as 0, which a caller could take for a real
    // id.
    if (lista->currentIndex() < 0)
        throw platform::VbError(IndiceNoValido, QStringLiteral("Índice de matriz de propiedades no válido."));
    return lista->currentData().toInt();
}

int PosicionDe(const QComboBox *lista, std::int32_t valor) {
    // Item data that is missing or not numeric converts to 0, so a search for 0 can stop at such
    // an item.
    for (int i = 0; i < lista->count(); ++i)
        if (lista->itemData(i).toInt() == valor) return i;
    return -1;
}

void EnterPasaAlSiguiente(QComboBox *lista) {
    // The list is the filter's parent and deletes it with itself.
    lista->installEventFilter(new EnterComoTab(lista));
}

}  // namespace ListasMaestras
