#pragma once

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace testsupport {

// The records of a text export read as spreadsheets read quoted fields: a field that opens with a
// double quote runs to its closing quote, "" inside standing for one quote, and may hold the
// delimiter and line breaks; outside quotes a record ends at CR LF.
inline std::vector<QStringList> LeerCamposCitados(const QString &texto, QChar delimitador) {
    std::vector<QStringList> registros;
    QStringList registro;
    QString campo;
    bool citado = false;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (citado) {
            if (c != QLatin1Char('"'))
                campo += c;
            else if (i + 1 < texto.size() && texto[i + 1] == QLatin1Char('"'))
                campo += texto[++i];
            else
                citado = false;
        } else if (c == QLatin1Char('"')) {
            citado = true;
        } else if (c == delimitador) {
            registro << std::exchange(campo, {});
        } else if (c == QLatin1Char('\r') && i + 1 < texto.size() && texto[i + 1] == QLatin1Char('\n')) {
            registro << std::exchange(campo, {});
            registros.push_back(std::exchange(registro, {}));
            ++i;
        } else {
            campo += c;
        }
    }
    if (!campo.isEmpty() || !registro.isEmpty()) registros.push_back(registro << campo);
    return registros;
}

}  // namespace testsupport
