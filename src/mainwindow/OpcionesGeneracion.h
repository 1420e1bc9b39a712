#pragma once

#include "generation/ValoresVentanaPrincipal.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;

// OpcionesGeneracion: the main window's options in VornLocal.ini [Opciones], one key per control,
// and the forms in which they are stored and applied back to the controls. A key is found without
// regard to case and an empty value reads as the default, so the loading never stops on a value.
namespace OpcionesGeneracion {

// Flag: "S" checked, "N" otherwise (a greyed box too); on reading exactly "S" checks the box.
QString Bandera(bool marcado);
bool LeerBandera(const QString &valor);
// Digit of a check box: its value, 0 unchecked, 1 checked, 2 greyed.
QString Digito(const QCheckBox *caja);
// The numeric reading of a stored digit when it is a value a check box takes.
std::optional<int> LeerDigito(const QString &valor);
// Id and position of a list's selection: item data, and index; "-1" for no selection.
QString Id(const QComboBox *lista);
QString Posicion(const QComboBox *lista);
// A whole number ("-1" included); none for a text that is not one.
std::optional<int> Entero(const QString &valor);

// By id: the items are selected one after the other from the first, `alElegir` running after each
// selection, until one carries the stored number; the last stays selected when none does. A text
// that is not a number, or an empty list, changes nothing.
void ElegirPorId(QComboBox *lista, const QString &valor, const std::function<void()> &alElegir);
// By position: a whole number becomes the index, -1 none; anything else, or an index beyond the
// list, leaves the selection as it was.
void ElegirPorPosicion(QComboBox *lista, const QString &valor);
// The cash-register lists take the numeric reading of the text (0 for a text that is no number).
void ElegirPorPosicionNumerica(QComboBox *lista, const QString &valor);
// The item whose text is the stored text; false (nothing changed) for an empty text or one the
// list does not hold.
bool ElegirPorTexto(QComboBox *lista, const QString &valor);

// "PC_Time_CAE" in seconds as the text 00:MM:SS the CAE wait compares the elapsed time with.
QString TextoEsperaCAE(const QString &segundos);

// The export defaults and the CAE wait; a value that does not convert keeps the one held before
// (0 before the first load).
void LeerValoresRetenidos(ValoresRetenidos &valores);

}  // namespace OpcionesGeneracion
