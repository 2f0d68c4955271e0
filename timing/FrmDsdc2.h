#pragma once

#include "widgets/ToolTip.h"
#include "timing/ScheduleEditor.h"

#include <QDialog>

#include <array>

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace tavrin {

struct Options;

/// The advanced schedule's window: the dated entries and the combo boxes that build them.
/// The working folder of per-entry lists lives exactly as long as the window.
class FrmDsdc2 final : public QDialog {
    Q_OBJECT
public:
    FrmDsdc2(SettingsFile& settings, ListContext& lists, const Options& options, Ui& ui, const QDateTime& now,
             QWidget* parent = nullptr);

    ScheduleEditor& editor() { return m_editor; }

    QListWidget* ls = nullptr;
    std::array<QComboBox*, ScheduleEditor::ComboCount> Cbo{};
    std::array<QLabel*, 8> La{};
    std::array<QPushButton*, 14> Btn{};

private:
    void showEntries();
    void showCombos();
    void takeChecks();
    void clickButton(int k);

    const Options& m_options;
    ScheduleEditor m_editor;
    ToolTip m_toolTip;
    bool m_filling = false;
};

} // namespace tavrin
