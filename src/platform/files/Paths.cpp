#include "platform/files/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace platform::Paths {

QString programFolder() {
    const QByteArray home = qgetenv("TRAMVALE_HOME");
    if (!home.isEmpty()) return QDir(QString::fromLocal8Bit(home)).absolutePath();
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section('/', 0, -2);
}

namespace {

QString slashes(QString path) {
    path.replace('\\', '/');
    return path;
}

// The entry of `dir` named `part` without regard to case, or `part` itself.
QString matchEntry(const QString &dir, const QString &part) {
    const QString exact = dir.isEmpty() ? part : dir + '/' + part;
    if (QFileInfo::exists(exact)) return exact;
    const QDir d(dir.isEmpty() ? QStringLiteral("/") : dir);
    const auto entries = d.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : entries)
        if (entry.compare(part, Qt::CaseInsensitive) == 0) return dir + '/' + entry;
    return exact;
}

}  // namespace

QString resolve(const QString &path) {
    const QString p = slashes(path);
    if (p.isEmpty() || QFileInfo::exists(p)) return p;
    const bool absolute = p.startsWith('/');
    const QStringList parts = p.split('/', Qt::SkipEmptyParts);
    QString current = absolute ? QString() : QStringLiteral(".");
    for (const QString &part : parts) {
        if (part == QLatin1String(".")) continue;
        current = part == QLatin1String("..") ? current + "/.." : matchEntry(current, part);
    }
    if (!absolute && current.startsWith(QLatin1String("./"))) current = current.mid(2);
    return current;
}

QString join(const QString &folder, const QString &name) {
    QString f = slashes(folder);
    QString n = slashes(name);
    while (f.endsWith('/') && f.size() > 1) f.chop(1);
    while (n.startsWith('/')) n.remove(0, 1);
    if (f.isEmpty()) return resolve(n);
    if (n.isEmpty()) return resolve(f);
    return resolve(f + '/' + n);
}

bool exists(const QString &path) {
    return QFileInfo::exists(resolve(path));
}

bool replaceFile(const QString &path, const QByteArray &content) {
    QSaveFile file(resolve(path));
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(content) != content.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace platform::Paths
