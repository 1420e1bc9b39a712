#include "common/basSelectFolder.h"

#include "platform/dialogs/DialogService.h"

namespace basSelectFolder {

QString SeleccionarCarpeta(QWidget *owner, const QString &titulo, const QString &inicio) {
    // The dialog service owns its dialogs' parenting.
    return platform::Dialogs().browseFolder(titulo, inicio);
}

}  // namespace basSelectFolder
