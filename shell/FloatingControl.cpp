/*
 * Links the tray menu's floating-window items to a frmSx window that is created on first need and
 * saved on unload. Each menu command changes the window's options and then reapplies them through
 * frmSxShengXiao. The menu's checks are synced from those options whenever the menu is about to
 * show. Model changes step the window's traffic light while a run is active. The control is also
 * the window's FloatingHost, and it offers the main window's visibility and colour, the tray popup
 * and the remaining time.
 */
#include "shell/FloatingControl.h"

#include "core/Options.h"
#include "core/StringTable.h"
#include "floating/TrafficLight.h"
#include "lists/FileDialogs.h"
#include "platform/Platform.h"
#include "shell/TrayAndHotkeys.h"
#include "timing/MainWindowModel.h"
#include "timing/frmZhu.h"

#include <QAction>
#include <QMenu>

namespace tavrin {

FloatingControl::FloatingControl(const Links& links)
    : m_platform(links.platform), m_ui(links.ui), m_settings(links.settings), m_options(links.options),
      m_tray(links.tray), m_model(links.model), m_mainWindow(links.mainWindow)
{
    connectMenu();
    // Both signals lead to runLight, so the light steps on status updates as well as other model
    // changes.
    connect(&m_model, &MainWindowModel::statusChanged, this, &FloatingControl::runLight);
    connect(&m_model, &MainWindowModel::changed, this, &FloatingControl::runLight);
}

FloatingControl::~FloatingControl() = default;

void FloatingControl::connectMenu()
{
    TrayMenu& menu = m_tray.menu();
    connect(menu.mn1, &QMenu::aboutToShow, this, &FloatingControl::syncMenu);
    connect(&menu, &TrayMenu::showFloatingTriggered, this, &FloatingControl::toggleShown);
    connect(&menu, &TrayMenu::floatingItemTriggered, this, &FloatingControl::command);
    connect(&menu, &TrayMenu::edgeChosen, this, [this](int edge) {
        frmSx& w = loaded();
        w.options().edge = edge;
        // A docked window goes to its new edge at once, not at the pointer's next visit.
        w.frmSxShengXiao();
    });
    // Outside Wayland sessions, every docking item stays enabled.
    if (!m_platform.desktopSession.isWayland())
        return;
    // The program cannot place its window at a screen edge there: docking is greyed out and
    // says why.
    menu.mn33->setToolTipsVisible(true);
    for (int k : {TrayMenu::FloatAutoHide, TrayMenu::FloatFlash, TrayMenu::FloatEdge}) {
        menu.mn33Items[k]->setEnabled(false);
        menu.mn33Items[k]->setToolTip(LoadResText(Text::DockingUnavailable));
    }
}

frmSx& FloatingControl::loaded()
{
    // The window is built only once, loaded from the settings with the main window's colour as its
    // default, and given the second stored opacity.
    if (!m_window) {
        FloatingHost& host = *this;
        m_window = std::make_unique<frmSx>(m_platform.clock, m_ui, m_platform.desktopSession, host);
        m_window->load(m_settings, mainWindowColour());
        m_window->setOpacity(m_options.Opacity[1]);
    }
    return *m_window;
}

void FloatingControl::load()
{
    loaded().showAsChecked();
}

void FloatingControl::unload()
{
    // If the window was never created, the settings are left untouched.
    if (m_window)
        m_window->unload(m_settings);
}

void FloatingControl::restoreDefaults()
{
    loaded().resetToDefaults(mainWindowColour());
}

void FloatingControl::toggleShown()
{
    frmSx& w = loaded();
    w.options().shown = !w.options().shown;
    w.showAsChecked();
}

void FloatingControl::syncMenu()
{
    // Before the window exists, the checks stay as they are.
    if (!m_window)
        return;
    const FloatingOptions& o = m_window->options();
    TrayMenu& menu = m_tray.menu();
    menu.mn2[TrayMenu::ShowFloating]->setChecked(o.shown);
    const auto check = [&menu](int k, bool on) { menu.mn33Items[k]->setChecked(on); };
    check(TrayMenu::FloatOnTop, o.onTop);
    check(TrayMenu::FloatAutoHide, o.autoHide);
    check(TrayMenu::FloatFlash, o.flash);
    check(TrayMenu::FloatHideOnPointer, o.hideOnPointer);
    check(TrayMenu::FloatNoFrame, o.noFrame);
    // Style items map to style numbers by offset: FloatFirstStyle + 2 is checked when style is 2.
    for (int k = TrayMenu::FloatFirstStyle; k <= TrayMenu::FloatLastStyle; ++k)
        check(k, o.style == k - TrayMenu::FloatFirstStyle);
    // Edge items are indexed by edge number, so exactly the item matching o.edge is checked.
    for (int edge = 0; edge < int(menu.mn42Items.size()); ++edge)
        menu.mn42Items[edge]->setChecked(o.edge == edge);
}

void FloatingControl::command(int item)
{
    // loaded makes sure m_window exists, which chooseColour, choosePicture and the final reapply
    // depend on.
    FloatingOptions& o = loaded().options();
    switch (item) {
    case TrayMenu::FloatOnTop:
        o.onTop = !o.onTop;
        break;
    case TrayMenu::FloatAutoHide:
        o.autoHide = !o.autoHide;
        break;
    case TrayMenu::FloatFlash:
        o.flash = !o.flash;
        break;
    case TrayMenu::FloatHideOnPointer:
        o.hideOnPointer = !o.hideOnPointer;
        break;
    case TrayMenu::FloatNoFrame:
        o.noFrame = !o.noFrame;
        break;
    case TrayMenu::FloatFrameColour:
    case TrayMenu::FloatBackgroundColour:
    case TrayMenu::FloatTextColour:
        chooseColour(item);
        break;
    case TrayMenu::FloatSetPicture:
        choosePicture();
        break;
    default:
        if (item >= TrayMenu::FloatFirstStyle && item <= TrayMenu::FloatLastStyle)
            o.style = item - TrayMenu::FloatFirstStyle;
        break;
    }
    // This runs after every item, including colours and the picture, so each change shows at once.
    m_window->frmSxShengXiao();
}

void FloatingControl::chooseColour(int item)
{
    FloatingOptions& o = m_window->options();
    // Any item other than frame or background falls through to the text colour.
    quint32& target = item == TrayMenu::FloatFrameColour        ? o.frameColour
                      : item == TrayMenu::FloatBackgroundColour ? o.backgroundColour
                                                                : o.textColour;
    // The dialog works on a copy, and only when it returns true is the copy written back.
    quint32 colour = target;
    if (ShowColorDialog(m_window.get(), colour))
        target = colour;
}

void FloatingControl::choosePicture()
{
    QStringList paths;
    // Only the first chosen path is used.
    if (ShowFileDialog(&m_mainWindow, FileDialogMode::OpenOne, LoadResText(Text::PictureFileFilter), paths,
                       m_options.flag(OptResolveShortcuts)) &&
        !paths.isEmpty())
        m_window->setPicturePath(paths.first());
}

void FloatingControl::runLight()
{
    // The lights take turns with the clock's second while a run is active.
    if (m_window && m_model.isRunActive())
        m_window->setLight(TrafficLightRed + int(m_platform.clock.epochMs() / 1000 % TrafficLightCount));
}

bool FloatingControl::isMainWindowVisible() const
{
    // A minimized main window counts as not visible.
    return m_mainWindow.isVisible() && !m_mainWindow.isMinimized();
}

void FloatingControl::toggleMainWindow()
{
    m_tray.toggleMainWindow();
}

void FloatingControl::popupMenu(QPoint globalPos)
{
    TrayMenu& menu = m_tray.menu();
    // The menu is told whether the main window is shown before it opens.
    menu.setMainVisible(isMainWindowVisible());
    menu.mn1->exec(globalPos);
}

QString FloatingControl::remainingTime() const
{
    // The result is empty while no run is active.
    return m_model.isRunActive() ? m_model.statusLine(MainWindowModel::TeRemainingTime) : QString();
}

quint32 FloatingControl::mainWindowColour() const
{
    const QColor c = m_mainWindow.palette().color(QPalette::Window);
    // Colours are packed with red in the low byte, then green, then blue: (0x10, 0x20, 0x30) gives
    // 0x302010.
    return quint32(c.red()) | quint32(c.green()) << 8 | quint32(c.blue()) << 16;
}

} // namespace tavrin
