/*
 * Alternates preview and print until printing succeeds or the preview answers false.
 */
#include "platform/dialogs/DialogService.h"

namespace platform {

bool previewThenPrint(const std::function<bool()> &showPreview, const std::function<bool()> &print) {
    while (showPreview())
        if (print()) return true;
    return false;
}

}  // namespace platform
