/*
 * Holds the optical drives read through clsOpenCD and moves their doors, whether asked by the tray
 * menu's signal or by a direct call. list must run before showMenu, which does nothing until
 * drives have been found.
 */
#include "shell/DriveDoors.h"

#include "shell/TrayMenu.h"

#include <QCoreApplication>
#include <QCursor>
#include <QMenu>

namespace tavrin {

DriveDoors::DriveDoors(OpticalDrives& drives, const QString& probeRoot, TrayMenu& menu)
    : m_drives(drives, probeRoot), m_menu(menu)
{
    connect(&m_menu, &TrayMenu::doorsRequested, this, [this](const QStringList& names, bool open) {
        QCoreApplication::processEvents();
        move(names, open);
    });
}

bool DriveDoors::list()
{
    // The list is cleared first so that a rescan keeps no drive that has gone.
    m_names.clear();
    m_drives.GetCDROM(m_names);
    m_menu.setDrives(m_names);
    return !m_names.isEmpty();
}

void DriveDoors::move(const QStringList& drives, bool open)
{
    for (const QString& drive : drives)
        m_drives.OpenCDROM(drive, open);
}

void DriveDoors::showMenu(bool open)
{
    if (m_names.isEmpty())
        return;
    (open ? m_menu.mn34 : m_menu.mn35)->exec(QCursor::pos());
}

} // namespace tavrin
