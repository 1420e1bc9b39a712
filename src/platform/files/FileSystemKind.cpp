/*
 * Tells network folders from others by the type number of their file system, taken from statfs or
 * from the reader set in its place.
 */
#include "platform/files/FileSystemKind.h"

#include <QFile>

#include <sys/vfs.h>

namespace platform::FileSystemKind {

namespace {

// The kernel's numbers for NFS, SMB, CIFS and SMB2 (linux/magic.h and the cifs client).
constexpr long kNetworkTypes[] = {0x6969, 0x517B, static_cast<long>(0xFF534D42),
                                  static_cast<long>(0xFE534D42)};

long statfsType(const QString &path) {
    struct statfs info {};
    // 0 matches no network type, so a path that cannot be read counts as not network.
    if (statfs(QFile::encodeName(path).constData(), &info) != 0) return 0;
    return static_cast<long>(info.f_type);
}

TypeReader &reader() {
    static TypeReader r;
    return r;
}

}  // namespace

bool isNetwork(const QString &path) {
    const long type = reader() ? reader()(path) : statfsType(path);
    // Compared as 32 bits: a sign-extended 0xFFFFFFFFFF534D42 still equals 0xFF534D42.
    for (long network : kNetworkTypes)
        if (static_cast<unsigned>(type) == static_cast<unsigned>(network)) return true;
    return false;
}

void setTypeReader(TypeReader reader_) {
    reader() = std::move(reader_);
}

}  // namespace platform::FileSystemKind
