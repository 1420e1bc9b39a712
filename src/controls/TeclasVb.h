#pragma once

class QKeyEvent;

// The key codes and shift mask of the original's key events, which hosts compare against.
namespace controls::TeclasVb {

constexpr int Back = 8, Tab = 9, Enter = 13, Escape = 27, Up = 38, Down = 40, F1 = 112, F5 = 116, F6 = 117;
constexpr int ShiftMask = 1, CtrlMask = 2, AltMask = 4;

// The code of a Qt key press or release; 0 for a key without one.
int CodigoTecla(const QKeyEvent &evento);
int Shift(const QKeyEvent &evento);

}  // namespace controls::TeclasVb
