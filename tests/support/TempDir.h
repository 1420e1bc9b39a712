#pragma once

#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// A scratch folder removed at the end of the test.
class TempDir {
public:
    TempDir() { m_dir.setAutoRemove(true); }
    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.path() + '/' + name; }

private:
    QTemporaryDir m_dir;
};

}  // namespace testsupport
