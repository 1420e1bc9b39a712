#pragma once

#include <optional>

// What the start-up tests share: a clock whose waits pass at once, the regional values set, and
// the start-up run to its end.
namespace testsupport {

// Each reading of the clock moves it a second on, so the start-up's waits pass at once.
void relojQueCorre();
// The Spanish (Argentina) regional values set, so the start-up goes past its first step.
void ponerRegionalArgentina();
// Runs the start-up: the code it ended the program with, or nothing when the main window took input.
// An error it let through fails the test.
std::optional<int> correrMain();

}  // namespace testsupport
