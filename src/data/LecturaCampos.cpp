#include "data/LecturaCampos.h"

#include <QDate>
#include <QDateTime>
#include <cmath>

namespace data::LecturaCampos {

namespace {
QString aTexto(const QVariant &valor) {
    switch (valor.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
            return QString::number(valor.toDouble(), 'g', 15).replace('.', ',');
        case QMetaType::QDate:
            return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        case QMetaType::QDateTime: {
            const QDateTime dt = valor.toDateTime();
            return dt.time() == QTime(0, 0) ? dt.date().toString(QStringLiteral("dd/MM/yyyy"))
                                            : dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        }
        case QMetaType::Bool:
            return valor.toBool() ? QStringLiteral("Verdadero") : QStringLiteral("Falso");
        default:
            return valor.toString();
    }
}
}  // namespace

QString Texto(const QVariant &valor, const QString &defecto) {
    QString texto = valor.isNull() ? defecto : aTexto(valor);
    for (QChar &c : texto)
        if (c == '\'' || c == '<' || c == '>' || c == '|') c = '_';
    return texto;
}

double Val(const QString &texto) {
    // Blanks are skipped anywhere, as VB's Val does; the number ends at the first other character.
    QString numero;
    bool punto = false, digitos = false;
    for (QChar c : texto) {
        if (c == ' ' || c == '\t') continue;
        if ((c == '-' || c == '+') && numero.isEmpty()) {
            numero += c;
        } else if (c.isDigit() && c.unicode() < 128) {
            numero += c;
            digitos = true;
        } else if (c == '.' && !punto) {
            numero += c;
            punto = true;
        } else {
            break;
        }
    }
    if (!digitos) return 0;
    double valor = 0, escala = 1;
    bool decimales = false;
    for (QChar c : numero) {
        if (c == '.') {
            decimales = true;
        } else if (c.isDigit()) {
            if (decimales) {
                escala /= 10;
                valor += (c.unicode() - '0') * escala;
            } else {
                valor = valor * 10 + (c.unicode() - '0');
            }
        }
    }
    return numero.startsWith('-') ? -valor : valor;
}

QString TextoEntero(double valor) { return QString::number(static_cast<long long>(std::nearbyint(valor))); }

}  // namespace data::LecturaCampos
