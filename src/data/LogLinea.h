#pragma once

#include <QDateTime>
#include <QString>

// The fixed-width, scrambled line of the text activity log.
namespace LogLinea {

struct Contenido {
    long lineNumber = 0;
    QString action;
    QString username;
    QDateTime dateTime;
    QString description;
};

// "00000" number (first five digits of a longer one), action letter, user padded or cut to 15,
// "dd/mm/yyyy", "HH:mm:ss", description.
QString Construir(long lineNumber, const QString &action, const QString &user, const QDateTime &when,
                  const QString &description);

// The file holds Windows-1252 bytes, each moved up by a fixed shift.
QByteArray Cifrar(const QString &plain);
QString Descifrar(const QByteArray &scrambled);

// Reads an unscrambled line; false (outputs as far as read) when a part does not read.
bool Leer(const QString &plain, Contenido &out);

}  // namespace LogLinea
