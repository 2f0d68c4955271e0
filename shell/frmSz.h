#pragma once

#include "lists/FileDialogs.h"
#include "shell/SettingsWindowModel.h"
#include "widgets/ToolTip.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QVBoxLayout;

namespace tavrin {

/// The settings window, "设置": every program-wide option on a page that scrolls inside its
/// frame, thin over a SettingsWindowModel.
///
/// Controls: the page holds the frames Fr(...) with chk(0) to chk(22) (OptionFlags' boxes),
/// Cbo(0) with la(4) (the prompt wait and its unit), Txt(0) to Txt(2) with Btn(0) to Btn(8)
/// (the sound rows), Btn(9) to Btn(11) (the music), la(0), la(1) with HS(0), HS(1) (the
/// opacities), Cbo(1) (the edge), Cbo(2), chk(97) to chk(99) and Txt(3) (the hotkey), Btn(15)
/// and Btn(17) (the password windows), la(2), Cbo(3), la(3) and la(5) (the repeat count).
/// VS scrolls the page; below it Btn(16), Btn(12), Btn(14) and Btn(13). chk(23) to chk(96) do
/// not exist.
class frmSz final : public QDialog {
    Q_OBJECT
public:
    using enum SettingsWindowModel::ButtonIndex;
    using enum SettingsWindowModel::ModifierIndex;
    enum LabelIndex : int {
        LaOpacityMain = 0,
        LaOpacityFloating = 1,
        LaRepeatLead = 2,
        LaRepeatUnit = 3,
        LaWaitUnit = 4,
        LaRepeatNote = 5,
        LabelCount
    };
    /// Txt(0) to Txt(2) are the sound rows' paths (SoundRow), Txt(3) the hotkey's key.
    enum FieldIndex : int { TxtKey = SettingsWindowModel::SoundRowCount, FieldCount };
    enum FrameIndex : int {
        FrSound,
        FrTasks,
        FrTray,
        FrStart,
        FrOpacity,
        FrAutoHide,
        FrHotkey,
        FrPrompts,
        FrMinimise,
        FrAutoLogon,
        FrFiles,
        FrPassword,
        FrRepeat,
        FrameCount
    };
    /// The outer size, the page's least height and its frame's height, in twips.
    static constexpr int WidthTwips = 7200;
    static constexpr int HeightTwips = 7260;
    static constexpr int PageHeightTwips = 9060;
    static constexpr int FrameHeightTwips = 6495;
    /// How far one position of VS moves the page, in twips; one wheel notch is two positions.
    static constexpr int ScrollStepTwips = 120;
    static constexpr int LeastScrollRange = 23;

    explicit frmSz(const SettingsLinks& links, QWidget* parent = nullptr);
    ~frmSz() override;

    SettingsWindowModel& model() { return m_model; }

    /// Btn(12) 确定: 应用, then the window closes unless a question ended the command.
    void confirm();
    /// The page's top edge in pixels below its frame's top: −120 twips for each step of VS.
    int pageTop() const;

    std::array<QCheckBox*, SettingsWindowModel::CheckCount> chk{};
    std::array<QLineEdit*, FieldCount> Txt{};
    std::array<QComboBox*, 4> Cbo{};
    std::array<QScrollBar*, 2> HS{};
    std::array<QPushButton*, SettingsWindowModel::ButtonCount> Btn{};
    std::array<QLabel*, LabelCount> la{};
    std::array<QGroupBox*, FrameCount> Fr{};
    QFrame* pageFrame = nullptr;
    QWidget* page = nullptr;
    QScrollBar* VS = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createBoxes();
    void createFields();
    void createButtons();
    void createLabelsAndBars();
    QGroupBox* frameOf(int index, QWidget* parent);
    QGroupBox* layOutSound();
    /// The frames of a few of OptionFlags' boxes.
    QGroupBox* layOutSmallFrame(int index);
    QVBoxLayout* layOutPage();
    void layOutWindow();
    void connectControls();
    void giveHints();
    void applyRules();
    void fitPage();
    void refresh();
    /// Turns the wheel's \a delta (eighths of a degree) into steps of VS, two per notch.
    void wheel(int delta);
    /// Scrolls the page so that \a control, which just took the focus, is in view.
    void showControl(QWidget* control);
    bool keyInKeyBox(QEvent* event);

    QtFilePicker m_picker;
    SettingsWindowModel m_model;
    ToolTip m_toolTip;
    /// The controls of the page in reading order, as they are laid out.
    QList<QWidget*> m_order;
    int m_wheelRemainder = 0;
    bool m_autoLogonSupported = true;
};

} // namespace tavrin
