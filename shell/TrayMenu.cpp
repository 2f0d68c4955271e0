#include "shell/TrayMenu.h"

#include "core/StringTable.h"
#include "core/Types.h"
#include "timing/MainWindowModel.h"

#include <QAction>
#include <QMenu>

namespace tavrin {

namespace {

// Item 12's submenu, by index; empty entries are separators.
const char* const FloatingItems[21] = {
    "始终在上",       "",     "自动隐藏",       "自动隐藏时闪烁",
    "自动隐藏的位置", "",     "鼠标指向时隐藏", "",
    "无边框",         "",     "边框颜色...",    "背景颜色...",
    "字体颜色...",    "",     "红绿灯",         "时间",
    "时间(透明)",     "图片", "时间与图片",     "",
    "设置图片...",
};

} // namespace

TrayMenu::TrayMenu(QObject* parent) : QObject(parent)
{
    mn1 = new QMenu;
    mn1->setObjectName(QStringLiteral("mn1"));
    mn31 = new QMenu(QStringLiteral("立即"), mn1);
    mn32 = new QMenu(QStringLiteral("选中"), mn1);
    mn33 = new QMenu(QStringLiteral("悬浮窗"), mn1);
    mn34 = new QMenu(QStringLiteral("打开光驱"), mn1);
    mn35 = new QMenu(QStringLiteral("关闭光驱"), mn1);
    const std::array<QString, ItemCount> captions = {
        LoadResText(700),
        {},
        QStringLiteral("开始计时"),
        QStringLiteral("取消计时"),
        {},
        {},
        {},
        {},
        {},
        QStringLiteral("设置..."),
        {},
        QStringLiteral("显示悬浮窗"),
        {},
        {},
        {},
        {},
        {},
        QStringLiteral("关于..."),
        {},
        QStringLiteral("退出"),
    };
    for (int k = 0; k < ItemCount; ++k) {
        QAction* item = nullptr;
        switch (k) {
        case RunNow:
            item = mn1->addMenu(mn31);
            break;
        case Choose:
            item = mn1->addMenu(mn32);
            break;
        case Floating:
            item = mn1->addMenu(mn33);
            break;
        case OpenDoors:
            item = mn1->addMenu(mn34);
            break;
        case CloseDoors:
            item = mn1->addMenu(mn35);
            break;
        default:
            item = captions[k].isEmpty() ? mn1->addSeparator() : mn1->addAction(captions[k]);
        }
        item->setObjectName(QStringLiteral("mn2_%1").arg(k));
        mn2[k] = item;
    }
    mn1->setDefaultAction(mn2[ToggleMain]);
    mn2[ShowFloating]->setCheckable(true);

    for (int kind = 0; kind < TaskKindCount; ++kind)
        mn31->addAction(LoadResText(170 + kind), this, [this, kind] { emit runNowRequested(kind); });
    for (int method = 0; method < TimingMethodCount; ++method)
        mn32->addAction(MainWindowModel::comboText(0, method), this,
                        [this, method] { emit methodChosen(method); });
    for (const char* caption : FloatingItems) {
        QAction* item = *caption ? mn33->addAction(QString::fromUtf8(caption)) : mn33->addSeparator();
        item->setEnabled(false); // the floating window is not part of the program yet
    }
    mn2[ShowFloating]->setEnabled(false);
    mn2[Floating]->setEnabled(false);

    connect(mn2[ToggleMain], &QAction::triggered, this, &TrayMenu::toggleMainRequested);
    connect(mn2[Start], &QAction::triggered, this, &TrayMenu::startRequested);
    connect(mn2[Cancel], &QAction::triggered, this, &TrayMenu::cancelRequested);
    connect(mn2[Exit], &QAction::triggered, this, &TrayMenu::exitRequested);
    setDrives({});
    setRunActive(false);
}

TrayMenu::~TrayMenu()
{
    delete mn1;
}

void TrayMenu::fillDoorMenu(QMenu* menu, bool open)
{
    menu->clear();
    menu->addAction(QStringLiteral("全部"), this, [this, open] { emit doorsRequested(m_drives, open); });
    menu->addSeparator();
    for (const QString& drive : m_drives)
        menu->addAction(drive, this, [this, drive, open] { emit doorsRequested({drive}, open); });
}

void TrayMenu::setDrives(const QStringList& drives)
{
    m_drives = drives;
    fillDoorMenu(mn34, true);
    fillDoorMenu(mn35, false);
    mn2[OpenDoors]->setEnabled(!drives.isEmpty());
    mn2[CloseDoors]->setEnabled(!drives.isEmpty());
}

void TrayMenu::setRunActive(bool active)
{
    m_runActive = active;
    mn2[Start]->setEnabled(!active);
    mn2[Cancel]->setEnabled(active);
    mn2[Choose]->setEnabled(!active);
    mn2[Settings]->setEnabled(!active && m_settingsAvailable);
    mn2[About]->setEnabled(!active && m_aboutAvailable);
}

void TrayMenu::setMainVisible(bool visible)
{
    mn2[ToggleMain]->setText(LoadResText(visible ? 700 : 650));
}

void TrayMenu::setWindowsAvailable(bool settings, bool about)
{
    m_settingsAvailable = settings;
    m_aboutAvailable = about;
    setRunActive(m_runActive);
}

} // namespace tavrin
