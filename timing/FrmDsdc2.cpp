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
    La[0]->setBuddy(ls);
    layout->addWidget(La[0]);
    layout->addWidget(ls);

    auto* fields = new QGridLayout;
    for (int k = 0; k < ScheduleEditor::ComboCount; ++k) {
        Cbo[k] = new QComboBox(this);
        Cbo[k]->setObjectName(QStringLiteral("Cbo%1").arg(k));
        for (int i = 0; i < ScheduleEditor::comboCount(k); ++i)
            Cbo[k]->addItem(ScheduleEditor::comboText(k, i));
        La[k + 1]->setBuddy(Cbo[k]);
        fields->addWidget(La[k + 1], 0, k);
        fields->addWidget(Cbo[k], 1, k);
    }
    Cbo[0]->setEditable(true);
    Cbo[0]->setInsertPolicy(QComboBox::NoInsert);
    Cbo[0]->setMinimumContentsLength(4);
    layout->addLayout(fields);

    const auto row = [&](std::initializer_list<int> buttons) {
        auto* r = new QHBoxLayout;
        for (int k : buttons)
            r->addWidget(Btn[k]);
        r->addStretch();
        layout->addLayout(r);
    };
    row({12, 13, 3, 4});
    row({5, 6, 7, 10, 11, 8, 9});
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    for (int k : {0, 1, 2})
        bottom->addWidget(Btn[k]);
    layout->addLayout(bottom);

    m_toolTip.Create(this, true);
    for (int k = 0; k < 12; ++k)
        m_toolTip.Add(Btn[k], LoadResText(k == 3 ? 415 : 440 + k));
    for (int k = 4; k <= 6; ++k)
        m_toolTip.Add(Btn[k], LoadResText(1674).split(u'|').value(k - 4));
    m_toolTip.Add(Btn[12], LoadResText(418));
    m_toolTip.Add(Btn[13], LoadResText(419));

    for (int k = 0; k < 14; ++k)
        connect(Btn[k], &QPushButton::clicked, this, [this, k] { clickButton(k); });
    for (int k = 1; k < ScheduleEditor::ComboCount; ++k) {
        connect(Cbo[k], &QComboBox::activated, this, [this, k](int index) {
            m_editor.setCombo(k, index);
            Btn[13]->setEnabled(m_editor.isSetUpEnabled());
        });
    }
    connect(Cbo[0], &QComboBox::activated, this, [this](int index) {
        m_editor.setYearText(ScheduleEditor::comboText(0, index));
    });
    connect(Cbo[0]->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        m_editor.setYearText(text);
        if (m_editor.yearText() != text.trimmed() && !text.trimmed().isEmpty())
            Cbo[0]->setCurrentIndex(0);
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
    Btn[13]->setEnabled(false);
    showEntries();

    WindowRules rules;
    rules.defaultButton = Btn[0];
    rules.cancelButton = Btn[2];
    rules.tabOrder << ls;
    for (QComboBox* c : Cbo)
        rules.tabOrder << c;
    for (int k : {12, 13, 3, 4, 5, 6, 7, 10, 11, 8, 9, 0, 1, 2})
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
    Cbo[0]->setCurrentText(m_editor.yearText());
    for (int k = 1; k < ScheduleEditor::ComboCount; ++k)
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
    case 0:
        m_editor.store();
        accept();
        return;
    case 1:
        m_editor.store();
        return;
    case 2:
        reject();
        return;
    case 3:
        m_editor.add();
        showEntries();
        ls->setCurrentRow(int(entries.size()) - 1);
        return;
    case 4: {
        const int row = m_editor.currentEntry;
        m_editor.replace();
        showEntries();
        if (row >= 0 && row < ls->count())
            ls->setCurrentRow(row);
        return;
    }
    case 5:
        keep([](const ScheduleEntry& e) { return e.checked; });
        return;
    case 6:
        keep([](const ScheduleEntry& e) { return !e.checked; });
        return;
    case 7:
        keep([](const ScheduleEntry&) { return false; });
        return;
    case 10:
    case 11:
        for (ScheduleEntry& e : entries)
            e.checked = k == 10;
        showEntries();
        return;
    case 8:
    case 9: {
        if (k == 8 && entries.isEmpty()) {
            m_editor.exportTo(QString()); // says why nothing can be exported
            return;
        }
        QStringList paths;
        if (!ShowFileDialog(this, k == 8 ? FileDialogMode::Save : FileDialogMode::OpenOne, LoadResText(115), paths,
                            m_options.flag(OptResolveShortcuts)) ||
            paths.isEmpty())
            return;
        if (k == 8) {
            m_editor.exportTo(paths.first());
        } else {
            m_editor.importFrom(paths.first());
            showEntries();
        }
        return;
    }
    case 12:
        m_editor.presentDate(QDateTime::currentDateTime());
        showCombos();
        return;
    case 13:
        m_editor.setUp();
        return;
    default:
        return;
    }
}

} // namespace tavrin
