/*
 * Dialog for the advanced schedule, whose state (entries, current entry, field values) lives in
 * m_editor, a ScheduleEditor. The widgets act only as views. User actions are passed to the
 * editor, and the window is then redrawn through showEntries for the list and showCombos for the
 * fields. The constructor creates, lays out and connects every widget before the first show, so
 * signals raised while filling reach ready widgets. m_filling keeps list refills from being read
 * back as user check changes, and every button goes through clickButton by index.
 */
#include "timing/FrmDsdc2.h"

#include "core/Options.h"
#include "core/StringTable.h"
#include "core/Types.h"
#include "lists/FileDialogs.h"
#include "widgets/WindowKinds.h"
#include "widgets/WindowRules.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

namespace tavrin {

namespace {

} // namespace

FrmDsdc2::FrmDsdc2(SettingsFile& settings, ListContext& lists, const Options& options, Ui& ui,
                   const QDateTime& now, QWidget* parent)
    : QDialog(parent, windowKindFlags(WindowKind::Dialog)), m_options(options),
      m_editor(settings, lists, ui, now)
{
    setWindowTitle(methodName(AdvancedSchedule));
    setObjectName(QStringLiteral("FrmDsdc2"));
    auto* layout = new QVBoxLayout(this);
    createLabelsAndButtons();
    buildList(layout);
    buildCombos(layout);
    buildButtonRows(layout);
    addToolTips();
    connectButtons();
    connectCombos();
    connectList();

    showCombos();
    showEntries();
    applyRules();
}

void FrmDsdc2::createLabelsAndButtons()
{
    // Captions come by index from one "|"-separated resource string; missing parts give empty
    // captions.
    for (int k = 0; k < 8; ++k)
        La[k] = new QLabel(LoadResText(Text::ScheduleLabels).split(u'|').value(k), this);
    for (int k = 0; k < 14; ++k) {
        Btn[k] = new QPushButton(LoadResText(Text::ScheduleButtons).split(u'|').value(k), this);
        Btn[k]->setObjectName(QStringLiteral("Btn%1").arg(k));
        // No button becomes default on focus, so Enter always goes to the default button
        // applyRules sets (确定).
        Btn[k]->setAutoDefault(false);
    }
}

void FrmDsdc2::buildList(QVBoxLayout* layout)
{
    ls = new QListWidget(this);
    ls->setObjectName(QStringLiteral("ls"));
    // The entry text is laid out in columns, a Chinese character two columns wide.
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    ls->setFont(fixed);
    ls->setMinimumSize(560, 180);
    ls->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    La[LaList]->setBuddy(ls);
    layout->addWidget(La[LaList]);
    layout->addWidget(ls);
}

void FrmDsdc2::buildCombos(QVBoxLayout* layout)
{
    auto* fields = new QGridLayout;
    for (int k = 0; k < ScheduleEditor::ComboCount; ++k) {
        Cbo[k] = new QComboBox(this);
        Cbo[k]->setObjectName(QStringLiteral("Cbo%1").arg(k));
        // Each field's items come from ScheduleEditor, and the window shows its label above the
        // box in one grid column per field.
        for (int i = 0; i < ScheduleEditor::comboCount(k); ++i)
            Cbo[k]->addItem(ScheduleEditor::comboText(k, i));
        La[LaFirstCombo + k]->setBuddy(Cbo[k]);
        fields->addWidget(La[LaFirstCombo + k], 0, k);
        fields->addWidget(Cbo[k], 1, k);
    }
    // The year alone is editable so a specific year can be typed; typing adds no items.
    Cbo[CboYear]->setEditable(true);
    Cbo[CboYear]->setInsertPolicy(QComboBox::NoInsert);
    Cbo[CboYear]->setMinimumContentsLength(4);
    layout->addLayout(fields);
}

void FrmDsdc2::buildButtonRows(QVBoxLayout* layout)
{
    const auto addRow = [&](std::initializer_list<int> buttons) {
        auto* r = new QHBoxLayout;
        for (int k : buttons)
            r->addWidget(Btn[k]);
        r->addStretch();
        layout->addLayout(r);
    };
    addRow({BtnPresentDate, BtnSetUp, BtnAdd, BtnReplace});
    addRow(
        {BtnDeleteUnchecked, BtnDeleteChecked, BtnClear, BtnCheckAll, BtnUncheckAll, BtnExport, BtnImport});
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    for (int k : {BtnOk, BtnApply, BtnCancel})
        bottom->addWidget(Btn[k]);
    layout->addLayout(bottom);
}

void FrmDsdc2::addToolTips()
{
    m_toolTip.Create(this, true);
    // Buttons from BtnOk to BtnUncheckAll take hint HintOk + k, except 添加 with its own hint, so
    // this range depends on the order of the Btn indexes.
    for (int k = BtnOk; k <= BtnUncheckAll; ++k)
        m_toolTip.Add(Btn[k], LoadResText(k == BtnAdd ? Text::HintAddEntry : Text::HintOk + k));
    for (int k = BtnReplace; k <= BtnDeleteChecked; ++k)
        m_toolTip.Add(Btn[k], LoadResText(Text::ScheduleButtonHints).split(u'|').value(k - BtnReplace));
    m_toolTip.Add(Btn[BtnPresentDate], LoadResText(Text::HintPresentDateToLists));
    m_toolTip.Add(Btn[BtnSetUp], LoadResText(Text::HintEntryTaskSettings));
}

void FrmDsdc2::connectButtons()
{
    for (int k = 0; k < 14; ++k)
        connect(Btn[k], &QPushButton::clicked, this, [this, k] { clickButton(k); });
}

void FrmDsdc2::connectCombos()
{
    // Fields from the month on are passed as indexes; the 设置 button is refreshed because the task
    // field may have changed.
    for (int k = CboMonth; k < ScheduleEditor::ComboCount; ++k) {
        connect(Cbo[k], &QComboBox::activated, this, [this, k](int index) {
            m_editor.setCombo(k, index);
            showSetUp();
        });
    }
    connect(Cbo[CboYear], &QComboBox::activated, this,
            [this](int index) { m_editor.setYearText(ScheduleEditor::comboText(CboYear, index)); });
    connect(Cbo[CboYear]->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        m_editor.setYearText(text);
        // When the editor does not accept a non-empty typed year as given, the list goes back to
        // item 0, the "every" item, while the typed text stays in the box.
        if (m_editor.yearText() != text.trimmed() && !text.trimmed().isEmpty())
            Cbo[CboYear]->setCurrentIndex(0);
    });
}

void FrmDsdc2::connectList()
{
    // itemChanged also fires while showEntries sets check states; takeChecks ignores those through
    // m_filling.
    connect(ls, &QListWidget::itemChanged, this, [this] { takeChecks(); });
    connect(ls, &QListWidget::currentRowChanged, this, [this](int current) {
        // Row -1 (list cleared) is ignored here, which is why keepEntries resets currentEntry
        // itself.
        if (current >= 0)
            m_editor.currentEntry = current;
    });
    connect(ls, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // A double click loads that entry's code into the fields, which are then redrawn.
        m_editor.loadEntry(ls->row(item));
        showCombos();
    });
}

void FrmDsdc2::applyRules()
{
    WindowRules rules;
    rules.defaultButton = Btn[BtnOk];
    rules.cancelButton = Btn[BtnCancel];
    rules.tabOrder << ls;
    for (QComboBox* c : Cbo)
        rules.tabOrder << c;
    for (int k : {BtnPresentDate, BtnSetUp, BtnAdd, BtnReplace, BtnDeleteUnchecked, BtnDeleteChecked,
                  BtnClear, BtnCheckAll, BtnUncheckAll, BtnExport, BtnImport, BtnOk, BtnApply, BtnCancel})
        rules.tabOrder << Btn[k];
    rules.centreOnScreen = true;
    applyWindowRules(this, rules);
}

void FrmDsdc2::showEntries()
{
    // Raised for the whole refill so each setCheckState below is not read back into the entries.
    m_filling = true;
    ls->clear();
    for (const ScheduleEntry& e : std::as_const(m_editor.entries)) {
        auto* item = new QListWidgetItem(e.text, ls);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(e.checked ? Qt::Checked : Qt::Unchecked);
        item->setToolTip(e.text); // the whole entry under the pointer, however narrow the list
    }
    m_filling = false;
}

void FrmDsdc2::showCombos()
{
    Cbo[CboYear]->setCurrentText(m_editor.yearText());
    for (int k = CboMonth; k < ScheduleEditor::ComboCount; ++k)
        Cbo[k]->setCurrentIndex(m_editor.combo(k));
    showSetUp();
}

void FrmDsdc2::showSetUp()
{
    // 设置 follows the task wherever the task box was set from: load, a double click, a click.
    Btn[BtnSetUp]->setEnabled(m_editor.isSetUpEnabled());
}

void FrmDsdc2::takeChecks()
{
    if (m_filling)
        return;
    // Bounded by both counts so a list and entry set of different sizes cannot overrun either.
    for (int i = 0; i < ls->count() && i < m_editor.entries.size(); ++i)
        m_editor.entries[i].checked = ls->item(i)->checkState() == Qt::Checked;
}

void FrmDsdc2::clickButton(int k)
{
    switch (k) {
    case BtnOk:
        confirm();
        return;
    case BtnApply:
        m_editor.store();
        return;
    case BtnCancel:
        reject();
        return;
    case BtnAdd:
        addEntry();
        return;
    case BtnReplace:
        replaceEntry();
        return;
    case BtnDeleteUnchecked:
        keepEntries([](const ScheduleEntry& e) { return e.checked; });
        return;
    case BtnDeleteChecked:
        keepEntries([](const ScheduleEntry& e) { return !e.checked; });
        return;
    case BtnClear:
        keepEntries([](const ScheduleEntry&) { return false; });
        return;
    case BtnCheckAll:
    case BtnUncheckAll:
        checkAll(k == BtnCheckAll);
        return;
    case BtnExport:
        exportEntries();
        return;
    case BtnImport:
        importEntries();
        return;
    case BtnPresentDate:
        presentDate();
        return;
    case BtnSetUp:
        m_editor.setUp();
        return;
    default:
        return;
    }
}

void FrmDsdc2::confirm()
{
    m_editor.store();
    accept();
}

void FrmDsdc2::addEntry()
{
    m_editor.add();
    showEntries();
    // Selects the last row, where the new entry ends up after the list is redrawn.
    ls->setCurrentRow(int(m_editor.entries.size()) - 1);
}

void FrmDsdc2::replaceEntry()
{
    // Read before replace and showEntries, since the refill drops the selection; it is restored
    // afterwards if the row still exists.
    const int row = m_editor.currentEntry;
    m_editor.replace();
    showEntries();
    if (row >= 0 && row < ls->count())
        ls->setCurrentRow(row);
}

void FrmDsdc2::keepEntries(const std::function<bool(const ScheduleEntry&)>& keep)
{
    // removeIf drops what keep rejects, so 清空 (always false) empties the list; no row stays
    // meaningful after this, hence -1.
    m_editor.entries.removeIf([&](const ScheduleEntry& e) { return !keep(e); });
    m_editor.currentEntry = -1;
    showEntries();
}

void FrmDsdc2::checkAll(bool checked)
{
    for (ScheduleEntry& e : m_editor.entries)
        e.checked = checked;
    showEntries();
}

std::optional<QString> FrmDsdc2::chooseFile(bool save)
{
    QStringList paths;
    // Cancelling or choosing nothing gives nullopt, and the callers then do nothing; shortcut
    // resolving follows the program option.
    if (!ShowFileDialog(this, save ? FileDialogMode::Save : FileDialogMode::OpenOne,
                        LoadResText(Text::AllFilesFilter), paths, m_options.flag(OptResolveShortcuts)) ||
        paths.isEmpty())
        return std::nullopt;
    return paths.first();
}

void FrmDsdc2::exportEntries()
{
    if (m_editor.entries.isEmpty()) {
        // With no entries, exportTo is called with an empty path instead of opening a file dialog.
        m_editor.exportTo(QString()); // says why nothing can be exported
        return;
    }
    if (const std::optional<QString> path = chooseFile(true))
        m_editor.exportTo(*path);
}

void FrmDsdc2::presentDate()
{
    // The current moment is passed to the editor, and the fields are then redrawn to show it.
    m_editor.presentDate(QDateTime::currentDateTime());
    showCombos();
}

void FrmDsdc2::importEntries()
{
    if (const std::optional<QString> path = chooseFile(false)) {
        m_editor.importFrom(*path);
        // The list is redrawn only when a file was chosen.
        showEntries();
    }
}

} // namespace tavrin
