#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace platform::report {

// A formula of the report engine's language, parsed once and evaluated per record: {Tabla.Campo},
// text literals in apostrophes or double quotes, numbers, "+" and "-", the comparisons
// = <> < > <= >=, AND, OR, NOT (in any case) and parentheses. Field names are looked up exactly as
// written. A text that does not parse, or names a field the table lacks, is refused with error
// 20515 naming what is wrong.
class FormulaInforme {
public:
    // The column of a field, -1 when the table has none by that name.
    using BuscarCampo = std::function<int(const QString &tabla, const QString &campo)>;
    using Fila = std::vector<QVariant>;

    FormulaInforme() = default;  // the empty formula: true, with no value
    FormulaInforme(const QString &texto, const BuscarCampo &buscar);
    ~FormulaInforme();
    FormulaInforme(FormulaInforme &&) noexcept;
    FormulaInforme &operator=(FormulaInforme &&) noexcept;

    bool vacia() const { return !m_raiz; }
    const QString &texto() const { return m_texto; }
    QVariant valor(const Fila &fila) const;
    // A record selection: the empty formula selects every record; a value that is not true, or
    // not a yes/no, leaves it out.
    bool selecciona(const Fila &fila) const;

    struct Nodo;

private:
    QString m_texto;
    std::unique_ptr<Nodo> m_raiz;
};

// Whether a value is a number (money included).
bool EsNumero(const QVariant &v);

// Compares two values as the engine does: numbers as numbers, dates as dates (a text read as a
// date), texts without regard to case; Null before everything.
int CompararValores(const QVariant &a, const QVariant &b);

}  // namespace platform::report
