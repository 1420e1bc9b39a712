#pragma once

namespace platform {

// Keeps freed memory in the process instead of handing it back to the system at once. Reading a
// voucher's amounts fills and frees large result buffers many times a save; with the C library's
// defaults each free gave the top of the heap back and the next read asked for it again, a third
// of the writer's time in system calls. Called as the database layer starts, before any thread;
// calling it again changes nothing.
void keepFreedHeap();

}  // namespace platform
