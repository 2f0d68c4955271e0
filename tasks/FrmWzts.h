#pragma once

#include "lists/FileDialogs.h"
#include "tasks/FrmWztsModel.h"
#include "widgets/ToolTip.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tavrin {

/// The text reminder's settings window, "文字提示": the text, the auto-close seconds, on top,
/// the sound and its test play. In entry mode it edits an advanced-schedule entry's copy.
///
/// Controls, in reading order: the text txt0(0); lb(0), co, lb(1) (the auto-close seconds);
/// chk(0)-chk(2); the sound file txt1 with cb(3)-cb(5); then cb(0), cb(2), cb(1).
class FrmWzts final : public QDialog {
    Q_OBJECT
public:
    enum ButtonIndex { CbOk, CbApply, CbCancel, CbAddSound, CbTestPlay, CbStopTest };
    enum CheckIndex { ChkOnTop, ChkPlaySound, ChkLoop };
    enum LabelIndex { LbCloseBefore, LbCloseAfter };

    FrmWzts(SettingsFile& file, ListContext& lists, const Options& options, Ui& ui, SoundPlayer& sound,
            QWidget* parent = nullptr);
    ~FrmWzts() override;

    FrmWztsModel& model() { return m_model; }

    /// cb(0) 确定: saves and closes; stays open when the check refused.
    void confirm();
    /// cb(1) 应用.
    void apply();
    /// What the controls show now, saved or not.
    TextReminderSettings shownValues() const;

    std::array<QPlainTextEdit*, 1> txt0{};
    QLineEdit* txt1 = nullptr;
    QComboBox* co = nullptr;
    std::array<QCheckBox*, 3> chk{};
    std::array<QPushButton*, 6> cb{};
    std::array<QLabel*, 2> lb{};

private:
    void createControls();
    void layOutControls();
    /// The hints, and the buttons and boxes wired to the model.
    void connectControls();
    /// Keys, reading order, size and placement.
    void applyRules();
    void showValues();
    void takeValues();
    void enableSoundControls();

    QtFilePicker m_picker;
    FrmWztsModel m_model;
    ToolTip m_toolTip;
};

} // namespace tavrin
