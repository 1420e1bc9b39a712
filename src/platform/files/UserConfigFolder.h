#pragma once

#include <QString>

namespace platform::UserConfigFolder {

// The per-user folder of the program's own settings (regional values, registry store):
// $XDG_CONFIG_HOME/tramvale, or ~/.config/tramvale when that variable is unset or not absolute.
QString path();

// Tests point every per-user store at a scratch folder; an empty text goes back to the real one.
void setForTests(const QString &folder);

}  // namespace platform::UserConfigFolder
