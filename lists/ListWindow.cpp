/*
 * Builds the list window that all four kinds share: a label and a list view on the left, the
 * buttons on the right, and a ListWindowModel behind them that loads, stores and edits. The
 * constructor creates the list, then the buttons, connects them to the model, and only then loads.
 * FrmSdtp afterwards adds its interval row under the list. The window keeps the view's sideways
 * extent in step with the widest entry through ExtentDelegate. An event filter on the viewport
 * shows an entry's full text as the pointer's hint and hands dropped local files to the model.
 */
#include "lists/ListWindow.h"

#include "core/StringTable.h"
#include "lists/ListContext.h"
#include "widgets/WindowKinds.h"
#include "widgets/WindowRules.h"

#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QUrl>
#include <QVBoxLayout>

namespace tavrin {

/// Gives every row the width the window measured, so the list's sideways scrolling reaches
/// exactly that far.
class ExtentDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Only the width is replaced, and only once an extent is set, so an extent of 0 leaves the
        // base delegate's width.
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (m_extent > 0)
            size.setWidth(m_extent);
        return size;
    }

    void setExtent(int extent)
    {
        // An unchanged extent returns early, so the view is not told to measure the rows again for
        // nothing.
        if (extent == m_extent)
            return;
        m_extent = extent;
        // The invalid index tells the view that the size of every row may have changed.
        emit sizeHintChanged(QModelIndex());
    }

private:
    int m_extent = 0;
};

namespace {

QString withoutMnemonic(QString text)
{
    // Turns the label's caption into the list's accessible name, so "&List：" becomes "List".
    text.remove(u'&');
    if (text.endsWith(u'：'))
        text.chop(1);
    return text;
}

/// The local files a drop carries; empty for anything else.
QStringList droppedFiles(const QMimeData* mime)
{
    QStringList paths;
    if (!mime || !mime->hasUrls())
        return paths;
    for (const QUrl& url : mime->urls()) {
        // Only local files count; a drop of web links or plain text gives an empty list, which the
        // event filter refuses.
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    return paths;
}

} // namespace

QString GetItemAtPoint(const QListView* list, const QPoint& point)
{
    const QModelIndex index = list->indexAt(point);
    // Gives an empty text when no row lies under the point.
    return index.isValid() ? index.data(Qt::DisplayRole).toString() : QString();
}

ListWindow::ListWindow(ListKind kind, ListContext& lists, const Options& options, Ui& ui, QWidget* parent)
    : QDialog(parent, windowKindFlags(WindowKind::Dialog)), m_picker(this, options, lists.programFolder),
      m_model(kind, lists, options, ui, m_picker)
{
    // connectControls needs both ls and the buttons, so it comes after them. Loading comes after
    // the connections, so whatever the model signals while loading reaches the window. FrmSdtp
    // calls applyRules again with its combo box.
    const ListKindInfo& info = listKindInfo(kind);
    setObjectName(QString::fromLatin1(info.windowName));
    setWindowTitle(LoadResText(info.captionId));
    createList(info);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(m_listColumn, 1);
    layout->addLayout(createButtons(info));
    connectControls(kind);
    m_model.load();
    applyRules({});
}

void ListWindow::createList(const ListKindInfo& info)
{
    La[LaList] = new QLabel(LoadResText(info.labelId), this);
    La[LaList]->setObjectName(QStringLiteral("La0"));
    ls = new QListView(this);
    ls->setObjectName(QStringLiteral("ls"));
    ls->setAccessibleName(withoutMnemonic(La[LaList]->text()));
    // The view shows the ListModel held inside m_model, which is why the destructor deletes the
    // view first.
    ls->setModel(&m_model.list());
    ls->setSelectionMode(QAbstractItemView::SingleSelection);
    ls->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ls->setUniformItemSizes(true);
    ls->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ls->setMinimumSize(360, 260);
    m_delegate = new ExtentDelegate(ls);
    ls->setItemDelegate(m_delegate);
    La[LaList]->setBuddy(ls);
    ls->viewport()->setMouseTracking(true);
    // The filter sits on the viewport, not on ls, because the viewport receives the mouse moves
    // and drags over the rows. Mouse tracking makes moves arrive with no button held.
    ls->viewport()->installEventFilter(this);
    // Only kinds that accept drops turn them on, so the close-programs window never receives drag
    // events.
    if (info.acceptsDrops)
        ls->viewport()->setAcceptDrops(true);

    m_listColumn = new QVBoxLayout;
    m_listColumn->addWidget(La[LaList]);
    m_listColumn->addWidget(ls, 1);
}

QVBoxLayout* ListWindow::createButtons(const ListKindInfo& info)
{
    auto* buttons = new QVBoxLayout;
    for (int k = 0; k < SharedButtonCount; ++k) {
        Btn[k] = new QPushButton(LoadResText(info.buttonIds[k]), this);
        Btn[k]->setObjectName(QStringLiteral("Btn%1").arg(k));
        buttons->addWidget(Btn[k]);
        // The gap after 取消 sets the dialog's own buttons apart from the list buttons below them.
        if (k == BtnCancel)
            buttons->addSpacing(12);
    }
    buttons->addStretch();
    return buttons;
}

void ListWindow::connectControls(ListKind kind)
{
    m_toolTip.Create(this, true);
    for (int k = 0; k < SharedButtonCount; ++k)
        m_toolTip.Add(Btn[k], LoadResText(Text::HintOk + k), false);

    connect(Btn[BtnOk], &QPushButton::clicked, this, &ListWindow::confirm);
    connect(Btn[BtnApply], &QPushButton::clicked, this, &ListWindow::apply);
    connect(Btn[BtnCancel], &QPushButton::clicked, this, &QDialog::reject);
    // In the close-programs window, 添加 and 替换 get no handler here.
    if (kind != ListKind::ClosePrograms) {
        connect(Btn[BtnAdd], &QPushButton::clicked, &m_model, &ListWindowModel::add);
        connect(Btn[BtnReplace], &QPushButton::clicked, &m_model, &ListWindowModel::replace);
    }
    connect(Btn[BtnDeleteUnchecked], &QPushButton::clicked, &m_model, &ListWindowModel::deleteUnchecked);
    connect(Btn[BtnDeleteChecked], &QPushButton::clicked, &m_model, &ListWindowModel::deleteChecked);
    connect(Btn[BtnClear], &QPushButton::clicked, &m_model, &ListWindowModel::clearList);
    connect(Btn[BtnExport], &QPushButton::clicked, &m_model, &ListWindowModel::exportList);
    connect(Btn[BtnImport], &QPushButton::clicked, &m_model, &ListWindowModel::importList);
    connect(Btn[BtnCheckAll], &QPushButton::clicked, &m_model, [this] { m_model.checkAll(true); });
    connect(Btn[BtnUncheckAll], &QPushButton::clicked, &m_model, [this] { m_model.checkAll(false); });

    connect(&m_model, &ListWindowModel::extentNeeded, this, &ListWindow::SetHorizontalExtent);
    // The view makes the first row current when the list takes the focus; only the entry
    // the user picked (and so selected) is the one 替换 works on.
    connect(ls->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const QModelIndexList picked = ls->selectionModel()->selectedIndexes();
        // The index is -1 when the selection was cleared, so 替换 then has no entry to work on.
        m_model.setCurrent(picked.isEmpty() ? -1 : picked.front().row());
    });
}

void ListWindow::applyRules(const QList<QWidget*>& belowList)
{
    // Left column top to bottom, then the buttons top to bottom.
    WindowRules rules;
    rules.defaultButton = Btn[BtnOk];
    rules.cancelButton = Btn[BtnCancel];
    rules.tabOrder << ls << belowList;
    for (int k = 0; k < SharedButtonCount; ++k)
        rules.tabOrder << Btn[k];
    rules.centreOnScreen = true;
    applyWindowRules(this, rules);
}

ListWindow::~ListWindow()
{
    // The view goes before the model it shows, which is a member and would go first.
    m_toolTip.Destroy();
    ls->viewport()->removeEventFilter(this); // it would see the list half destroyed
    delete ls;
    ls = nullptr;
}

void ListWindow::confirm()
{
    // 确定 stores and then closes; 应用 stores and leaves the window open.
    m_model.store();
    accept();
}

void ListWindow::apply()
{
    m_model.store();
}

void ListWindow::SetHorizontalExtent()
{
    const QFontMetrics metrics = ls->fontMetrics();
    int widest = 0;
    for (const ListEntry& entry : m_model.list().entries())
        widest = std::max(widest, metrics.horizontalAdvance(entry.text));
    // Room for the checkbox in front of the text, and a margin behind it.
    const int checkbox = ls->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, ls);
    // The extent is the widest text plus the checkbox indicator plus a 30-pixel margin, so a
    // widest text of 200 pixels with a 13-pixel indicator gives 243. With no text the extent is 0,
    // which puts the delegate back on its default width.
    m_delegate->setExtent(widest > 0 ? widest + checkbox + 30 : 0);
}

bool ListWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Events for any other object, and any event once ls was cleared, go to the dialog's own
    // filtering.
    if (!ls || watched != ls->viewport())
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseMove:
        // The full text of a long entry shows in the hint of whatever lies under the pointer.
        m_toolTip.Add(ls->viewport(),
                      GetItemAtPoint(ls, static_cast<QMouseEvent*>(event)->position().toPoint()));
        // Returning false lets the view handle the move as well.
        return false;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        if (droppedFiles(drag->mimeData()).isEmpty())
            drag->ignore();
        else
            drag->acceptProposedAction();
        // Returning true keeps the view's own drag handling out. A drag that carries no local file
        // is ignored, so it cannot be dropped here.
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QStringList paths = droppedFiles(drop->mimeData());
        if (paths.isEmpty())
            return true;
        // The model gets every local path of the drop, and the view itself never handles it.
        drop->acceptProposedAction();
        m_model.dropFiles(paths);
        return true;
    }
    default:
        return false;
    }
}

FrmDkwj::FrmDkwj(ListContext& lists, const Options& options, Ui& ui, QWidget* parent)
    : ListWindow(ListKind::OpenFiles, lists, options, ui, parent)
{
}

FrmBjyy::FrmBjyy(ListContext& lists, const Options& options, Ui& ui, QWidget* parent)
    : ListWindow(ListKind::BackgroundMusic, lists, options, ui, parent)
{
}

FrmSdtp::FrmSdtp(ListContext& lists, const Options& options, Ui& ui, QWidget* parent)
    : ListWindow(ListKind::LockPictures, lists, options, ui, parent)
{
    La[LaEvery] = new QLabel(LoadResText(Text::IntervalLead), this);
    La[LaSeconds] = new QLabel(LoadResText(Text::IntervalSecondsUnit), this);
    La[LaChangePicture] = new QLabel(LoadResText(Text::IntervalTail), this);
    Cbo = new QComboBox(this);
    Cbo->setObjectName(QStringLiteral("Cbo"));
    // The model's interval is set into and read from the combo as an index, so index 0 stands for
    // "1" and index 59 for "60".
    for (int i = 1; i <= 60; ++i)
        Cbo->addItem(QString::number(i));
    Cbo->setCurrentIndex(model().interval());
    Cbo->setAccessibleName(LoadResText(Text::IntervalSeconds));
    La[LaSeconds]->setBuddy(Cbo);
    for (int k = LaEvery; k <= LaChangePicture; ++k)
        La[k]->setObjectName(QStringLiteral("La%1").arg(k));

    auto* row = new QHBoxLayout;
    row->addWidget(La[LaEvery]);
    row->addWidget(Cbo);
    row->addWidget(La[LaSeconds]);
    row->addStretch();
    // The interval row and the closing label go under the list, in the column that createList
    // built.
    listColumn()->addLayout(row);
    listColumn()->addWidget(La[LaChangePicture]);
    // applyRules is called again so the combo box joins the tab order between the list and the
    // buttons.
    applyRules({Cbo});
    connect(Cbo, &QComboBox::currentIndexChanged, this, [this](int index) { model().setInterval(index); });
}

} // namespace tavrin
