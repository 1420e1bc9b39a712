/*
 * Builds the folders a test runs the program in and points TRAMVALE_HOME at the program folder
 * until the object goes. The earlier value is saved before anything here changes it, so nested
 * objects must end in reverse order.
 */
#include "support/TestInstallation.h"

#include "data/SchemaInstaller.h"
#include "demo/DemoData.h"
#include "platform/files/ArchivosInstalados.h"
#include "platform/ini/IniStore.h"

#include <QDir>

namespace testsupport {

TestInstallation::TestInstallation(Kind kind) : m_oldHome(qgetenv("TRAMVALE_HOME")) {
    if (kind == Demo) {
        // The demo as the program finds it after its first start, with the installed files.
        demo::crearInstalacion(m_root.path());
        platform::ArchivosInstalados::Completar(programa());
    } else {
        QDir(m_root.path()).mkpath("programa");
        QDir(m_root.path()).mkpath("servidor");
        platform::IniStore::write(basesIni(), "SERVIDOR", "RUTA_DB", servidor());
        schema::createTemporalTemplate(programa() + "/Temporal.mdb");
    }
    qputenv("TRAMVALE_HOME", programa().toLocal8Bit());
}

TestInstallation::~TestInstallation() {
    // qgetenv gives an empty array both for an unset variable and for an empty one, so either ends
    // as unset.
    if (m_oldHome.isEmpty())
        qunsetenv("TRAMVALE_HOME");
    else
        qputenv("TRAMVALE_HOME", m_oldHome);
}

}  // namespace testsupport
