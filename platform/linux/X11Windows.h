#pragma once

#include "platform/Windows.h"

namespace tavrin {

/// Top-level windows of the X11 session, through the window manager's EWMH properties.
/// Without an X display every query answers 0 or empty and every action false.
class X11Windows final : public WindowSystem {
public:
    WindowId findWindow(const QString& title) const override;
    WindowId foregroundWindow() const override;
    QString windowTitle(WindowId window) const override;
    bool closeWindow(WindowId window) override;
    bool killWindowClient(WindowId window) override;
};

} // namespace tavrin
