#pragma once

#include "lists/FileDialogs.h"
#include "widgets/ToolTip.h"
#include "tasks/FrmWztsModel.h"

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
class FrmWzts final : public QDialog {
    Q_OBJECT
public:
    FrmWzts(SettingsFile& file, ListContext& lists, const Options& options, Ui& ui, SoundPlayer& sound,
            QWidget* parent = nullptr);
    ~FrmWzts() override;

    FrmWztsModel& model() { return m_model; }

    /// cb(0) 确定: saves and closes; stays open when the check refused.
    void confirm();
    /// cb(1) 应用.
    void apply();

    std::array<QPlainTextEdit*, 1> txt0{};
    QLineEdit* txt1 = nullptr;
    QComboBox* co = nullptr;
    std::array<QCheckBox*, 3> chk{};
    std::array<QPushButton*, 6> cb{};
    std::array<QLabel*, 2> lb{};

private:
    void showValues();
    void takeValues();
    void enableSoundControls();

    QtFilePicker m_picker;
    FrmWztsModel m_model;
    ToolTip m_toolTip;
};

} // namespace tavrin
