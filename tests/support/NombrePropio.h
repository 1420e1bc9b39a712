#pragma once

#include <QString>

namespace testsupport {

// A name on a server the tests share (a print queue, a database, a named lock) that no other test,
// nor another instance of this one (the Jet and MySql instances of a parameterised test run at once
// under ctest), uses: the base, then a digest of the running test's full name. The same test gets
// the same name on every run, so what a test that crashed left behind is taken back by its next run.
// With `largo`, the name is cut to that many characters, keeping the digest.
QString NombrePropio(const QString &base, int largo = 0);

}  // namespace testsupport
