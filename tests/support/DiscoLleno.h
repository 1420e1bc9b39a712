#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace testsupport {

// Runs `escritura` in a child process in which no file can grow past `limite` bytes: every write
// beyond it fails as on a full disk (the limit's signal is ignored, so the write returns its error
// as a full disk's does). A file-size limit needs no privileges and leaves nothing mounted behind
// when a test dies, and it goes away with the child; the files stay where the test can read them.
// Gives what `escritura` returned (the messages it showed, say), or nothing when the child did not
// end on its own.
std::optional<QString> EnDiscoLleno(long long limite, const std::function<QString()> &escritura);

// The files of a folder, hidden ones included: a failed write must leave no temporary file.
QStringList ArchivosDe(const QString &carpeta);

}  // namespace testsupport
