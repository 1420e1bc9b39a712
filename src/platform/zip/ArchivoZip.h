#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace platform::report {

// A zip archive with its entries stored as they are, in the order added: enough for the packages
// of the office formats, whose first entry must be stored anyway.
class ArchivoZip {
public:
    void agregar(const QString &nombre, const QByteArray &contenido);
    QByteArray bytes() const;

private:
    struct Entrada {
        QByteArray nombre, contenido;
        quint32 crc = 0;
    };
    std::vector<Entrada> m_entradas;
};

}  // namespace platform::report
