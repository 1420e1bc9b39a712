#pragma once

// The shared instance lives in the session for the whole run; it runs no creation code.
class clsCtaCte {
public:
    clsCtaCte() = default;
};
