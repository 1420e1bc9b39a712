#pragma once

namespace platform {

// Names the host's zone file in TZ when nothing names a zone. With TZ unset the C library checks
// that file at every local-time conversion; named once, it is read once. The database layer calls
// it as the library starts, before any thread; calling it again changes nothing.
void nameLocalZone();

}  // namespace platform
