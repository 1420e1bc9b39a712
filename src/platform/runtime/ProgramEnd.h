#pragma once

#include <functional>
#include <stdexcept>

namespace platform {

// Thrown instead of ending the process while throwing is on (tests, so every exit path can be
// driven in-process; a tool that must choose its own exit code).
class ProgramEnded : public std::runtime_error {
public:
    explicit ProgramEnded(int code) : std::runtime_error("program ended"), m_code(code) {}
    int code() const { return m_code; }

private:
    int m_code;
};

namespace ProgramEnd {
[[noreturn]] void end(int code = 0);
void setThrowOnEnd(bool on);
bool throwsOnEnd();

// Work that must be done before the program goes (a thread of its own that posts to the application
// stopped): runEndWork() does it once, last registered first. end() runs it before the process
// exits; a program's main runs it before its application is destroyed.
void atEnd(std::function<void()> work);
void runEndWork();
}  // namespace ProgramEnd

}  // namespace platform
