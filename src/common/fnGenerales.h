#pragma once

#include <QString>

class QWidget;

namespace fnGenerales {

// The text when it is not empty (blanks count as content), else the default.
QString EmptyDefault(const QString &texto, const QString &porDefecto);

// Sends one Tab key stroke to the widget that has the focus, so the focus moves on as if the user
// pressed Tab. Key handlers call it on Enter. The calling control plays no part.
void EnviarTab(QWidget *control = nullptr);

}  // namespace fnGenerales
