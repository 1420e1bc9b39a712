#include "data/LogLinea.h"

#include "platform/runtime/TextCodec.h"

namespace LogLinea {

namespace {

// Every byte moves up by this many codes; the few that would leave the byte range are first
// replaced by a plain letter (not undone on reading).
constexpr int kShift = 7;

unsigned char sustituir(unsigned char b) {
    if (b < 256 - kShift) return b;
    static constexpr char kPlain[kShift + 1] = "uuuuypy";  // ù ú û ü ý þ ÿ
    return static_cast<unsigned char>(kPlain[b - (256 - kShift)]);
}

}  // namespace

QString Construir(long lineNumber, const QString &action, const QString &user, const QDateTime &when,
                  const QString &description) {
    const QString number = QString::number(lineNumber).rightJustified(5, '0').left(5);
    return number + action.left(1) + user.leftJustified(15, ' ', true) +
           when.toString(QStringLiteral("dd/MM/yyyy")) + when.toString(QStringLiteral("HH:mm:ss")) +
           description;
}

QByteArray Cifrar(const QString &plain) {
    QByteArray bytes = platform::TextCodec::toWindows1252(plain);
    for (char &c : bytes) c = static_cast<char>(sustituir(static_cast<unsigned char>(c)) + kShift);
    return bytes;
}

QString Descifrar(const QByteArray &scrambled) {
    QByteArray bytes = scrambled;
    for (char &c : bytes) c = static_cast<char>(static_cast<unsigned char>(c) - kShift);
    return platform::TextCodec::fromWindows1252(bytes);
}

bool Leer(const QString &plain, Contenido &out) {
    bool ok = false;
    const long number = plain.left(5).toLong(&ok);
    if (!ok || plain.size() < 39) return false;
    out.lineNumber = number;
    out.action = plain.mid(5, 1);
    out.username = plain.mid(6, 15);
    const QDate date = QDate::fromString(plain.mid(21, 10), QStringLiteral("dd/MM/yyyy"));
    const QTime time = QTime::fromString(plain.mid(31, 8), QStringLiteral("HH:mm:ss"));
    if (!date.isValid() || !time.isValid()) return false;
    out.dateTime = QDateTime(date, time);
    out.description = plain.mid(39);
    return true;
}

}  // namespace LogLinea
