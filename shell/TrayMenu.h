#pragma once

#include <QObject>
#include <QStringList>

#include <array>

class QAction;
class QMenu;
class QWidget;

namespace tavrin {

/// The tray's pop-up menu mn1 and its submenus: mn31 run a task now, mn32 choose a method,
/// mn33 the floating window, mn34 / mn35 the drive doors. Items are kept by their index, so
/// mn2[k] is item k of mn1 and separators hold their place.
class TrayMenu final : public QObject {
    Q_OBJECT
public:
    static constexpr int ItemCount = 20;
    enum Item {
        ToggleMain = 0,
        Start = 2,
        Cancel = 3,
        RunNow = 5,
        Choose = 7,
        Settings = 9,
        ShowFloating = 11,
        Floating = 12,
        OpenDoors = 14,
        CloseDoors = 15,
        About = 17,
        Exit = 19,
    };

    /// Items of mn33 by index; the others are separators.
    static constexpr int FloatingItemCount = 21;
    enum FloatingItem {
        FloatOnTop = 0,
        FloatAutoHide = 2,
        FloatFlash = 3,
        FloatEdge = 4,
        FloatHideOnPointer = 6,
        FloatNoFrame = 8,
        FloatFrameColour = 10,
        FloatBackgroundColour = 11,
        FloatTextColour = 12,
        FloatFirstStyle = 14,
        FloatLastStyle = 18,
        FloatSetPicture = 20,
    };

    explicit TrayMenu(QObject* parent = nullptr);
    ~TrayMenu() override;

    /// Puts one item per drive below "全部" in both drive menus, and disables both when
    /// there is none.
    void setDrives(const QStringList& drives);
    /// The enabled states of a running run (\a active) or of none.
    void setRunActive(bool active);
    /// Shows "推迟 10 分钟" while the run can be put later.
    void setPostponable(bool postponable);
    /// Item 0's caption for a main window that is \a visible or not.
    void setMainVisible(bool visible);
    /// Whether the settings and about windows are part of the program (their items stay
    /// greyed out while not).
    void setWindowsAvailable(bool settings, bool about);

    QMenu* mn1 = nullptr;
    /// "推迟 10 分钟", after 取消 and kept out of mn2's numbering.
    QAction* mnPostpone = nullptr;
    std::array<QAction*, ItemCount> mn2{};
    QMenu* mn31 = nullptr;
    QMenu* mn32 = nullptr;
    QMenu* mn33 = nullptr;
    QMenu* mn34 = nullptr;
    QMenu* mn35 = nullptr;
    /// mn33's items by index; mn42, its item 4's submenu, with the four edges.
    std::array<QAction*, FloatingItemCount> mn33Items{};
    QMenu* mn42 = nullptr;
    std::array<QAction*, 4> mn42Items{};

signals:
    void toggleMainRequested();
    void startRequested();
    void cancelRequested();
    void postponeRequested();
    void runNowRequested(int kind);
    void methodChosen(int method);
    void doorsRequested(const QStringList& drives, bool open);
    void exitRequested();
    /// Item 9, "设置...".
    void settingsRequested();
    /// Item 17, "关于...".
    void aboutRequested();
    /// A command of mn33 (not item 4, whose submenu opens), or the item "显示悬浮窗".
    void floatingItemTriggered(int item);
    void showFloatingTriggered();
    /// An edge of mn42 chosen.
    void edgeChosen(int edge);

private:
    QMenu* submenu(int k) const;
    void addItems();
    void fillSubmenus();
    void fillFloatingMenu();
    void fillDoorMenu(QMenu* menu, bool open);
    void showRunState();

    QStringList m_drives;
    bool m_runActive = false;
    bool m_runStateShown = false;
    bool m_settingsAvailable = true;
    bool m_aboutAvailable = true;
};

} // namespace tavrin
