#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The printer and copies with which the generated vouchers of each letter are printed, and the
// seconds the run waits for the authorisation codes: per machine, in VornLocal.ini [Opciones].
namespace ParametrosImpresoras {

inline const QString VistaPrevia = QStringLiteral("Vista Previa");
// What the list shows after a letter's printer that the print server answered it does not have.
inline const QString MarcaNoEnServidor = QStringLiteral(" (no está en el servidor)");
inline const QString ClaveTiempoCAE = QStringLiteral("PC_Time_CAE");
inline const QString TiempoCAEPorDefecto = QStringLiteral("30");
inline const QString CantidadPorDefecto = QStringLiteral("1");
// "PC_Impresora_" and "PC_Impresora_Cantidad" followed by the letter.
QString ClaveImpresora(const QString &letra);
QString ClaveCantidad(const QString &letra);

// One row of the dialog's list; every value as typed.
struct Fila {
    QString Letra;
    QString Impresora;
    QString Cantidad;
    bool operator==(const Fila &) const = default;
};
using Filas = std::vector<Fila>;

// The printer choices. When the print server did not answer, `sinRespuesta` says why (told once,
// as the dialog opens): its queues are those it listed last, and no letter's printer can be told
// missing.
struct Impresoras {
    QStringList nombres;
    QString sinRespuesta;
    bool hayConocidas = false;  // some queue of the server is among the names
};

// "Vista Previa", the installed printers in the system's order, then the fiscal printer models
// (a Null name gives an empty entry). A part that cannot be listed is passed over.
Impresoras CargarImpresoras();
// With the server silent, the printers stored for the letters join the choices they are missing
// from, so a letter keeps its printer when its row is chosen and added again.
void ConservarGuardadas(Impresoras &impresoras, const Filas &filas);
// Whether the row's printer is marked missing: the server answered, and not with it.
bool FaltaEnServidor(const Impresoras &impresoras, const Fila &fila);
// One row per letter of the stored vouchers (every company and branch), with the printer and
// copies stored for it ("" and "1" when none); none when the letters cannot be read.
Filas CargarLetras();
QString LeerTiempoCAE();

// The row of the letter (in capitals) takes the printer and copies; a letter not in the list is
// appended at the end.
void AgregarOActualizar(Filas &filas, const QString &letra, const QString &impresora,
                        const QString &cantidad);

// Writes both keys of every row, in order, and then the CAE wait; an empty list writes nothing.
void GuardarParametros(const Filas &filas, const QString &tiempoCAE);

}  // namespace ParametrosImpresoras
