#pragma once

#include "support/TempDir.h"

#include <QByteArray>
#include <QtGlobal>

namespace testsupport {

// Points the program folder (TRAMVALE_HOME) at a scratch folder for the life of the object.
class ProgramFolderScope {
public:
    ProgramFolderScope()
        : m_old(qgetenv("TRAMVALE_HOME")), m_hadOld(qEnvironmentVariableIsSet("TRAMVALE_HOME")) {
        qputenv("TRAMVALE_HOME", m_dir.path().toLocal8Bit());
    }
    ~ProgramFolderScope() {
        if (m_hadOld)
            qputenv("TRAMVALE_HOME", m_old);
        else
            qunsetenv("TRAMVALE_HOME");
    }
    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.file(name); }

private:
    TempDir m_dir;
    QByteArray m_old;
    bool m_hadOld;
};

}  // namespace testsupport
