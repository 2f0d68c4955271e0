#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QScreen;
class QTimer;
class QWidget;

namespace tavrin {

class DesktopSession;
struct Options;

/// The main window's auto-hide: while option 15 is on, the window stays on top at the screen
/// edge that OptionChoices 1 names, slides off it with a sliver left while the pointer is
/// elsewhere, and comes back whole when the pointer touches the sliver. The window's enter
/// and leave events drive it; the pointer is looked at only while it is over the window
/// without the window having seen it come (a grab, the frame, a drop-down of the window).
class MainWindowDock final : public QObject {
    Q_OBJECT
public:
    MainWindowDock(QWidget& window, const Options& options, DesktopSession& session);
    ~MainWindowDock() override;
    MainWindowDock(const MainWindowDock&) = delete;
    MainWindowDock& operator=(const MainWindowDock&) = delete;

    /// Follows the options: on, the window goes on top and to its edge at once; off after
    /// being on, it leaves the top and comes wholly onto its screen.
    void apply();
    /// Ends docking at shut-down, leaving the window where it is (and screen() as it was).
    void stop();
    /// Whether docking runs (option 15 on, in a session that lets the window place itself).
    bool isActive() const { return m_active; }
    /// Whether the window lies docked at its edge, the sliver left on the screen.
    bool isAtEdge() const { return m_atEdge; }
    /// Whether the window may place itself at a screen edge (not in a Wayland session).
    bool canDock() const;
    /// Why it may not, for the hint beside the greyed-out option; empty when it may.
    QString unavailableReason() const;
    /// The screen the window belongs to: the one it is docked at, else the one it is on.
    QScreen* screen() const;

    /// One look at the pointer: the window goes off its edge or back to it.
    void step();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool pointerInside() const;
    /// Whether a drop-down or menu of the window is open: the pointer is the window's there.
    bool popupOpen() const;

    QWidget& m_window;
    const Options& m_options;
    DesktopSession& m_session;
    /// A second look shortly, while the pointer is over the window unseen.
    QTimer* m_look = nullptr;
    bool m_active = false;
    bool m_atEdge = false;
    /// Qt saw the pointer come in and not yet leave.
    bool m_pointerIn = false;
    QPointer<QScreen> m_dockScreen;
    bool m_toldWayland = false;
};

} // namespace tavrin
