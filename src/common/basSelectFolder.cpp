#include "common/basSelectFolder.h"

#include "platform/dialogs/DialogService.h"

namespace basSelectFolder {

QString SeleccionarCarpeta(QWidget *owner, const QString &titulo) {
    // The dialog service owns its dialogs' parenting; the start folder is the root of the tree.
    return platform::Dialogs().browseFolder(titulo, QString());
}

}  // namespace basSelectFolder
