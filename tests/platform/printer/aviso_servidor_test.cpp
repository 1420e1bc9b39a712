// A line for the log waits for the main thread's loop; one that comes while a wait serves the
// windows, when every statement is refused, is written only once the wait has ended.
#include "platform/db/BoundedWait.h"
#include "platform/printer/AvisoServidor.h"

#include <gtest/gtest.h>
#include <QCoreApplication>

using namespace platform::printer;
using platform::db::BoundedWait;

namespace {

TEST(AvisoServidor, ALineSaidWhileAWaitServesTheWindowsIsWrittenAfterTheWait) {
    QStringList escritas;
    AvisoServidor::establecer([&escritas](const QString &texto) { escritas << texto; });
    const QString linea = QStringLiteral("Se cancelan los trabajos retenidos de FV A-0001-00000124");
    {
        BoundedWait espera(BoundedWait::Kind::Lock);
        // Begun long enough ago that it serves the windows at once, which delivers the posted line.
        espera.start(60000, std::chrono::milliseconds(BoundedWait::kNoticeAfterMs));
        AvisoServidor::decir(linea);
        EXPECT_TRUE(espera.again());
        EXPECT_TRUE(escritas.isEmpty()) << escritas.join(" | ").toStdString();
    }
    for (int i = 0; i < 20 && escritas.isEmpty(); ++i) QCoreApplication::processEvents();
    AvisoServidor::establecer({});
    EXPECT_EQ(escritas, QStringList{linea});
}

}  // namespace
