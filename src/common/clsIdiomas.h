#pragma once

#include <QString>
#include <memory>

class QWidget;
namespace platform::db {
class Connection;
}

// Translation of texts and windows through IDIOMAS.MDB of the program folder.
class clsIdiomas {
public:
    clsIdiomas();
    ~clsIdiomas();

    // The language id as text; a text that is not a whole number gives -1 (no language).
    void setIdIdioma(const QString &lngIdIdioma);
    long IdIdioma() const { return m_idIdioma; }

    QString TraducirTexto(const QString &texto) { return Idioma(texto); }
    // The text in the object's language, or the text unchanged. A failed look-up reaches the
    // caller as platform::VbError.
    QString Idioma(const QString &texto);
    // Translates a window's caption and its controls in place.
    void Traducir(QWidget *oForm);

    // "Provider=...;data source=<program folder>\IDIOMAS.MDB;..."
    static QString TextoConexion();

private:
    QString Buscar(const QString &texto);

    long m_idIdioma = 0;
    std::unique_ptr<platform::db::Connection> m_conexion;
};
