#pragma once

#include "floating/FloatingOptions.h"
#include "widgets/ToolTip.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QFont;
class QLabel;
class QPaintDevice;
class QScreen;
class QTimer;

namespace tavrin {

class Clock;
class DesktopSession;
class SecondTimer;
class SettingsFile;
class Ui;

/// The size of the two lines of the date and time in \a face, on \a device.
QSize timeTextSize(const QFont& face, const QPaintDevice* device);
/// The time's font size: \a largest points, or less until both lines fit \a area on \a device;
/// never below 1.
int fittedTimeFontSize(QFont face, QSize area, int largest, const QPaintDevice* device);

/// What the floating window asks of the rest of the program.
class FloatingHost {
public:
    virtual ~FloatingHost() = default;

    /// Whether the main window is on the screen (shown and not minimised).
    virtual bool isMainWindowVisible() const = 0;
    /// Hides a visible main window; brings back a hidden or minimised one.
    virtual void toggleMainWindow() = 0;
    /// Opens the tray menu at \a globalPos, its first item captioned for the main window's
    /// state; returns when the menu has closed.
    virtual void popupMenu(QPoint globalPos) = 0;
    /// The remaining-time line of the timing run; empty while no run is active.
    virtual QString remainingTime() const = 0;
};

/// The floating status window: a small borderless window on top that shows the date and time,
/// a picture, both, or a traffic light, docks at a screen edge and hides there, or hides while
/// the pointer is over it. Its options are the check marks of the tray menu's floating-window
/// items, which the menu's handler changes in options() and applies with frmSxShengXiao().
class frmSx final : public QWidget {
    Q_OBJECT
public:
    frmSx(const Clock& clock, Ui& ui, DesktopSession& session, FloatingHost& host);
    ~frmSx() override;

    /// The load: reads the settings section (colours the main window's \a windowColour by
    /// default), places the window and applies the options; the window stays hidden.
    void load(const SettingsFile& settings, quint32 windowColour);
    /// The unload: hides the window and writes its settings section.
    void unload(SettingsFile& settings);
    /// Applies every option, colour and the picture to the window.
    void frmSxShengXiao();
    /// The settings window's restore: the first start's options, colours and place, applied,
    /// and the window shown.
    void resetToDefaults(quint32 windowColour);

    FloatingOptions& options() { return m_options; }
    const FloatingOptions& options() const { return m_options; }
    /// Loads the picture of the picture styles; one that cannot be loaded is reported and
    /// leaves no picture. The path is kept either way.
    void setPicturePath(const QString& path);
    /// The traffic light's picture, icon \a id 101 to 103; drawn only when it changes.
    void setLight(int id);
    /// The window manager's opacity, 0 (clear) to 255 (opaque).
    void setOpacity(int value);
    /// Shows or hides the window as the item "显示悬浮窗" says.
    void showAsChecked();
    /// Whether the window may place itself at a screen edge (not in a Wayland session).
    bool canDock() const;
    /// Whether the window is hidden at its edge, a strip of it left on the screen.
    bool isAtEdge() const { return m_atEdge; }

    /// The clock step: the two lines of date and time, and the flashing strip.
    void clockStep();
    /// The tooltip of the time and the picture: the date, after the remaining time of a run.
    QString toolTipText() const;

    // Controls: the inside in the background colour, the picture, the time, the resize grip
    // and the black cover of the flashing strip; tm the clock, tm2 the look at the pointer of
    // a docked window, tm4 the wait for the pointer to leave after a hide under it.
    QLabel* lblBack = nullptr;
    QLabel* im = nullptr;
    QLabel* lblTime = nullptr;
    QLabel* lblSize = nullptr;
    QLabel* lblFlash = nullptr;
    SecondTimer* tm = nullptr;
    QTimer* tm2 = nullptr;
    QTimer* tm4 = nullptr;

protected:
    bool event(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    void layout();
    void applyColours();
    void applyStyle();
    void showImage();
    void regionStep();
    void updateClock();
    double dpi() const;
    int pixels(int twips) const;
    QScreen* homeScreen() const;
    QRect screenRect() const;
    void placeFromTwips(const QRect& twips);
    QRect geometryTwips() const;

    void autoHideStep();
    void hideAtEdge();
    void bringOut();
    bool pointerInside() const;
    void pointerOver(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
    void tick4();
    bool gripEvent(QEvent* event);

    const Clock& m_clock;
    Ui& m_ui;
    DesktopSession& m_session;
    FloatingHost& m_host;
    FloatingOptions m_options;
    ToolTip m_toolTip;
    QPixmap m_picture;
    /// What im shows: a traffic light (101 to 103), the picture (-1) or nothing (0).
    int m_image = 0;
    /// The traffic light changed while the window was docked, where only the strip shows.
    bool m_imageStale = false;
    bool m_atEdge = false;
    QPointer<QScreen> m_dockScreen;
    /// Where the window was when it hid under the pointer.
    QRect m_hiddenArea;
    /// Qt saw the pointer come in and not yet leave.
    bool m_pointerIn = false;
    /// A left press that may become a drag of the window, and a drag the window makes itself
    /// where the window manager cannot.
    bool m_pressed = false;
    bool m_dragging = false;
    QPoint m_pressAt;
    QPoint m_dragOffset;
    /// A drag of the grip: where it began and the size then.
    bool m_gripping = false;
    QPoint m_gripAt;
    QSize m_gripSize;
};

} // namespace tavrin
