#pragma once

#include "probes/clsOpenCD.h"

#include <QObject>
#include <QStringList>

namespace tavrin {

class TrayMenu;

/// The doors of the optical drives, moved from the tray menu, from the main window's door
/// buttons (through a menu of the drives) and from the command line.
class DriveDoors final : public QObject {
public:
    /// The drives are read below \a probeRoot ("/" on a real machine); \a menu is the tray
    /// menu whose door submenus list them.
    DriveDoors(OpticalDrives& drives, const QString& probeRoot, TrayMenu& menu);

    /// Finds the drives and puts them in the menus; false when there is none.
    bool list();
    /// The drives found ("sr0", ...).
    const QStringList& names() const { return m_names; }
    /// Opens (\a open true) or closes the doors of \a drives.
    void move(const QStringList& drives, bool open);
    /// The menu of the drives whose door to open or close, at the mouse.
    void showMenu(bool open);

private:
    clsOpenCD m_drives;
    QStringList m_names;
    TrayMenu& m_menu;
};

} // namespace tavrin
