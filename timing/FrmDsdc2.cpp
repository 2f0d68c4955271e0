#include "timing/FrmDsdc2.h"

#include "core/Options.h"
#include "core/StringTable.h"
#include "core/Types.h"
#include "lists/FileDialogs.h"
#include "widgets/WindowRules.h"

#include <QStringList>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

namespace {


} // namespace

FrmDsdc2::FrmDsdc2(SettingsFile& settings, ListContext& lists, const Options& options, Ui& ui,
                   const QDateTime& now, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_options(options)
    , m_editor(settings, lists, ui, now)
{
    setWindowTitle(methodName(AdvancedSchedule));
    setObjectName(QStringLiteral("FrmDsdc2"));
    auto* layout = new QVBoxLayout(this);
    for (int k = 0; k < 8; ++k)
        La[k] = new QLabel(LoadResText(1673).split(u'|').value(k), this);
    for (int k = 0; k < 14; ++k) {
        Btn[k] = new QPushButton(LoadResText(1672).split(u'|').value(k), this);
        Btn[k]->setObjectName(QStringLiteral("Btn%1").arg(k));
        Btn[k]->setAutoDefault(false);
    }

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

    auto* fields = new QGridLayout;
    for (int k = 0; k < ScheduleEditor::ComboCount; ++k) {
        Cbo[k] = new QComboBox(this);
        Cbo[k]->setObjectName(QStringLiteral("Cbo%1").arg(k));
        for (int i = 0; i < ScheduleEditor::comboCount(k); ++i)
            Cbo[k]->addItem(ScheduleEditor::comboText(k, i));
        La[LaFirstCombo + k]->setBuddy(Cbo[k]);
        fields->addWidget(La[LaFirstCombo + k], 0, k);
        fields->addWidget(Cbo[k], 1, k);
    }
    Cbo[CboYear]->setEditable(true);
    Cbo[CboYear]->setInsertPolicy(QComboBox::NoInsert);
    Cbo[CboYear]->setMinimumContentsLength(4);
    layout->addLayout(fields);

    const auto row = [&](std::initializer_list<int> buttons) {
        auto* r = new QHBoxLayout;
        for (int k : buttons)
            r->addWidget(Btn[k]);
        r->addStretch();
        layout->addLayout(r);
    };
    row({BtnPresentDate, BtnSetUp, BtnAdd, BtnReplace});
    row({BtnDeleteUnchecked, BtnDeleteChecked, BtnClear, BtnCheckAll, BtnUncheckAll, BtnExport, BtnImport});
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    for (int k : {BtnOk, BtnApply, BtnCancel})
        bottom->addWidget(Btn[k]);
    layout->addLayout(bottom);

    m_toolTip.Create(this, true);
    for (int k = BtnOk; k <= BtnUncheckAll; ++k)
        m_toolTip.Add(Btn[k], LoadResText(k == BtnAdd ? 415 : 440 + k));
    for (int k = BtnReplace; k <= BtnDeleteChecked; ++k)
        m_toolTip.Add(Btn[k], LoadResText(1674).split(u'|').value(k - BtnReplace));
    m_toolTip.Add(Btn[BtnPresentDate], LoadResText(418));
    m_toolTip.Add(Btn[BtnSetUp], LoadResText(419));

    for (int k = 0; k < 14; ++k)
        connect(Btn[k], &QPushButton::clicked, this, [this, k] { clickButton(k); });
    for (int k = CboMonth; k < ScheduleEditor::ComboCount; ++k) {
        connect(Cbo[k], &QComboBox::activated, this, [this, k](int index) {
            m_editor.setCombo(k, index);
            Btn[BtnSetUp]->setEnabled(m_editor.isSetUpEnabled());
        });
    }
    connect(Cbo[CboYear], &QComboBox::activated, this, [this](int index) {
        m_editor.setYearText(ScheduleEditor::comboText(CboYear, index));
    });
    connect(Cbo[CboYear]->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        m_editor.setYearText(text);
        if (m_editor.yearText() != text.trimmed() && !text.trimmed().isEmpty())
            Cbo[CboYear]->setCurrentIndex(0);
    });
    connect(ls, &QListWidget::itemChanged, this, [this] { takeChecks(); });
    connect(ls, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            m_editor.currentEntry = row;
    });
    connect(ls, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        m_editor.loadEntry(ls->row(item));
        showCombos();
    });

    showCombos();
    Btn[BtnSetUp]->setEnabled(false);
    showEntries();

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
    ApplyWindowRules(this, rules);
}

void FrmDsdc2::showEntries()
{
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
}

void FrmDsdc2::takeChecks()
{
    if (m_filling)
        return;
    for (int i = 0; i < ls->count() && i < m_editor.entries.size(); ++i)
        m_editor.entries[i].checked = ls->item(i)->checkState() == Qt::Checked;
}

void FrmDsdc2::clickButton(int k)
{
    auto& entries = m_editor.entries;
    const auto keep = [&](auto predicate) {
        entries.removeIf([&](const ScheduleEntry& e) { return !predicate(e); });
        m_editor.currentEntry = -1;
        showEntries();
    };
    switch (k) {
    case BtnOk:
        m_editor.store();
        accept();
        return;
    case BtnApply:
        m_editor.store();
        return;
    case BtnCancel:
        reject();
        return;
    case BtnAdd:
        m_editor.add();
        showEntries();
        ls->setCurrentRow(int(entries.size()) - 1);
        return;
    case BtnReplace: {
        const int row = m_editor.currentEntry;
        m_editor.replace();
        showEntries();
        if (row >= 0 && row < ls->count())
            ls->setCurrentRow(row);
        return;
    }
    case BtnDeleteUnchecked:
        keep([](const ScheduleEntry& e) { return e.checked; });
        return;
    case BtnDeleteChecked:
        keep([](const ScheduleEntry& e) { return !e.checked; });
        return;
    case BtnClear:
        keep([](const ScheduleEntry&) { return false; });
        return;
    case BtnCheckAll:
    case BtnUncheckAll:
        for (ScheduleEntry& e : entries)
            e.checked = k == BtnCheckAll;
        showEntries();
        return;
    case BtnExport:
    case BtnImport: {
        if (k == BtnExport && entries.isEmpty()) {
            m_editor.exportTo(QString()); // says why nothing can be exported
            return;
        }
        QStringList paths;
        if (!ShowFileDialog(this, k == BtnExport ? FileDialogMode::Save : FileDialogMode::OpenOne,
                            LoadResText(115), paths, m_options.flag(OptResolveShortcuts)) ||
            paths.isEmpty())
            return;
        if (k == BtnExport) {
            m_editor.exportTo(paths.first());
        } else {
            m_editor.importFrom(paths.first());
            showEntries();
        }
        return;
    }
    case BtnPresentDate:
        m_editor.presentDate(QDateTime::currentDateTime());
        showCombos();
        return;
    case BtnSetUp:
        m_editor.setUp();
        return;
    default:
        return;
    }
}

} // namespace tavrin
