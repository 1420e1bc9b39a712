#pragma once

#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// A program folder and a server folder in a scratch place, with TRAMVALE_HOME pointing at the
// program folder for the life of the object. Bare: Bases.ini naming the server folder and the
// Temporal.mdb template only. Demo: the demo installation (SS.mdb with data) with the installed
// files the program puts in its folder (Temporal.mdb, IDIOMAS.MDB, the report files).
class TestInstallation {
public:
    enum Kind { Bare, Demo };
    explicit TestInstallation(Kind kind = Bare);
    ~TestInstallation();
    TestInstallation(const TestInstallation &) = delete;
    TestInstallation &operator=(const TestInstallation &) = delete;

    QString raiz() const { return m_root.path(); }
    QString programa() const { return m_root.path() + "/programa"; }
    QString servidor() const { return m_root.path() + "/servidor"; }
    QString ssMdb() const { return servidor() + "/SS.mdb"; }
    QString basesIni() const { return programa() + "/Bases.ini"; }

private:
    QTemporaryDir m_root;
    QByteArray m_oldHome;
};

}  // namespace testsupport
