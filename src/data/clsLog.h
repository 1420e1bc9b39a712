#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// Action codes of the activity log, stored as one letter.
enum class AccionLog { Normal = 0, Edicion = 1, Remocion = 2, Error = 3 };

// The activity log: one row in table Log (log.cri of the server folder, or the family database
// with a data source) and, on the Jet database, one scrambled line in Log.log.
class clsLog {
public:
    clsLog();

    void setFile(const QString &path) { m_file = path; }
    const QString &File() const { return m_file; }
    long LineasTotales() const { return m_lineasTotales; }
    void setActiveUser(const QString &user) { m_activeUser = user.left(75); }
    const QString &ActiveUser() const { return m_activeUser; }

    bool OpenFile(const QString &file);
    bool CloseFile();
    void AddLog(AccionLog action, const QString &description);

    QString GetLinea(const QByteArray &line, long &lineNumber, QString &action, QString &username,
                     QDateTime &dateTime, QString &description);
    bool GetInformation(const QByteArray &line, long &lineNumber, QString &action, QString &username,
                        QDateTime &dateTime, QString &description);

    static QString Letra(AccionLog action);

private:
    bool EscribirFilaJet(const QString &rutaServidor, const QString &letra, const QString &description);
    void EscribirFilaMySql(const QString &letra, const QString &description);
    void EscribirLinea(const QString &letra, const QString &description, bool rotado);
    bool AgregarLinea(const QString &letra, const QString &description);
    bool RotarArchivo();

    QString m_file;
    long m_lineasTotales = 0;
    QString m_activeUser;
    QString m_machineName;
};
