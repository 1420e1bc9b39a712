#pragma once

// The shared instance lives in the session for the whole run; it runs no creation code.
class clsCaja {
public:
    clsCaja() = default;
};
