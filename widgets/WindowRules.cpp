#include "widgets/WindowRules.h"

#include "widgets/WindowKinds.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLayout>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QStyleFactory>
#include <QTimer>
#include <QWindow>

namespace tavrin {

namespace {

/// The frame the outer sizes were measured with: borders and a caption bar, in twips.
constexpr int FrameWidthTwips = 90;
constexpr int FrameHeightTwips = 450;
constexpr int MaxDropDownRows = 15;

/// Every drop-down opens below its box with the row limit, whatever the desktop's style
/// would do (some open the list over the current entry and show every row). One style for
/// the program costs nothing per box, where a style sheet on each box made every box a
/// style-sheet widget.
class DropDownBelowStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

bool usable(const QWidget* w)
{
    return w && w->isVisible() && w->isEnabled();
}

class RulesFilter final : public QObject {
public:
    RulesFilter(QWidget* window, WindowRules rules)
        : QObject(window), m_window(window), m_rules(std::move(rules))
    {
        setObjectName(QStringLiteral("WindowRulesFilter"));
        window->installEventFilter(this);
    }

    void setRules(WindowRules rules)
    {
        m_rules = std::move(rules);
        if (m_window->isVisible())
            fit();
    }

    QSize fittedSize()
    {
        m_window->ensurePolished();
        if (QLayout* layout = m_window->layout())
            layout->activate();
        QSize size = m_window->sizeHint();
        if (!m_rules.minimumTwips.isEmpty()) {
            const QSize minimum(twipsToPixels(m_window, m_rules.minimumTwips.width() - FrameWidthTwips),
                                twipsToPixels(m_window, m_rules.minimumTwips.height() - FrameHeightTwips));
            size = size.expandedTo(minimum);
        }
        return size;
    }

    void setSizeFree(bool free)
    {
        m_free = free;
        if (free) {
            // One pixel, not none: a minimum of nothing would hand the minimum to the layout.
            m_window->setMinimumSize(1, 1);
            m_window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        } else {
            fit();
        }
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_window)
            return false;
        switch (event->type()) {
        case QEvent::KeyPress:
            return key(static_cast<QKeyEvent*>(event));
        case QEvent::Show:
            // Sent before the window is mapped: size and place it now, so it never jumps.
            fit();
            if (!m_shown) {
                m_shown = true;
                if (m_rules.centreOnScreen)
                    centreOnScreen(m_window);
                focusFirst();
            }
            return false;
        case QEvent::LayoutRequest:
            if (!m_fitQueued) {
                m_fitQueued = true;
                QTimer::singleShot(0, this, [this] {
                    m_fitQueued = false;
                    fit();
                });
            }
            return false;
        default:
            return false;
        }
    }

private:
    bool key(QKeyEvent* event)
    {
        // Only what no control took on its way up reaches the window.
        const auto mods = event->modifiers() & ~Qt::KeypadModifier;
        if (mods != Qt::NoModifier)
            return false;
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            if (auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
                focused && focused->window() == m_window) {
                focused->click();
                return true;
            }
            if (!m_rules.defaultButton)
                return false;
            if (usable(m_rules.defaultButton))
                m_rules.defaultButton->click();
            return true;
        }
        if (event->key() == Qt::Key_Escape) {
            if (!m_rules.cancelButton)
                return false;
            if (usable(m_rules.cancelButton))
                m_rules.cancelButton->click();
            return true;
        }
        return false;
    }

    void fit()
    {
        if (m_free)
            return;
        const QSize size = fittedSize();
        if (size.isValid() && (m_window->minimumSize() != size || m_window->maximumSize() != size))
            m_window->setFixedSize(size);
    }

    void focusFirst()
    {
        for (QWidget* w : std::as_const(m_rules.tabOrder)) {
            if (w && w->isVisibleTo(m_window) && w->isEnabled() && w->focusPolicy() != Qt::NoFocus) {
                w->setFocus(Qt::TabFocusReason);
                return;
            }
        }
    }

    QWidget* m_window;
    WindowRules m_rules;
    bool m_shown = false;
    bool m_fitQueued = false;
    bool m_free = false;
};

bool isFramed(const QWidget* window)
{
    const QWindow* handle = window->windowHandle();
    return handle && handle->isVisible() && !handle->frameMargins().isNull();
}

/// The frame around \a window's client area: its own once the window manager has framed it,
/// else that of another framed window of the program, else the one the sizes assume.
QMargins frameOf(const QWidget* window)
{
    if (isFramed(window))
        return window->windowHandle()->frameMargins();
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other != window && isFramed(other))
            return other->windowHandle()->frameMargins();
    }
    const int side = twipsToPixels(window, FrameWidthTwips) / 2;
    return {side, twipsToPixels(window, FrameHeightTwips) - side, side, side};
}

/// Puts \a window's client area where its frame lies centred on the screen's work area.
QPoint placeCentred(QWidget* window)
{
    const QScreen* screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return window->geometry().topLeft();
    const QMargins margins = frameOf(window);
    // A window not shown yet has not taken the size its rules give it.
    const QSize size = window->isVisible() ? window->size() : fittedSize(window);
    QRect frame(QPoint(), size.grownBy(margins));
    frame.moveCenter(screen->availableGeometry().center());
    // The client area's place: before the window manager frames the window, a frame's corner
    // would be taken for the client's.
    const QPoint client = frame.topLeft() + QPoint(margins.left(), margins.top());
    if (client != window->geometry().topLeft())
        window->setGeometry(QRect(client, window->size()));
    return client;
}

/// Centres the window once more when its frame turns out other than guessed, unless it has
/// been moved meanwhile.
class CentreWhenFramed final : public QObject {
public:
    CentreWhenFramed(QWidget* window, QPoint placed) : QObject(window), m_window(window), m_placed(placed)
    {
        window->windowHandle()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Expose || !m_window->windowHandle()->isExposed())
            return false;
        watched->removeEventFilter(this);
        if (isFramed(m_window) && m_window->geometry().topLeft() == m_placed)
            placeCentred(m_window);
        deleteLater();
        return false;
    }

private:
    QWidget* m_window;
    QPoint m_placed;
};

} // namespace

void centreOnScreen(QWidget* window)
{
    if (!window)
        return;
    const QPoint placed = placeCentred(window);
    if (isFramed(window))
        return;
    window->winId(); // the handle the window manager's frame is learnt through
    new CentreWhenFramed(window, placed);
}

namespace {

RulesFilter* rulesOf(QWidget* window)
{
    return static_cast<RulesFilter*>(
        window->findChild<QObject*>(QStringLiteral("WindowRulesFilter"), Qt::FindDirectChildrenOnly));
}

} // namespace

int twipsToPixels(const QWidget* window, int twips)
{
    const QScreen* screen = window ? window->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
    return qRound(twips * dpi / 1440.0);
}

void installProgramStyle()
{
    if (dynamic_cast<DropDownBelowStyle*>(QApplication::style()))
        return;
    QApplication::setStyle(new DropDownBelowStyle(QStyleFactory::create(QApplication::style()->name())));
}

void applyWindowRules(QWidget* window, const WindowRules& rules)
{
    installProgramStyle(); // before any window is built it costs nothing; here for the tests
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        // A focused button answers Enter itself, as every button on the desktop does.
        button->setAutoDefault(true);
        button->setDefault(button == rules.defaultButton);
    }
    for (QComboBox* box : window->findChildren<QComboBox*>()) {
        box->setMaxVisibleItems(MaxDropDownRows);
        // What the user typed is what counts: no completion from the list behind their back.
        if (box->isEditable())
            box->setCompleter(nullptr);
    }
    for (qsizetype i = 1; i < rules.tabOrder.size(); ++i) {
        if (rules.tabOrder[i - 1] && rules.tabOrder[i])
            QWidget::setTabOrder(rules.tabOrder[i - 1], rules.tabOrder[i]);
    }
    holdFrame(window);
    if (RulesFilter* existing = rulesOf(window))
        existing->setRules(rules);
    else
        new RulesFilter(window, rules);
}

QSize fittedSize(QWidget* window)
{
    if (RulesFilter* rules = rulesOf(window))
        return rules->fittedSize();
    return window->sizeHint();
}

void setSizeFree(QWidget* window, bool free)
{
    if (RulesFilter* rules = rulesOf(window))
        rules->setSizeFree(free);
}

} // namespace tavrin
