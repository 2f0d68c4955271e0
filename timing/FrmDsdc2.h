#pragma once

#include "timing/ScheduleEditor.h"
#include "widgets/ToolTip.h"

#include <QDialog>

#include <array>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QVBoxLayout;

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

    // Controls, by the indexes of the control table:
    //   ls                      the entries
    //   Cbo[Cbo...]             year, month, day, hour, minute, second and task
    //   La[LaList]              the list's label; La[LaFirstCombo + k] the label of Cbo[k]
    //   Btn[Btn...]             the buttons; Btn[BtnOk..BtnCancel] the bottom row
    using enum ScheduleEditor::ComboIndex;
    enum LabelIndex : int { LaList = 0, LaFirstCombo = 1 };
    enum ButtonIndex : int {
        BtnOk = 0,
        BtnApply = 1,
        BtnCancel = 2,
        BtnAdd = 3,
        BtnReplace = 4,
        BtnDeleteUnchecked = 5,
        BtnDeleteChecked = 6,
        BtnClear = 7,
        BtnExport = 8,
        BtnImport = 9,
        BtnCheckAll = 10,
        BtnUncheckAll = 11,
        BtnPresentDate = 12,
        BtnSetUp = 13,
    };

    QListWidget* ls = nullptr;
    std::array<QComboBox*, ScheduleEditor::ComboCount> Cbo{};
    std::array<QLabel*, 8> La{};
    std::array<QPushButton*, 14> Btn{};

private:
    void createLabelsAndButtons();
    void buildList(QVBoxLayout* layout);
    void buildCombos(QVBoxLayout* layout);
    void buildButtonRows(QVBoxLayout* layout);
    void addToolTips();
    void connectButtons();
    void connectCombos();
    void connectList();
    void applyRules();

    void showEntries();
    void showCombos();
    void showSetUp();
    void takeChecks();
    void clickButton(int k);
    void confirm();
    void addEntry();
    void replaceEntry();
    /// Keeps the entries \a keep says yes to; no entry stays current.
    void keepEntries(const std::function<bool(const ScheduleEntry&)>& keep);
    void checkAll(bool checked);
    /// The file to export to (\a save) or import from; none when the user cancels.
    std::optional<QString> chooseFile(bool save);
    void exportEntries();
    void importEntries();
    void presentDate();

    const Options& m_options;
    ScheduleEditor m_editor;
    ToolTip m_toolTip;
    bool m_filling = false;
};

} // namespace tavrin
