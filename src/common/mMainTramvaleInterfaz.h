#pragma once

#include <QString>
#include <QVariant>
#include <functional>

class QWidget;

namespace mMainTramvale {

// The main window, while it exists, installs the writer of its status-bar panels (counted from 1).
using EscritorBarraEstado = std::function<void(int panel, const QString &texto)>;
void EstablecerBarraEstado(EscritorBarraEstado escritor);
// And the reader of their texts, so that a long operation can put back what it wrote over.
using LectorBarraEstado = std::function<QString(int panel)>;
void EstablecerLectorBarraEstado(LectorBarraEstado lector);

// Writes the text into the panel of the main window's status bar (counted from 1) when that window
// exists. On panel 1 an empty text or "Listo." becomes "SQL" with a data source, else "v" and
// VersionBase (written back). Never raises.
void MostrarEnBarraEstado(int panel, QString &texto);
void MostrarEnBarraEstado(int panel, const QString &texto);
// The text of the panel; empty while the main window does not exist. Never raises.
QString TextoBarraEstado(int panel);

// Yes/No question (style 36, title "Confirmacion"), shown as passed, without translation.
bool Confirmar(const QString &pregunta);

// Progress points and hooks that other windows call and that do nothing.
void ProcedimientoVacio();
void ProcedimientoVacio3(const QVariant &a, const QVariant &b, const QVariant &c);
void ProcedimientoVacioForm(QWidget *ventana);

}  // namespace mMainTramvale
