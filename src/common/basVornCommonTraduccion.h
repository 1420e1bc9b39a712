#pragma once

class QWidget;

namespace basVornCommon {

// Translates a window into the installation's language as it loads.
void TraducirFormulario(QWidget *ventana);

}  // namespace basVornCommon
