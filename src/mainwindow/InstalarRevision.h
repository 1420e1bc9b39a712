#pragma once

namespace mainwindow {

// Hands the generation run the review window and the billing analysis it calls. Start-up calls it
// before any run; so does every test program.
void InstalarRevision();

}  // namespace mainwindow
