/*
 * Turns field values into text fit to show, or picks a default for them. NullDefault chooses
 * between value and default, converts the choice to text and passes it through the character
 * replacement, so a default is changed by the same rule as a value.
 */
#include "data/basFuncionesCompartidasValores.h"

#include <algorithm>

#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "platform/runtime/NullValue.h"

namespace basFuncionesCompartidas {

QString ReemplazarCaracteresInvalidos(const QString &texto, const QString &reemplazo) {
    // Most texts have none: they are handed back shared, not copied four times.
    const bool alguno = std::any_of(texto.begin(), texto.end(), [](QChar c) {
        return c == u'\'' || c == u'<' || c == u'>' || c == u'|';
    });
    if (!alguno) return texto;
    QString resultado = texto;
    // One pass per character: a replacement holding a later one of the four is itself replaced in
    // that pass.
    for (const QChar c : {QChar('\''), QChar('<'), QChar('>'), QChar('|')}) resultado.replace(c, reemplazo);
    return resultado;
}

QString NullDefault(const QVariant &valor, const QVariant &porDefecto) {
    try {
        const QVariant &fuente = platform::isNullValue(valor) ? porDefecto : valor;
        // A text is its own text: spared a second look at its kind.
        if (fuente.typeId() == QMetaType::QString && !platform::isNullValue(fuente))
            return ReemplazarCaracteresInvalidos(*static_cast<const QString *>(fuente.constData()),
                                                 QStringLiteral("_"));
        // Numbers and dates come here, and so does a default that is itself Null; a VbError from
        // the conversion ends as an empty text.
        return ReemplazarCaracteresInvalidos(platform::CStr(fuente), QStringLiteral("_"));
    } catch (const platform::VbError &) {
        platform::ErrorState::clear();
        return {};
    }
}

QVariant NumericDefault(const QVariant &valor, const QVariant &porDefecto) {
    return platform::IsNumeric(valor) ? valor : porDefecto;
}

}  // namespace basFuncionesCompartidas
