/*
 * Writes rows with their dates moved by one shared offset, and holds the arithmetic for amounts
 * and CUITs. The offset belongs to the whole process, so fecharRespectoDe has to run before the
 * first insertar, or the rows already written keep their original dates.
 */
#include "demo/DemoRows.h"

#include "platform/db/Connection.h"

#include <QDateTime>
#include <QStringList>
#include <stdexcept>
#include <vector>

namespace demo {

namespace {

qint64 g_dias = 0;

// The variant's type decides: a date passed as text is not moved.
QVariant desplazar(const QVariant &valor) {
    if (g_dias == 0) return valor;
    if (valor.typeId() == QMetaType::QDate) return valor.toDate().addDays(g_dias);
    if (valor.typeId() == QMetaType::QDateTime) {
        const QDateTime momento = valor.toDateTime();
        return QDateTime(momento.date().addDays(g_dias), momento.time());
    }
    return valor;
}

}  // namespace

void fecharRespectoDe(const QDate &hoy) {
    // A hoy of 1 December 2026 gives 4; a day before 27 November gives a negative offset.
    g_dias = QDate(2026, 11, 27).daysTo(hoy);
}

qint64 diasDesplazados() {
    return g_dias;
}

void insertar(platform::db::Connection &connection, const QString &tabla, Valores valores) {
    QStringList columnas;
    std::vector<QVariant> datos;
    datos.reserve(valores.size());
    for (const auto &[columna, valor] : valores) {
        columnas << QString::fromLatin1(columna);
        datos.push_back(desplazar(valor));
    }
    connection.driver().insertRow(tabla, columnas, datos);
}

QVariant importe(qint64 centavos) {
    return double(centavos) / 100;
}

// Integer division drops the fraction, so negatives are rounded as positives and negated: 5/2
// gives 3 and -5/2 gives -3.
qint64 dividirRedondeando(qint64 num, qint64 den) {
    const qint64 mitad = den / 2;
    return num >= 0 ? (num + mitad) / den : -((-num + mitad) / den);
}

QString cuit(const QString &tipoYNumero) {
    static const int pesos[10] = {5, 4, 3, 2, 7, 6, 5, 4, 3, 2};
    if (tipoYNumero.size() != 10) throw std::invalid_argument("un CUIT lleva diez cifras antes del dígito");
    int suma = 0;
    for (int i = 0; i < 10; ++i) suma += tipoYNumero.at(i).digitValue() * pesos[i];
    // For 2012345678 the sum is 148, the remainder 5 and the digit 6. Remainder 0 gives 11,
    // written as 0; remainder 1 gives 10, which is refused.
    int digito = 11 - suma % 11;
    if (digito == 11) digito = 0;
    if (digito == 10) throw std::invalid_argument("estas cifras no admiten dígito verificador");
    return tipoYNumero.left(2) + '-' + tipoYNumero.mid(2) + '-' + QString::number(digito);
}

}  // namespace demo
