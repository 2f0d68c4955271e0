#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QSize>

#include <functional>

class QEventLoop;
class QTimer;
class QWidget;

namespace tavrin {

class MainWindowDock;

/// The start and exit effects of the main window (option 14): it grows out of nothing when
/// the program starts, width first, and shrinks to nothing when it ends, height first, in
/// steps of 10 twips, one size for each refresh of its screen. Clicks, keys and the close box
/// do nothing meanwhile; the controls keep their look.
class MainWindowEffects final : public QObject {
    Q_OBJECT
public:
    /// \a dock tells the screen the window belongs to.
    MainWindowEffects(QWidget& window, const MainWindowDock& dock);
    ~MainWindowEffects() override;
    MainWindowEffects(const MainWindowEffects&) = delete;
    MainWindowEffects& operator=(const MainWindowEffects&) = delete;

    /// Brings the window wholly onto its screen.
    void pullOnScreen();
    /// The start effect: brings the hidden window onto its screen and shows it growing; returns
    /// once it has its whole size. Events are handled meanwhile.
    void playStart();
    /// The exit effect: shrinks the shown window to nothing and then calls \a done; returns at
    /// once.
    void playExit(std::function<void()> done);
    /// Ends an effect under way without its \a done, and gives the window back its size; after
    /// an exit effect that ran to its end too.
    void restore();
    bool isPlaying() const { return m_playing; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void begin(bool growing);
    void frame();
    void finish();
    /// The window's size back from the effect to its layout.
    void giveBackSize();

    QWidget& m_window;
    const MainWindowDock& m_dock;
    QTimer* m_frames = nullptr;
    QElapsedTimer m_elapsed;
    /// The whole size, in twips and in pixels.
    QSize m_twips;
    QSize m_pixels;
    double m_dpi = 96.0;
    bool m_growing = false;
    bool m_playing = false;
    /// The window's size is the effect's, not its layout's.
    bool m_sizeFree = false;
    std::function<void()> m_done;
    QEventLoop* m_wait = nullptr;
};

} // namespace tavrin
