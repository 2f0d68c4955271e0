/*
 * Builds the main window and keeps it in step with a MainWindowModel. Construction lays out the
 * method list, a frame of stacked input pages, the task boxes, two rows of five buttons and a
 * status panel, then wires each button either to a model slot or to one of frmZhu's own request
 * signals. The model's changed signal triggers refresh, which redraws the whole window from the
 * model, while statusChanged redraws only the status lines. Right clicks, the menu key and
 * Shift+F10 on a task box are caught by the event filter and passed to the model, and closing the
 * window only asks to exit.
 */
#include "timing/frmZhu.h"

#include "core/SecondTimer.h"
#include "core/StringTable.h"
#include "timing/MainWindowModel.h"
#include "widgets/NumberList.h"
#include "widgets/StatusBox.h"
#include "widgets/WindowKinds.h"
#include "widgets/WindowRules.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStackedLayout>
#include <QStringList>
#include <QVBoxLayout>

#include <algorithm>

namespace tavrin {

namespace {

// The order of the two button rows, used both to place the buttons and to set their tab order, so
// a change here moves a button in both.
constexpr int RowButtons[2][5] = {
    {frmZhu::CbStart, frmZhu::CbCancel, frmZhu::CbExit, frmZhu::CbHelp, frmZhu::CbAbout},
    {frmZhu::CbOpenDoor, frmZhu::CbCloseDoor, frmZhu::CbHide, frmZhu::CbSettings, frmZhu::CbFloating}};

} // namespace

frmZhu::frmZhu(MainWindowModel& model, QWidget* parent)
    : QWidget(parent, windowKindFlags(WindowKind::Main)), m_model(model)
{
    setObjectName(QStringLiteral("frmZhu"));
    setWindowTitle(QStringLiteral("Tavrin"));
    build();
    connect(&m_model, &MainWindowModel::changed, this, &frmZhu::refresh);
    connect(&m_model, &MainWindowModel::statusChanged, this, &frmZhu::refreshStatus);
    refresh();
}

frmZhu::~frmZhu() = default;

double frmZhu::pixelsPerTwip() const
{
    const QScreen* s = screen();
    // There are 1440 twips to an inch; without a screen 96 dpi is assumed, which gives 15 twips
    // per pixel.
    const double dpi = s ? s->logicalDotsPerInchX() : 96.0;
    return dpi / 1440.0;
}

int frmZhu::twips(int px) const
{
    // At 96 dpi, 100 pixels give 1500 twips.
    return qRound(px / pixelsPerTwip());
}

int frmZhu::pixels(int tw) const
{
    // At 96 dpi, 1500 twips give 100 pixels.
    return qRound(tw * pixelsPerTwip());
}

QSize frmZhu::outerSizeTwips()
{
    // The frame the window rules measure the outer size with: borders and a caption bar.
    constexpr int FrameWidthTwips = 90;
    constexpr int FrameHeightTwips = 450;
    // Asked before the first show: the style's fonts and margins must be in place.
    ensurePolished();
    // Activating the layout makes sizeHint count every control at its current size.
    layout()->activate();
    const QSize inner = sizeHint();
    // The result is the larger of the fixed size and the hint plus the frame: a 400 x 500 pixel
    // hint at 96 dpi gives 6090 x 7950 twips to compare.
    return QSize(WidthTwips, HeightTwips)
        .expandedTo(QSize(twips(inner.width()) + FrameWidthTwips, twips(inner.height()) + FrameHeightTwips));
}

void frmZhu::build()
{
    // The tool tip is created first, since buildTasks and buildButtonRows add to it.
    m_toolTip.Create(this, true);

    fr[FrMethod] = new QGroupBox(LoadResText(Text::MethodLabel), this);
    fr[FrInputs] = new QGroupBox(this);
    fr[FrTasks] = new QGroupBox(LoadResText(Text::TasksFrame), this);
    for (int i = 0; i < 3; ++i)
        fr[i]->setObjectName(QStringLiteral("fr%1").arg(i));

    // The method's inputs: one page per kind of input, all as large as the largest, so that
    // the window keeps its size whichever method is chosen.
    auto* pages = new QStackedLayout(fr[FrInputs]);
    // The pages are taken by reference so that m_pages holds each new page.
    for (auto*& page : m_pages) {
        page = new QWidget(fr[FrInputs]);
        pages->addWidget(page);
    }

    // The order matters: buildButtons adds to the grid layout that buildLists put on the once
    // page, and buildButtonRows needs every button already made.
    buildLists();
    buildButtons();
    buildTasks();
    // What a method hides still holds its place, so no page and no window changes size.
    for (QWidget* page : m_pages) {
        for (auto* control : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            QSizePolicy policy = control->sizePolicy();
            policy.setRetainSizeWhenHidden(true);
            control->setSizePolicy(policy);
        }
    }
    QGridLayout* buttons = buildButtonRows();
    QFrame* panel = buildStatusPanel();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fr[FrMethod]);
    layout->addWidget(fr[FrInputs]);
    layout->addWidget(fr[FrTasks]);
    layout->addLayout(buttons);
    layout->addWidget(panel);
    layout->addStretch(1);

    connectButtons();
    applyRules();
}

void frmZhu::buildLists()
{
    for (int k = 0; k < RunControls::ComboCount; ++k) {
        // The parent follows the index: the method list sits in the method frame, lists before
        // CboOnceDay on the duration page, the rest on the once page.
        QWidget* parent =
            k == CboMethod ? fr[FrMethod] : (k < CboOnceDay ? m_pages[PageDuration] : m_pages[PageOnce]);
        QComboBox* box = nullptr;
        if (k == CboMethod) {
            box = new QComboBox(parent);
            QStringList items;
            for (int pos = 0; pos < MainWindowModel::comboCount(k); ++pos)
                items << MainWindowModel::comboText(k, pos);
            box->addItems(items);
        } else {
            // A number list starts at the number its first entry's text gives and holds as many
            // entries as the model counts.
            box = new NumberList(MainWindowModel::comboText(k, 0).toInt(), MainWindowModel::comboCount(k),
                                 parent);
        }
        box->setObjectName(QStringLiteral("cbo%1").arg(k));
        // Only the method list is named from MainListNames; the number lists take their unit names
        // below.
        if (k == CboMethod)
            box->setAccessibleName(LoadResText(Text::MainListNames).split(u'|').value(k));
        // activated fires for user choices only, so refresh setting an index from the model does
        // not call back into setCombo.
        connect(box, &QComboBox::activated, this, [this, k](int pos) { m_model.setCombo(k, pos); });
        cbo[k] = box;
    }
    auto* methodRow = new QHBoxLayout(fr[FrMethod]);
    methodRow->addWidget(cbo[CboMethod]);

    const QStringList units = LoadResText(Text::MainUnitLabels).split(u'|');
    // Countdown and idle share places: hours, minutes, seconds with their units.
    auto* duration = new QGridLayout(m_pages[PageDuration]);
    for (int i = 0; i < 3; ++i) {
        // refresh decides, through isComboVisible, which of the two lists in each shared cell is
        // shown.
        duration->addWidget(cbo[CboCountdownHours + i], 0, 2 * i);
        duration->addWidget(cbo[CboIdleHours + i], 0, 2 * i);
        la[LaDurationHours + i] = new QLabel(units.value(i), m_pages[PageDuration]);
        // A reader names a number by its unit, as the eye reads it.
        cbo[CboCountdownHours + i]->setAccessibleName(units.value(i));
        cbo[CboIdleHours + i]->setAccessibleName(units.value(i));
        duration->addWidget(la[LaDurationHours + i], 0, 2 * i + 1);
        // Lists take 3 parts of the width and unit labels 2.
        duration->setColumnStretch(2 * i, 3);
        duration->setColumnStretch(2 * i + 1, 2);
    }
    // The empty second row takes the spare height, holding the lists at the top of the page.
    duration->setRowStretch(1, 1);
    auto* once = new QGridLayout(m_pages[PageOnce]);
    for (int i = 0; i < 4; ++i) {
        // The once page uses unit captions 3 to 6, after the three duration units.
        la[LaOnceDay + i] = new QLabel(units.value(3 + i), m_pages[PageOnce]);
        cbo[CboOnceDay + i]->setAccessibleName(units.value(3 + i));
        once->addWidget(cbo[CboOnceDay + i], 0, 2 * i);
        once->addWidget(la[LaOnceDay + i], 0, 2 * i + 1);
        once->setColumnStretch(2 * i, 1);
    }
    for (int i = LaDurationHours; i <= LaOnceSecond; ++i)
        la[i]->setObjectName(QStringLiteral("la%1").arg(i));
}

void frmZhu::buildButtons()
{
    const QStringList captions = LoadResText(Text::MainButtons).split(u'|');
    for (int k = 0; k < CbCount; ++k) {
        // An empty caption leaves cb[k] null; the buttons placed below and those in RowButtons are
        // used without a check, so their captions must not be empty.
        if (captions.value(k).isEmpty())
            continue;
        QWidget* parent = k == CbPresentDate ? m_pages[PageOnce]
                          : k == CbCondition ? m_pages[PageCondition]
                                             : static_cast<QWidget*>(this);
        cb[k] = new QPushButton(captions.value(k), parent);
        cb[k]->setObjectName(QStringLiteral("cb%1").arg(k));
    }
    // The once page's layout from buildLists is a QGridLayout; the button takes row 1 across all 8
    // columns of the four list and label pairs.
    static_cast<QGridLayout*>(m_pages[PageOnce]->layout())->addWidget(cb[CbPresentDate], 1, 0, 1, 8);
    // Stretches of 1, 2 and 1 keep the condition button centred on its page.
    auto* condition = new QHBoxLayout(m_pages[PageCondition]);
    condition->addStretch(1);
    condition->addWidget(cb[CbCondition], 2);
    condition->addStretch(1);
}

void frmZhu::buildTasks()
{
    const QStringList captions = LoadResText(Text::MainTaskBoxes).split(u'|');
    // Four rows of three in index order.
    auto* tasks = new QGridLayout(fr[FrTasks]);
    for (int k = 0; k < TaskKindCount; ++k) {
        chk[k] = new QCheckBox(captions.value(k), fr[FrTasks]);
        chk[k]->setObjectName(QStringLiteral("chk%1").arg(k));
        // Three columns: task 7 goes to row 2, column 1.
        tasks->addWidget(chk[k], k / 3, k % 3);
        // The keys that do what the right button does, told where the right button is.
        m_toolTip.Add(chk[k],
                      MainWindowModel::hasTaskWindow(k)
                          ? LoadResText(Text::HintShutDown + k) + u'\n' + LoadResText(Text::HintTaskMenuKey)
                          : LoadResText(Text::HintShutDown + k));
        connect(chk[k], &QCheckBox::clicked, this,
                [this, k](bool checked) { m_model.clickTask(k, checked); });
        // The filter turns right clicks and the menu keys on this box into rightClickTask.
        chk[k]->installEventFilter(this);
    }
    tasks->setColumnStretch(0, 6);
    tasks->setColumnStretch(1, 5);
    tasks->setColumnStretch(2, 5);
}

QGridLayout* frmZhu::buildButtonRows()
{
    // Two rows of five buttons below the task frame, all as wide as the widest caption needs.
    auto* buttons = new QGridLayout;
    // widest is the largest width hint among the ten buttons; every button then gets it as its
    // minimum width.
    int widest = 0;
    for (int row = 0; row < 2; ++row) {
        for (int i = 0; i < 5; ++i) {
            QPushButton* button = cb[RowButtons[row][i]];
            buttons->addWidget(button, row, i);
            buttons->setColumnStretch(i, 1);
            widest = std::max(widest, button->sizeHint().width());
        }
    }
    for (int row = 0; row < 2; ++row) {
        for (int i = 0; i < 5; ++i)
            cb[RowButtons[row][i]]->setMinimumWidth(widest);
    }
    // Hint texts run from HintStart by the same offsets as the buttons from CbStart to CbSettings;
    // the floating window button has its own hint.
    for (int k = CbStart; k <= CbSettings; ++k)
        m_toolTip.Add(cb[k], LoadResText(Text::HintStart + k));
    m_toolTip.Add(cb[CbFloating], LoadResText(Text::HintFloatingWindow));
    return buttons;
}

QFrame* frmZhu::buildStatusPanel()
{
    // The status lines are redrawn every second during a run. Drawn frameless on one sunken
    // panel they cost a fraction of five styled frames, which the style strokes antialiased.
    auto* panel = new StatusPanel(this);
    // Wide enough for the longest line a reading gives: the virtual memory of a 64-bit machine.
    const int lineWidth =
        fontMetrics().horizontalAdvance(LoadResText(Text::MemoryLines).split(u'|').value(2) +
                                        QStringLiteral("888,888,888,888 KB(888888888 MB)")) +
        16;
    // Every line is at least as wide as the third MemoryLines caption followed by the sample
    // reading, plus 16 pixels.
    for (int i = 0; i < RunControls::StatusLineCount; ++i) {
        te[i] = panel->addLine();
        te[i]->setObjectName(QStringLiteral("te%1").arg(i));
        // Each line's accessible name is StatusLineName with its index filled in.
        te[i]->setAccessibleName(LoadResText(Text::StatusLineName).arg(i));
        te[i]->setMinimumWidth(lineWidth);
    }
    return panel;
}

void frmZhu::connectButtons()
{
    // Start, Cancel and the present-date button call the model; the rest emit frmZhu's signals,
    // the condition one with the model's current method.
    connect(cb[CbStart], &QPushButton::clicked, &m_model, &MainWindowModel::pressStart);
    connect(cb[CbCancel], &QPushButton::clicked, &m_model, &MainWindowModel::pressCancel);
    connect(cb[CbExit], &QPushButton::clicked, this, &frmZhu::exitRequested);
    connect(cb[CbHelp], &QPushButton::clicked, this, &frmZhu::helpRequested);
    connect(cb[CbHide], &QPushButton::clicked, this, &frmZhu::hideRequested);
    connect(cb[CbOpenDoor], &QPushButton::clicked, this, [this] { emit doorMenuRequested(true); });
    connect(cb[CbCloseDoor], &QPushButton::clicked, this, [this] { emit doorMenuRequested(false); });
    connect(cb[CbFloating], &QPushButton::clicked, this, &frmZhu::floatingRequested);
    connect(cb[CbSettings], &QPushButton::clicked, this, &frmZhu::settingsRequested);
    connect(cb[CbAbout], &QPushButton::clicked, this, &frmZhu::aboutRequested);
    connect(cb[CbPresentDate], &QPushButton::clicked, &m_model, &MainWindowModel::pressPresentDate);
    connect(cb[CbCondition], &QPushButton::clicked, this,
            [this] { emit conditionRequested(m_model.method()); });
}

void frmZhu::applyRules()
{
    // Reading order: the method, its inputs, the tasks row by row, the buttons row by row.
    WindowRules rules;
    // Start is the default button and Exit stands as the cancel button in the window rules.
    rules.defaultButton = cb[CbStart];
    rules.cancelButton = cb[CbExit];
    // Every list enters the order by index, hidden or not.
    for (QComboBox* list : cbo)
        rules.tabOrder << list;
    rules.tabOrder << cb[CbPresentDate] << cb[CbCondition];
    for (int k = 0; k < TaskKindCount; ++k)
        rules.tabOrder << chk[k];
    for (int row = 0; row < 2; ++row) {
        for (int i = 0; i < 5; ++i)
            rules.tabOrder << cb[RowButtons[row][i]];
    }
    rules.minimumTwips = QSize(WidthTwips, HeightTwips);
    applyWindowRules(this, rules);
}

void frmZhu::refresh()
{
    const bool idle = !m_model.isRunActive();
    fr[FrInputs]->setTitle(MainWindowModel::comboText(CboMethod, m_model.method()));
    const int method = m_model.method();
    // Countdown and Idle show the duration page, Once the once page, and every other method the
    // condition page.
    static_cast<QStackedLayout*>(fr[FrInputs]->layout())
        ->setCurrentWidget(m_pages[method == Countdown || method == Idle ? PageDuration
                                   : method == Once                      ? PageOnce
                                                                         : PageCondition]);
    for (int k = 0; k < RunControls::ComboCount; ++k) {
        // Signals are blocked while the model's values go back into the list, and the index is set
        // only where it differs.
        const QSignalBlocker block(cbo[k]);
        if (cbo[k]->currentIndex() != m_model.combo(k))
            cbo[k]->setCurrentIndex(m_model.combo(k));
        cbo[k]->setVisible(m_model.isComboVisible(k));
        cbo[k]->setEnabled(idle);
    }
    for (int i = LaDurationHours; i <= LaDurationSeconds; ++i)
        la[i]->setVisible(m_model.areIdleUnitsVisible());
    for (int i = LaOnceDay; i <= LaOnceSecond; ++i)
        la[i]->setVisible(m_model.isOnceRowVisible());
    cb[CbPresentDate]->setVisible(m_model.isOnceRowVisible());
    cb[CbCondition]->setVisible(m_model.isConditionButtonVisible());

    // Task boxes follow the model with signals blocked; whether they are enabled is the model's
    // call, not tied to idle.
    for (int k = 0; k < TaskKindCount; ++k) {
        const QSignalBlocker block(chk[k]);
        chk[k]->setChecked(m_model.task(k));
        chk[k]->setEnabled(m_model.areTasksEnabled());
    }
    cb[CbStart]->setEnabled(idle);
    cb[CbCancel]->setEnabled(!idle);
    if (idle != m_wasIdle) {
        m_wasIdle = idle;
        // The focus that Qt moved off the greyed controls lands on 取消 while a run is on and
        // back on 开始 after it, so Enter never reaches 退出 by accident.
        QWidget* focused = focusWidget();
        // The focus is moved only when it was lost or greyed, or sat on 开始, 取消 or 退出; focus
        // anywhere else is left alone.
        if (!focused || !focused->isEnabled() || focused == cb[CbStart] || focused == cb[CbCancel] ||
            focused == cb[CbExit])
            cb[idle ? CbStart : CbCancel]->setFocus(Qt::OtherFocusReason);
    }
    // Settings, present date, condition and About stay greyed while a run is active.
    for (int k : {CbSettings, CbPresentDate, CbCondition, CbAbout})
        cb[k]->setEnabled(idle);
    // The drive buttons follow setDriveButtonsEnabled alone, run or no run.
    cb[CbOpenDoor]->setEnabled(m_drivesEnabled);
    cb[CbCloseDoor]->setEnabled(m_drivesEnabled);
    refreshStatus();
}

void frmZhu::refreshStatus()
{
    // Only the lines from TeElapsedTime to TeRemainingSeconds are copied here; the uptime line is
    // written by startTitleTimer and its timer.
    for (int i = TeElapsedTime; i <= TeRemainingSeconds; ++i)
        te[i]->setText(m_model.statusLine(i));
}

void frmZhu::setDriveButtonsEnabled(bool enabled)
{
    m_drivesEnabled = enabled;
    // A full refresh, since refresh is where the drive buttons take the flag.
    refresh();
}

void frmZhu::startTitleTimer(std::function<qint64()> msIntoSecond)
{
    // The timer is made once; a later call reuses it and drops the new msIntoSecond.
    if (!m_TmrTitle) {
        m_TmrTitle = new SecondTimer(std::move(msIntoSecond), this);
        connect(m_TmrTitle, &SecondTimer::timeout, this,
                [this] { te[TeUptime]->setText(m_model.uptimeLine()); });
    }
    // The uptime line is written at once instead of waiting for the first tick.
    te[TeUptime]->setText(m_model.uptimeLine());
    m_TmrTitle->start();
}

void frmZhu::stopTitleTimer()
{
    // Stopping keeps the timer, so startTitleTimer can start it again.
    if (m_TmrTitle)
        m_TmrTitle->stop();
}

bool frmZhu::eventFilter(QObject* watched, QEvent* event)
{
    const auto* task = std::find(chk.begin(), chk.end(), watched);
    // Only task boxes are handled; any other watched object goes to the base filter.
    if (task == chk.end())
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        // Other buttons pass through, so a left click still toggles the box.
        if (static_cast<QMouseEvent*>(event)->button() != Qt::RightButton)
            return false;
        break;
    case QEvent::ContextMenu:
        // The menu key; the right button has been answered at its release.
        if (static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Mouse)
            return true;
        break;
    case QEvent::KeyPress: {
        // Shift+F10, the desktop's other context-menu key, which Qt leaves as a key.
        const auto* key = static_cast<QKeyEvent*>(event);
        // F10 counts only with Shift alone, the keypad flag ignored; every other key passes
        // through.
        if (key->key() != Qt::Key_F10 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::ShiftModifier)
            return false;
        break;
    }
    default:
        return false;
    }
    // The box's index in chk is what the model gets.
    m_model.rightClickTask(int(task - chk.begin()));
    return true;
}

void frmZhu::closeEvent(QCloseEvent* event)
{
    // The close box is the Exit button: the shell decides whether the program ends.
    event->ignore();
    emit exitRequested();
}

} // namespace tavrin
