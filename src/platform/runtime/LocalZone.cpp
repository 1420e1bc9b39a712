/*
 * Sets TZ to ":/etc/localtime" when TZ is unset or empty and that file exists.
 */
#include "platform/runtime/LocalZone.h"

#include <QFile>
#include <QtGlobal>

namespace platform {

void nameLocalZone() {
    if (qEnvironmentVariableIsEmpty("TZ") && QFile::exists(QStringLiteral("/etc/localtime")))
        qputenv("TZ", ":/etc/localtime");
}

}  // namespace platform
