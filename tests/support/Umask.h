#pragma once

#include <sys/stat.h>

namespace testsupport {

// The umask for the life of the object, put back after.
class Umask {
public:
    explicit Umask(mode_t mask) : m_before(::umask(mask)) {}
    ~Umask() { ::umask(m_before); }
    Umask(const Umask &) = delete;
    Umask &operator=(const Umask &) = delete;

private:
    mode_t m_before;
};

}  // namespace testsupport
