#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace platform::zip {

// A zip archive with its entries in the order added, each stored as it is or compressed: enough
// for the packages of the office formats, whose first entry must be stored.
class ArchivoZip {
public:
    enum class Guardado { TalCual, Comprimido };
    void agregar(const QString &nombre, const QByteArray &contenido, Guardado guardado = Guardado::TalCual);
    QByteArray bytes() const;

private:
    struct Entrada {
        QByteArray nombre, datos;  // datos as they go in the archive
        quint32 crc = 0, tamano = 0;
        bool comprimida = false;
    };
    std::vector<Entrada> m_entradas;
};

// The entries of a zip archive by name, in their order, stored or compressed ones alike. An
// archive this reader cannot take (cut, encrypted, another compression) gives false.
struct EntradaZip {
    QString nombre;
    QByteArray contenido;
};
bool LeerZip(const QByteArray &archivo, std::vector<EntradaZip> &entradas);

}  // namespace platform::zip
