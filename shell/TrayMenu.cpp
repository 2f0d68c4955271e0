/*
 * Builds the tray menu tree once, in the constructor. addItems lays out mn1's positions from the
 * Item enum, and fillSubmenus fills the run-now, method and floating submenus; every action only
 * emits a signal carrying an index. setDrives rebuilds the two drive-door menus. setRunActive and
 * setWindowsAvailable store state that showRunState turns into enabled items. mn1 has no parent
 * and is deleted in the destructor; the submenus and actions hang below it.
 */
#include "shell/TrayMenu.h"

#include "core/StringTable.h"
#include "core/Types.h"
#include "timing/MainWindowModel.h"

#include <QAction>
#include <QMenu>

namespace tavrin {

namespace {

// Item 12's submenu by index, as string ids; 0 is a separator.
constexpr int FloatingItems[21] = {
    Text::MenuOnTop,           0,
    Text::MenuAutoHide,        Text::MenuFlashWhenHidden,
    Text::MenuHidePosition,    0,
    Text::MenuHideOnPointer,   0,
    Text::MenuNoFrame,         0,
    Text::MenuFrameColour,     Text::MenuBackgroundColour,
    Text::MenuTextColour,      0,
    Text::MenuTrafficLight,    Text::MenuTime,
    Text::MenuTimeTransparent, Text::MenuPicture,
    Text::MenuTimeAndPicture,  0,
    Text::MenuSetPicture,
};

// The string id of plain item k's caption; 0 for submenus and separators.
int itemCaption(int k)
{
    // Positions that are neither listed here nor a submenu return 0 and become separators.
    // addItems asks submenu() first, so submenu positions never reach this lookup.
    switch (k) {
    case TrayMenu::ToggleMain:
        return Text::HideMainWindow;
    case TrayMenu::Start:
        return Text::MenuStart;
    case TrayMenu::Cancel:
        return Text::MenuCancel;
    case TrayMenu::Settings:
        return Text::MenuSettings;
    case TrayMenu::ShowFloating:
        return Text::MenuShowFloatingWindow;
    case TrayMenu::About:
        return Text::MenuAbout;
    case TrayMenu::Exit:
        return Text::MenuExit;
    default:
        return 0;
    }
}

} // namespace

TrayMenu::TrayMenu(QObject* parent) : QObject(parent)
{
    // The five submenus must exist before addItems, which inserts them through submenu(k).
    mn1 = new QMenu;
    mn1->setObjectName(QStringLiteral("mn1"));
    mn31 = new QMenu(LoadResText(Text::MenuNow), mn1);
    mn32 = new QMenu(LoadResText(Text::MenuChecked), mn1);
    mn33 = new QMenu(LoadResText(Text::MenuFloatingWindow), mn1);
    mn34 = new QMenu(LoadResText(Text::MenuOpenDoor), mn1);
    mn35 = new QMenu(LoadResText(Text::MenuCloseDoor), mn1);
    addItems();
    fillSubmenus();

    // The connections come after addItems because that is where mn2 is filled.
    connect(mn2[ToggleMain], &QAction::triggered, this, &TrayMenu::toggleMainRequested);
    connect(mn2[Start], &QAction::triggered, this, &TrayMenu::startRequested);
    connect(mn2[Cancel], &QAction::triggered, this, &TrayMenu::cancelRequested);
    connect(mn2[Exit], &QAction::triggered, this, &TrayMenu::exitRequested);
    connect(mn2[Settings], &QAction::triggered, this, &TrayMenu::settingsRequested);
    connect(mn2[About], &QAction::triggered, this, &TrayMenu::aboutRequested);
    // With no drives, both door menus hold only the "all" entry and are disabled. The first
    // setRunActive call always applies, because m_runStateShown starts false.
    setDrives({});
    setRunActive(false);
}

QMenu* TrayMenu::submenu(int k) const
{
    switch (k) {
    case RunNow:
        return mn31;
    case Choose:
        return mn32;
    case Floating:
        return mn33;
    case OpenDoors:
        return mn34;
    case CloseDoors:
        return mn35;
    default:
        return nullptr;
    }
}

void TrayMenu::addItems()
{
    // Position k becomes mn2[k] whatever its kind. For example, k = 0 is a captioned action, k = 1
    // is a separator and k = 5 is the RunNow submenu. The objectName "mn2_k" lets each one be
    // found by index.
    for (int k = 0; k < ItemCount; ++k) {
        QAction* item = nullptr;
        if (QMenu* menu = submenu(k))
            item = mn1->addMenu(menu);
        else if (const int caption = itemCaption(k))
            item = mn1->addAction(LoadResText(caption));
        else
            item = mn1->addSeparator();
        item->setObjectName(QStringLiteral("mn2_%1").arg(k));
        mn2[k] = item;
    }
    // The default action is the one a double click would use and is shown emphasised.
    mn1->setDefaultAction(mn2[ToggleMain]);
    mn2[ShowFloating]->setCheckable(true);
    // mnPostpone is inserted in front of position Cancel + 1, so it sits directly after Cancel
    // while mn2's numbering stays unchanged. It starts hidden until setPostponable shows it.
    mnPostpone = new QAction(LoadResText(Text::TrayPostpone), mn1);
    mnPostpone->setObjectName(QStringLiteral("mnPostpone"));
    mnPostpone->setVisible(false);
    mn1->insertAction(mn2[Cancel + 1], mnPostpone);
    connect(mnPostpone, &QAction::triggered, this, &TrayMenu::postponeRequested);
}

void TrayMenu::fillSubmenus()
{
    // Task captions are consecutive string ids, so kind k reads TaskShutDown + k and emits k
    // itself.
    for (int kind = 0; kind < TaskKindCount; ++kind)
        mn31->addAction(LoadResText(Text::TaskShutDown + kind), this,
                        [this, kind] { emit runNowRequested(kind); });
    for (int method = 0; method < TimingMethodCount; ++method)
        mn32->addAction(MainWindowModel::comboText(MainWindowModel::CboMethod, method), this,
                        [this, method] { emit methodChosen(method); });
    fillFloatingMenu();
}

void TrayMenu::fillFloatingMenu()
{
    // mn42 is built before the mn33 loop so it is ready to be added at FloatEdge. Its four edge
    // captions are consecutive ids from MenuEdgeTop.
    mn42 = new QMenu(LoadResText(Text::MenuHidePosition), mn33);
    mn42->setObjectName(QStringLiteral("mn42"));
    for (int edge = 0; edge < int(mn42Items.size()); ++edge) {
        mn42Items[edge] = mn42->addAction(LoadResText(Text::MenuEdgeTop + edge), this,
                                          [this, edge] { emit edgeChosen(edge); });
        mn42Items[edge]->setCheckable(true);
    }
    for (int k = 0; k < FloatingItemCount; ++k) {
        const int id = FloatingItems[k];
        QAction* item = nullptr;
        // Position FloatEdge opens mn42 instead of emitting, so floatingItemTriggered never
        // carries 4. Every other non-zero id emits its mn33 index k.
        if (k == FloatEdge)
            item = mn33->addMenu(mn42);
        else if (id)
            item = mn33->addAction(LoadResText(id), this, [this, k] { emit floatingItemTriggered(k); });
        else
            item = mn33->addSeparator();
        item->setObjectName(QStringLiteral("mn33_%1").arg(k));
        // Only the on-top, auto-hide, flash, hide-on-pointer and no-frame items and positions 14
        // to 18 are checkable. The colour items, the set-picture item and the separators are not.
        const bool checkable = k == FloatOnTop || k == FloatAutoHide || k == FloatFlash ||
                               k == FloatHideOnPointer || k == FloatNoFrame ||
                               (k >= FloatFirstStyle && k <= FloatLastStyle);
        item->setCheckable(checkable);
        mn33Items[k] = item;
    }
    connect(mn2[ShowFloating], &QAction::triggered, this, &TrayMenu::showFloatingTriggered);
}

TrayMenu::~TrayMenu()
{
    // Deleting mn1 also takes its child submenus (mn42 through mn33) and the actions they own.
    delete mn1;
}

void TrayMenu::fillDoorMenu(QMenu* menu, bool open)
{
    // Clearing drops the previous drive items before they are rebuilt. The "all" entry emits
    // m_drives as it stands when triggered, while each drive item captured its own name.
    menu->clear();
    menu->addAction(LoadResText(Text::MenuAll), this, [this, open] { emit doorsRequested(m_drives, open); });
    menu->addSeparator();
    for (const QString& drive : m_drives)
        menu->addAction(drive, this, [this, drive, open] { emit doorsRequested({drive}, open); });
}

void TrayMenu::setDrives(const QStringList& drives)
{
    m_drives = drives;
    fillDoorMenu(mn34, true);
    fillDoorMenu(mn35, false);
    // Both door items are disabled while the list is empty.
    mn2[OpenDoors]->setEnabled(!drives.isEmpty());
    mn2[CloseDoors]->setEnabled(!drives.isEmpty());
}

void TrayMenu::setRunActive(bool active)
{
    // Asked on every tick of a run; the entries change only when the run starts or ends.
    if (active == m_runActive && m_runStateShown)
        return;
    m_runActive = active;
    m_runStateShown = true;
    showRunState();
}

void TrayMenu::showRunState()
{
    // Example: a running run enables only Cancel among these items. With no run, Settings and
    // About also need their windows to be available.
    const bool active = m_runActive;
    mn2[Start]->setEnabled(!active);
    mn2[Cancel]->setEnabled(active);
    mn2[Choose]->setEnabled(!active);
    mn2[Settings]->setEnabled(!active && m_settingsAvailable);
    mn2[About]->setEnabled(!active && m_aboutAvailable);
}

void TrayMenu::setPostponable(bool postponable)
{
    // The visibility is touched only when it differs.
    if (mnPostpone->isVisible() != postponable)
        mnPostpone->setVisible(postponable);
}

void TrayMenu::setMainVisible(bool visible)
{
    mn2[ToggleMain]->setText(LoadResText(visible ? Text::HideMainWindow : Text::ShowMainWindow));
}

void TrayMenu::setWindowsAvailable(bool settings, bool about)
{
    // setWindowsAvailable calls showRunState directly, so it applies even before any run state has
    // been set.
    m_settingsAvailable = settings;
    m_aboutAvailable = about;
    showRunState();
}

} // namespace tavrin
