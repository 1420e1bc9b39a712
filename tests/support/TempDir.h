#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// A scratch folder removed at the end of the test.
class TempDir {
public:
    TempDir() { m_dir.setAutoRemove(true); }
    // One inside `dentroDe` (made if missing), in place of the system's temporary folder.
    explicit TempDir(const QString &dentroDe) : m_dir(plantilla(dentroDe)) { m_dir.setAutoRemove(true); }
    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.path() + '/' + name; }

private:
    static QString plantilla(const QString &dentroDe) {
        QDir().mkpath(dentroDe);
        return dentroDe + QStringLiteral("/XXXXXX");
    }

    QTemporaryDir m_dir;
};

}  // namespace testsupport
