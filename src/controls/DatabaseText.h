#pragma once

#include <QWidget>
#include <memory>
#include <optional>

class QLineEdit;

namespace controls {
class PropertyBag;
}
namespace platform::db {
class Connection;
}

// A one-line text that completes what the user types from one column of one table of a database
// file of its own: the rest of the first stored value that begins with the typed text is proposed,
// selected. With Locked only texts that begin a stored value can be typed. The file's password is
// not needed by our files and is never kept with the window.
class DatabaseText : public QWidget {
    Q_OBJECT
public:
    explicit DatabaseText(QWidget *parent = nullptr);
    ~DatabaseText() override;

    QLineEdit *txtData;

    QString DataBase() const { return m_dataBase; }
    // Opens the control's connection on the file; an empty text keeps the previous one.
    void SetDataBase(const QString &value);
    QString DataPassword() const { return m_dataPassword; }
    void SetDataPassword(const QString &value) { m_dataPassword = value; }
    QString DataTable() const { return m_dataTable; }
    void SetDataTable(const QString &value);
    QString DataField() const { return m_dataField; }
    void SetDataField(const QString &value);
    bool Locked() const { return m_locked; }
    void SetLocked(bool value) { m_locked = value; }
    QString Text() const;
    void SetText(const QString &value);
    bool Enabled() const;
    void SetEnabled(bool value);
    bool CaseSensitive() const { return m_caseSensitive; }
    void SetCaseSensitive(bool value) { m_caseSensitive = value; }

    // The last opening of the connection went through.
    bool Conectado() const { return m_conectado; }

    // A character typed in the box; true when the control handled it and the box must not type it.
    bool Teclear(int KeyAscii);

    void ReadProperties(const controls::PropertyBag &bag);
    void WriteProperties(controls::PropertyBag &bag) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool Completa();
    bool Retroceder();
    void Escribir(const QString &texto);
    // The first stored value that begins with `typed`; nothing when none does.
    std::optional<QString> Buscar(const QString &typed);

    std::unique_ptr<platform::db::Connection> m_conexion;
    QString m_dataBase, m_dataPassword, m_dataTable, m_dataField;
    bool m_locked = false;
    bool m_caseSensitive = true;
    bool m_conectado = false;
    std::optional<bool> m_nombresValidos;  // checked at the first key after the names change
};
