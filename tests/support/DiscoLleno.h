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

// How EnDiscoPequenio filled the disk: a file system of its own, or a limit on the files' size.
enum class Disco { Tmpfs, LimiteDeArchivos };

struct DiscoPequenio {
    Disco disco;
    QString dicho;  // what `escritura` returned
};

// Runs `escritura` in a child process in which `carpeta` is a small file system of its own, and
// `llenar`, given to `escritura`, fills it to the last byte: a tmpfs mounted there in a mount
// namespace of the child, so nothing stays mounted when the child ends, and what it held goes with
// it (`escritura` reads there what the test needs and returns it). Where the machine lets no process
// mount one, `carpeta` stays as it is and `llenar` limits every file to 0 bytes instead, under which
// a write fails as on a full disk. Nothing when the child did not end on its own.
std::optional<DiscoPequenio> EnDiscoPequenio(
    const QString &carpeta, const std::function<QString(const std::function<void()> &llenar)> &escritura);

// The files of a folder, hidden ones included: a failed write must leave no temporary file.
QStringList ArchivosDe(const QString &carpeta);

}  // namespace testsupport
