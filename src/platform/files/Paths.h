#pragma once

#include <QByteArray>
#include <QString>

namespace platform::Paths {

// The program folder: TRAMVALE_HOME when set, else the folder of the executable.
QString programFolder();

// Joins a name written the Windows way ("\Temporal\X.mdb", "Bases.ini") to a folder, with "/"
// separators, taking each part that already exists under its real spelling, without regard to case.
QString join(const QString &folder, const QString &name);

// An existing path under its real spelling (case ignored part by part), or the path with "/"
// separators when no such file exists.
QString resolve(const QString &path);

bool exists(const QString &path);

// Replaces a file whole: written to a temporary file beside it and renamed over it, so a failure
// never loses the old content.
bool replaceFile(const QString &path, const QByteArray &content);

}  // namespace platform::Paths
