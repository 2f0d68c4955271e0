/*
 * Builds a dialog to pick running processes, with a label, a multi-select list and a column of
 * three buttons. The list is filled at once from GetProcessList under m_processRoot, and chosen
 * names leave through signals. The mode decides which signal: mode 1 emits namePicked with the
 * current item, and mode 2 emits namesAdded with every selected row and shows the red warning. 添加
 * leaves the dialog open; only 关闭 rejects it.
 */
#include "lists/frmProc.h"

#include "core/StringTable.h"
#include "probes/ProcessList.h"
#include "widgets/WindowKinds.h"
#include "widgets/WindowRules.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

frmProc::frmProc(int ProcPickMode, QWidget* parent, QString processRoot)
    : QDialog(parent, windowKindFlags(WindowKind::Dialog)), m_mode(ProcPickMode == 1 ? 1 : 2),
      m_processRoot(std::move(processRoot))
{
    setObjectName(QStringLiteral("frmProc"));
    setWindowTitle(LoadResText(Text::AddProcess));

    la[LaList] =
        new QLabel(LoadResText(m_mode == 2 ? Text::ProcessListMulti : Text::ProcessListSingle), this);
    ls = new QListWidget(this);
    ls->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ls->setAccessibleName(LoadResText(Text::ProcessList));
    la[LaList]->setBuddy(ls);
    la[LaWarning] = new QLabel(LoadResText(Text::HintProcessList), this);
    la[LaWarning]->setWordWrap(true);
    la[LaWarning]->setStyleSheet(QStringLiteral("color: red;"));
    // Only the close-programs window ends what it is given by force; the monitor only watches.
    la[LaWarning]->setVisible(m_mode == 2);
    // In mode 2 the list is shorter to leave room for the warning below it.
    ls->setFixedSize(300, m_mode == 2 ? 238 : 280);

    auto* buttons = new QVBoxLayout;
    for (int k = CbRefresh; k <= CbClose; ++k) {
        // The three texts are consecutive string ids from ProcRefreshB, one for each k from 0 to
        // 2.
        cb[k] = new QPushButton(LoadResText(Text::ProcRefreshB + k), this); // 刷新, 添加, 关闭
        cb[k]->setObjectName(QStringLiteral("cb%1").arg(k));
        buttons->addWidget(cb[k]);
    }
    buttons->addStretch();
    ls->setObjectName(QStringLiteral("ls"));
    la[LaList]->setObjectName(QStringLiteral("la0"));
    la[LaWarning]->setObjectName(QStringLiteral("la1"));

    auto* column = new QVBoxLayout;
    column->addWidget(la[LaList]);
    column->addWidget(ls);
    column->addWidget(la[LaWarning]);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(column);
    layout->addLayout(buttons);
    // The window takes its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    WindowRules rules;
    rules.defaultButton = cb[CbAdd];
    rules.cancelButton = cb[CbClose];
    rules.tabOrder = {ls, cb[CbRefresh], cb[CbAdd], cb[CbClose]};
    applyWindowRules(this, rules);

    connect(cb[CbRefresh], &QPushButton::clicked, this, &frmProc::refresh);
    connect(cb[CbAdd], &QPushButton::clicked, this, &frmProc::add);
    connect(cb[CbClose], &QPushButton::clicked, this, &QDialog::reject);
    refresh();
}

void frmProc::refresh()
{
    // Cleared first, so repeated refreshes do not duplicate names.
    ls->clear();
    QStringList names;
    QList<qint32> ids;
    GetProcessList(names, ids, m_processRoot);
    for (const QString& name : std::as_const(names)) {
        // An unreadable process table gives one nameless entry, which names nothing.
        if (!name.isEmpty())
            ls->addItem(name);
    }
}

void frmProc::add()
{
    if (ls->count() == 0)
        return;
    // Mode 1 takes the current item rather than the selection, so with extended selection only the
    // focused row counts.
    if (m_mode == 1) {
        if (const QListWidgetItem* item = ls->currentItem())
            emit namePicked(item->text());
        return;
    }
    QStringList names;
    // Names are gathered in row order, not in the order they were selected.
    for (int row = 0; row < ls->count(); ++row) {
        if (ls->item(row)->isSelected())
            names << ls->item(row)->text();
    }
    if (!names.isEmpty())
        emit namesAdded(names);
}

} // namespace tavrin
