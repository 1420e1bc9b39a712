/*
 * Scans the arguments in order and lets the first help or version option decide, printing its
 * answer at once.
 */
#include "platform/runtime/AyudaYVersion.h"

#include <cstdio>
#include <cstring>

namespace platform {

std::optional<int> responderAyudaYVersion(int argc, char **argv, const char *programa, const QString &uso) {
    // Starts at 1 to pass over the program's own name; options must match exactly, case included.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(uso.toUtf8().constData(), stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("%s %s\n", programa, versionDelPrograma().toUtf8().constData());
            return 0;
        }
    }
    return std::nullopt;
}

QString versionDelPrograma() {
    return QStringLiteral(TRAMVALE_VERSION);
}

}  // namespace platform
