#pragma once

#include <QChar>
#include <QString>
#include <optional>

// The value types of the typed input field and the plain rules behind them.
enum InputBoxTipo : int {
    TipoTexto = 0,
    TipoDigitos = 1,
    TipoDecimal = 2,
    TipoLetras = 3,
    TipoFecha = 4,
    TipoPorcentajes = 5,
};

namespace InputBoxReglas {

// What typing one character does: the character to insert (null when it is dropped) and,
// when the typing rewrites the whole text instead, the new text (caret at its start).
struct Tecleo {
    QChar caracter;
    std::optional<QString> textoNuevo;
};
Tecleo FiltrarCaracter(int tipo, QChar caracter, const QString &texto, int cursor, int decimales);

// Whether every character of the text is allowed for the type (not for dates).
bool TextoValido(int tipo, const QString &texto);

// The text of a decimal field once the field is left.
QString NormalizarDecimal(const QString &texto, int decimales);

// The statement the host runs to check a typed code. The code is quoted; for a numeric return
// column it is written as a number, and a text that is no number gives a condition matching nothing.
QString SentenciaValidacion(const QString &browseSql, const QString &returnField, const QString &texto,
                            bool returnFieldIsNumeric);

// The date box shows "dd/mm/yy"; the field reads and writes "dd/mm/yyyy".
QString LeerFecha(const QString &textoCaja);
// The text to put in the date box for a written value.
QString EscribirFecha(const QString &valor);
bool EsFechaValida(const QString &texto);

}  // namespace InputBoxReglas
