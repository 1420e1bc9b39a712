#pragma once

class QTranslator;

namespace platform {

// Qt's own texts (the print and file dialogs, the edit menus) in Spanish, whatever the host's
// language, as the desktop the program was made for shows them, with Argentina's words where Spain
// says otherwise ("Archivos de tipo:", not "Ficheros de tipo:"). Call once the application object
// exists; the translator lives as long as it. Null when the translations are not installed.
QTranslator *installSpanishQtTexts();

}  // namespace platform
