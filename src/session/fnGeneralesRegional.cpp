/*
 * Tests the regional settings by formatting and parsing sample values and looking at the resulting
 * text, rather than by reading the settings themselves. The date is tested first and the number
 * only when the date passes, so one call reports at most one problem. Nothing is changed here: the
 * outcome is the returned bool plus an optional message.
 */
#include "session/fnGeneralesRegional.h"

#include "platform/dialogs/DialogService.h"
#include "platform/regional/RegionalFormat.h"
#include "platform/runtime/Clock.h"
#include "session/MsgBoxTraducido.h"

namespace fnGenerales {

namespace {

const QString kComoCorregir = QStringLiteral(
    "Dirigirse al botón 'Inicio', 'Configuración', 'Panel de Control', 'Configuración regional'. "
    "En la solapa 'Configuración regional' elegir 'Español (Argentina)'; en la solapa ");

const QString kFechaIncorrecta = QStringLiteral(
    "El formato de la fecha configurado en Windows es diferente a la que requiere esta aplicación para "
    "funcionar correctamente. ");
const QString kFechaSolucion = QStringLiteral(
    "'Fecha' en el campo 'Formato de fecha corta' elegir el valor dd/MM/yyyy o el valor dd/MM/yyyy. Y luego "
    "volver a ejecutar este software.");
const QString kNumeroIncorrecto = QStringLiteral(
    "El formato de los números configurado en Windows es diferente a la que requiere esta aplicación para "
    "funcionar correctamente. ");
const QString kNumeroSolucion = QStringLiteral(
    "'Números' en el campo 'Signo decimal' colocar una coma (,) y en el campo 'Separador de miles' colocar "
    "un "
    "punto (.) y luego volver a ejecutar este software.");

bool fechaCorrecta() {
    const QDate hoy = platform::Clock::today();
    const QString texto = platform::RegionalFormat::shortDate(hoy);
    // Ten characters with a slash fit dd/MM/yyyy; a short form such as 05/03/24 has eight and
    // fails here.
    if (texto.size() != 10 || !texto.contains('/')) return false;
    // Today in the program's fixed form, read back and shown again by the regional rules.
    const QDate leida =
        QDate::fromString(hoy.toString(QStringLiteral("dd/MM/yyyy")), QStringLiteral("dd/MM/yyyy"));
    const QString deNuevo = platform::RegionalFormat::shortDate(leida);
    // The size is tested first so that positions 0 and 1 can be read.
    return deNuevo.size() >= 2 && deNuevo[0].isDigit() && deNuevo[1].isDigit();
}

bool numeroCorrecto() {
    // The sample must parse and come back as "1.521,28", which needs both the decimal comma and
    // the grouping point. A failed parse counts as wrong too, and the && below keeps *valor from
    // being read then.
    const auto valor = platform::RegionalFormat::parseHundredths(QStringLiteral("1521,28"));
    return valor && platform::RegionalFormat::formatGroupedTwoDecimals(*valor) == QLatin1String("1.521,28");
}

}  // namespace

bool VerificarConfiguracionRegional(bool mostrarMensaje) {
    const bool fecha = fechaCorrecta();
    if (fecha && numeroCorrecto()) return true;
    if (mostrarMensaje) {
        // When fecha is true here, the number test is the one that failed.
        const QString texto = fecha ? kNumeroIncorrecto + kComoCorregir + kNumeroSolucion
                                    : kFechaIncorrecta + kComoCorregir + kFechaSolucion;
        mMainTramvale::MsgBoxTraducido(texto, platform::MsgStyle::Exclamation);
    }
    return false;
}

}  // namespace fnGenerales
