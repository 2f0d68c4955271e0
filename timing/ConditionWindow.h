#pragma once

#include "timing/ConditionSettings.h"
#include "timing/MonitorKinds.h"
#include "widgets/ToolTip.h"

#include <QDialog>

#include <array>
#include <functional>

class QComboBox;
class QHBoxLayout;
class QVBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace tavrin {

class SettingsFile;
class Ui;
class WindowSystem;

/// The condition window of one monitor method: a sentence of labels and lists, read from
/// and written to its section of the settings file.
class ConditionWindow : public QDialog {
    Q_OBJECT
public:
    /// Loads the window of \a method (5 to 8) from \a file. \a windows serves the program
    /// monitor's title capture and may be null elsewhere.
    ConditionWindow(int method, SettingsFile& file, Ui& ui, WindowSystem* windows, QWidget* parent = nullptr);
    ~ConditionWindow() override;

    /// What the controls hold now.
    ConditionSettings current() const;
    /// Replaces what the controls hold (the command line fills them this way).
    void setCurrent(const ConditionSettings& settings);

    /// 确定: checks the typed number, writes the section and closes.
    void confirm();
    /// 应用: checks the typed number and writes the section.
    void apply();

    /// Opens the process picker for the program monitor; set by the shell.
    std::function<void(ConditionWindow&)> pickProcess;

    // Controls, by the indexes of the control table:
    //   Co[CoHours..CoSeconds]  the delay; Co[CoChoice] the first choice of the sentence;
    //                           Co[CoSecondField], Co[CoThirdField] the sentence's further
    //                           choices, threshold lists or typed number (the monitor's row
    //                           in MonitorKinds says which)
    //   la[k]                   the sentence's labels; la[LaProgramName] the program's
    //   cb[Cb...]               the buttons; cb[CbCapture..CbAddProcess] only for a program
    //   te                      the program's name; ti the title capture's timer
    using enum ConditionSettings::ListIndex;
    enum LabelIndex : int { LaProgramName = 5 };
    enum ButtonIndex : int {
        CbOk = 0,
        CbApply = 1,
        CbCancel = 2,
        CbCapture = 3,
        CbCaptureHelp = 4,
        CbAddProcess = 5
    };

    std::array<QComboBox*, 6> Co{};
    std::array<QLabel*, 6> la{};
    std::array<QPushButton*, 6> cb{};
    QLineEdit* te = nullptr;
    QTimer* ti = nullptr;

protected:
    void done(int result) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildSentence();
    QLabel* label(int i, const QString& text);
    void addPieces(QHBoxLayout* row, const std::vector<SentencePiece>& pieces);
    void buildProgramRows(QVBoxLayout* layout);
    void buildButtons(QVBoxLayout* layout);
    void toggleCapture();
    void captureTick();
    QComboBox* numberCombo() const;
    void validateNumber();

    int m_method;
    const MonitorKindInfo& m_kind;
    ToolTip m_toolTip;
    SettingsFile& m_file;
    Ui& m_ui;
    WindowSystem* m_windows;
    QStringList m_history;
    bool m_closing = false;
};

/// Memory monitor window.
class FrmNcjc final : public ConditionWindow {
public:
    FrmNcjc(SettingsFile& file, Ui& ui, QWidget* parent = nullptr);
};

/// Processor monitor window.
class FrmCPUjc final : public ConditionWindow {
public:
    FrmCPUjc(SettingsFile& file, Ui& ui, QWidget* parent = nullptr);
};

/// Network monitor window.
class FrmWljc final : public ConditionWindow {
public:
    FrmWljc(SettingsFile& file, Ui& ui, QWidget* parent = nullptr);
};

/// Program monitor window.
class FrmCxjc final : public ConditionWindow {
public:
    FrmCxjc(SettingsFile& file, Ui& ui, WindowSystem* windows, QWidget* parent = nullptr);
};

} // namespace tavrin
