#pragma once

#include "platform/Windows.h"

#include <memory>

namespace tavrin {

/// Top-level windows of the X11 session, through the window manager's EWMH properties.
/// Without an X display every query answers 0 or empty and every action false.
///
/// The titles and the active window are kept from the X server's property-change events, so
/// that a query asked every second (or ten times a second) costs no round trip while nothing
/// changed: one full read on the first query and after any X error, then only the client list
/// and the titles that changed. Nobody asking for a few seconds ends the listening.
class X11Windows final : public WindowSystem {
public:
    /// With \a keepTitles false every query reads the windows afresh, as a benchmark's
    /// baseline.
    explicit X11Windows(bool keepTitles = true);
    ~X11Windows() override;
    X11Windows(const X11Windows&) = delete;
    X11Windows& operator=(const X11Windows&) = delete;

    WindowId findWindow(const QString& title) const override;
    WindowId foregroundWindow() const override;
    QString windowTitle(WindowId window) const override;
    bool closeWindow(WindowId window) override;
    bool killWindowClient(WindowId window) override;

    /// Round trips to the X server so far (for tests and benchmarks of the cost).
    quint64 roundTrips() const;

private:
    class Titles;
    Titles* titles() const;

    bool m_keepTitles;
    mutable std::unique_ptr<Titles> m_titles;
};

} // namespace tavrin
