/*
 * Works out a quantity from a written formula with numbered values V1, V2 and so on. Preparar puts
 * the values in and turns regional numbers into decimal-point ones, Evaluar accepts nothing but
 * arithmetic and runs it through muParser, and Cantidad multiplies the result by the given
 * quantity. Each failure leaves its reason in motivo; Cantidad shows it in a message box and
 * answers nullopt. With "2*V1", "1,5;" and a quantity of 10, the text becomes "2*1.5" and the
 * result is 30.
 */
#include "vouchers/FormulaArmado.h"

#include "data/basFuncionesCompartidasValores.h"
#include "platform/dialogs/DialogService.h"
#include "platform/runtime/ErrorState.h"

#include <muParser.h>
#include <QRegularExpression>
#include <cmath>

namespace FormulaArmado {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Groups of three after the thousands points, decimals after the comma; or no point at all.
const QRegularExpression kNumeroRegional(QStringLiteral("^(\\d{1,3}(\\.\\d{3})+|\\d*)(,\\d*)?$"));
const QRegularExpression kNumero(QStringLiteral("[\\d.,]+"));
// What the evaluator accepts: numbers with a decimal point, the four operations, powers and
// parentheses. No names: no functions, constants or variables reach it.
const QRegularExpression kAritmetica(QStringLiteral("^[\\d.+\\-*/^() ]*$"));

// Each value has to be closed by a semicolon: "2;3;" splits into three pieces and gives V1 = 2 and
// V2 = 3, since the piece after the last semicolon is not used.
void sustituirValores(QString &texto, const QString &parametros) {
    if (parametros.isEmpty()) return;
    const QStringList piezas = parametros.split(QLatin1Char(';'));
    // From the highest name down, so V1 does not eat the start of V10.
    for (qsizetype n = piezas.size() - 1; n >= 1; --n)
        texto.replace(QLatin1Char('V') + QString::number(n), piezas.at(n - 1), Qt::CaseSensitive);
}

}  // namespace

bool Preparar(const QString &formula, const QString &parametros, QString &texto, QString &motivo) {
    texto = basFuncionesCompartidas::NullDefault(formula, QString()).toUpper();
    sustituirValores(texto, parametros);
    QString convertido;
    qsizetype desde = 0;
    for (auto it = kNumero.globalMatch(texto); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString numero = m.captured();
        // "1.250" passes and is read as 1250, while "2.5" is refused, since a point must be
        // followed by a group of three digits.
        if (!kNumeroRegional.match(numero).hasMatch()) {
            motivo = QStringLiteral("El número \"") + numero +
                     QStringLiteral(
                         "\" puede leerse de dos maneras: escriba los decimales con coma (2,5) y "
                         "use el punto solo para separar los miles (1.250,5).");
            return false;
        }
        convertido += texto.mid(desde, m.capturedStart() - desde);
        // The points go first; the other way round, the new decimal point would be removed with
        // them and "1.250,5" would become 12505.
        convertido += QString(numero).remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
        desde = m.capturedEnd();
    }
    texto = convertido + texto.mid(desde);
    return true;
}

std::optional<double> Evaluar(const QString &texto, QString &motivo) {
    if (!kAritmetica.match(texto).hasMatch()) {
        motivo = QStringLiteral("Solo se admiten números, paréntesis y las operaciones + - * / ^.");
        return std::nullopt;
    }
    try {
        mu::Parser parser;
        parser.ClearFun();
        parser.ClearConst();
        parser.SetExpr(texto.toStdString());
        const double valor = parser.Eval();
        // A division by zero can come back from Eval as infinity without a ParserError, so the
        // result is tested too.
        if (std::isfinite(valor)) return valor;
        motivo = QStringLiteral("El resultado no es un número (¿una división por cero?).");
    } catch (const mu::ParserError &e) {
        motivo = QStringLiteral("La expresión no está bien escrita (posición ") +
                 QString::number(static_cast<long long>(e.GetPos()) + 1) + QStringLiteral(").");
    }
    return std::nullopt;
}

std::optional<platform::Currency> Cantidad(const QString &formula, const QString &parametros,
                                           platform::Currency cantidad) {
    QString texto;
    QString motivo;
    std::optional<double> valor;
    if (Preparar(formula, parametros, texto, motivo)) valor = Evaluar(texto, motivo);
    if (valor) {
        // A VbError from the conversion to Currency is told to the user like a badly written
        // formula, with its own description as the reason.
        try {
            return platform::Currency::fromDouble(*valor * cantidad.toDouble());
        } catch (const platform::VbError &e) {
            motivo = e.description();
        }
    }
    platform::Dialogs().messageBox(
        QStringLiteral("Formula incorrecta: ") + texto + kCrLf + motivo + kCrLf +
            QStringLiteral("Revise la misma. Las formulas se definen por ejemplo: 2*(VAR1+VAR2)"),
        platform::MsgStyle::OkOnly | platform::MsgStyle::Exclamation, QString());
    return std::nullopt;
}

}  // namespace FormulaArmado
