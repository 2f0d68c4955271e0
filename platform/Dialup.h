#pragma once

namespace tavrin {

/// Dial-up style connections (PPP, PPPoE, mobile broadband).
class Dialup {
public:
    virtual ~Dialup() = default;

    /// Hangs up every active dial-up connection; returns how many were asked to hang up.
    /// No connection manager or no such connection is no error: the result is 0.
    virtual int hangUpAll() = 0;
};

} // namespace tavrin
