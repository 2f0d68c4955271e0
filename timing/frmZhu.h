#pragma once

#include "timing/RunControls.h"
#include "widgets/ToolTip.h"

#include <QWidget>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;

namespace tavrin {

class MainWindowModel;
class SecondTimer;
class StatusBox;

/// The main window: shows the model and forwards clicks to it. Buttons whose work lies
/// outside the timing run are reported as signals for the shell to handle.
class frmZhu final : public QWidget {
    Q_OBJECT
public:
    /// Outer size of the window in twips.
    static constexpr int WidthTwips = 4590;
    static constexpr int HeightTwips = 5685;

    explicit frmZhu(MainWindowModel& model, QWidget* parent = nullptr);
    ~frmZhu() override;

    /// Pixels per twip on the window's screen.
    double pixelsPerTwip() const;
    int twips(int pixels) const;
    int pixels(int twips) const;
    /// The window's outer size in twips, frame included, as its fonts make it: never below
    /// WidthTwips × HeightTwips, the same whichever method is chosen.
    QSize outerSizeTwips();

    /// Starts the uptime line's timer; \a msIntoSecond tells the phase of the uptime's second.
    void startTitleTimer(std::function<qint64()> msIntoSecond);
    void stopTitleTimer();

    /// Greys out the drive buttons when there is no optical drive.
    void setDriveButtonsEnabled(bool enabled);

    // Controls, by the indexes of the control table:
    //   cbo[Cbo...]                the method list, then the countdown's hours, minutes and
    //                              seconds, the idle delay's, and the once method's day, hour,
    //                              minute and second
    //   chk[k]                     the task boxes, k a TaskKind
    //   cb[Cb...]                  the buttons below (cb[8] does not exist)
    //   te[Te...]                  the status lines
    //   fr[Fr...]                  the three frames
    //   la[La...]                  the units after the lists: three of the durations', four
    //                              of the once method's
    using enum RunControls::ComboIndex;
    using enum RunControls::StatusLineIndex;
    enum ButtonIndex : int {
        CbStart = 0,
        CbCancel = 1,
        CbExit = 2,
        CbHelp = 3,
        CbOpenDoor = 4,
        CbCloseDoor = 5,
        CbHide = 6,
        CbSettings = 7,
        CbPresentDate = 9,
        CbCondition = 10,
        CbFloating = 11,
        CbAbout = 12,
        CbCount = 13,
    };
    enum FrameIndex : int { FrMethod = 0, FrInputs = 1, FrTasks = 2 };
    enum LabelIndex : int {
        LaDurationHours = 9,
        LaDurationMinutes = 10,
        LaDurationSeconds = 11,
        LaOnceDay = 12,
        LaOnceHour = 13,
        LaOnceMinute = 14,
        LaOnceSecond = 15,
    };

    std::array<QComboBox*, RunControls::ComboCount> cbo{};
    std::array<QCheckBox*, TaskKindCount> chk{};
    std::array<QPushButton*, CbCount> cb{};
    std::array<StatusBox*, RunControls::StatusLineCount> te{};
    std::array<QGroupBox*, 3> fr{};
    std::array<QLabel*, 16> la{};

signals:
    void exitRequested();
    void helpRequested();
    void hideRequested();
    /// CB(10): the chosen method's condition window.
    void conditionRequested(int method);
    /// CB(4) (\a open true) and CB(5): the drive-door menu.
    void doorMenuRequested(bool open);
    /// CB(11): show or hide the floating window.
    void floatingRequested();
    /// CB(7): the settings window.
    void settingsRequested();
    /// CB(12): the about window.
    void aboutRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void buildLists();
    void buildButtons();
    void buildTasks();
    QGridLayout* buildButtonRows();
    QFrame* buildStatusPanel();
    void connectButtons();
    void applyRules();
    void refresh();
    void refreshStatus();

    MainWindowModel& m_model;
    ToolTip m_toolTip;
    SecondTimer* m_TmrTitle = nullptr;
    /// The method's inputs: durations, the once row, the condition button.
    enum PageIndex : int { PageDuration = 0, PageOnce = 1, PageCondition = 2 };
    std::array<QWidget*, 3> m_pages{};
    bool m_drivesEnabled = true;
    bool m_wasIdle = true;
};

} // namespace tavrin
