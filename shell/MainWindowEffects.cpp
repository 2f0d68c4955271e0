#include "shell/MainWindowEffects.h"

#include "floating/FloatingGeometry.h"
#include "shell/MainWindowDock.h"
#include "shell/MainWindowMotion.h"
#include "widgets/WindowRules.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QLayout>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace tavrin {

namespace {

/// Milliseconds between two sizes: one for each refresh of \a screen.
int frameMs(const QScreen* screen)
{
    const qreal hz = screen ? screen->refreshRate() : 60.0;
    return std::clamp(qRound(1000.0 / (hz > 1.0 ? hz : 60.0)), 4, 100);
}

} // namespace

MainWindowEffects::MainWindowEffects(QWidget& window, const MainWindowDock& dock)
    : m_window(window), m_dock(dock)
{
    m_frames = new QTimer(this);
    m_frames->setTimerType(Qt::PreciseTimer);
    connect(m_frames, &QTimer::timeout, this, &MainWindowEffects::frame);
}

MainWindowEffects::~MainWindowEffects()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

void MainWindowEffects::pullOnScreen()
{
    const QScreen* screen = m_dock.screen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    const QPoint to = pulledOnScreen(m_window.frameGeometry(), area);
    if (to != m_window.pos())
        m_window.move(to);
}

void MainWindowEffects::playStart()
{
    if (m_playing || m_window.isVisible())
        return;
    begin(true);
    QEventLoop wait;
    m_wait = &wait;
    wait.exec();
    m_wait = nullptr;
}

void MainWindowEffects::playExit(std::function<void()> done)
{
    if (m_playing || !m_window.isVisible()) {
        if (done)
            done();
        return;
    }
    m_done = std::move(done);
    // Shrunk without the opacity the user chose, as a plain window.
    m_window.setWindowOpacity(1.0);
    begin(false);
}

void MainWindowEffects::begin(bool growing)
{
    m_growing = growing;
    setSizeFree(&m_window, true);
    m_sizeFree = true;
    m_pixels = growing ? fittedSize(&m_window) : m_window.size();
    // Sized by the client area's corner, the place saved: a place given before the first show
    // stands for the frame's corner, which Qt applies at the first resize of the shown window,
    // a caption lower than saved.
    m_window.setGeometry(QRect(m_window.geometry().topLeft(), m_pixels));
    if (growing)
        pullOnScreen();
    // The controls keep the places of the whole window while it grows or shrinks: the window
    // shows more or less of them, as a curtain would.
    if (QLayout* layout = m_window.layout()) {
        layout->invalidate();
        layout->activate();
        layout->setEnabled(false);
    }
    const QScreen* screen = m_dock.screen();
    m_dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    m_twips = QSize(pixelsToTwips(m_pixels.width(), m_dpi), pixelsToTwips(m_pixels.height(), m_dpi));
    QCoreApplication::instance()->installEventFilter(this);
    m_playing = true;
    m_elapsed.start();
    frame();
    if (growing)
        m_window.show();
    m_frames->start(frameMs(screen));
}

void MainWindowEffects::frame()
{
    bool done = false;
    const qint64 ms = m_elapsed.elapsed();
    const QSize twips = m_growing ? startEffectSize(ms, m_twips, &done) : exitEffectSize(ms, m_twips, &done);
    if (done) {
        finish();
        return;
    }
    // The window system's least size, a pixel, limits how small the window looks.
    const QSize size(std::max(1, twipsToPixels(twips.width(), m_dpi)),
                     std::max(1, twipsToPixels(twips.height(), m_dpi)));
    if (size != m_window.size())
        m_window.resize(size);
}

void MainWindowEffects::finish()
{
    m_frames->stop();
    QCoreApplication::instance()->removeEventFilter(this);
    m_playing = false;
    if (m_growing) {
        giveBackSize();
        if (m_wait)
            m_wait->quit();
        return;
    }
    const std::function<void()> done = std::move(m_done);
    m_done = nullptr;
    if (done)
        done();
}

void MainWindowEffects::restore()
{
    m_frames->stop();
    QCoreApplication::instance()->removeEventFilter(this);
    m_playing = false;
    m_done = nullptr;
    if (m_wait)
        m_wait->quit();
    giveBackSize();
}

void MainWindowEffects::giveBackSize()
{
    if (!m_sizeFree)
        return;
    m_sizeFree = false;
    if (QLayout* layout = m_window.layout()) {
        layout->setEnabled(true);
        layout->invalidate();
    }
    setSizeFree(&m_window, false);
}

bool MainWindowEffects::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_playing || !watched->isWidgetType() || static_cast<QWidget*>(watched)->window() != &m_window)
        return false;
    switch (event->type()) {
    case QEvent::Close:
        event->ignore(); // the close box waits for the effect
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

} // namespace tavrin
