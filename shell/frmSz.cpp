/*
 * Builds the settings window: a page taller than its frame, scrolled by a vertical bar of its own.
 * The controls live in index arrays and are laid out into titled frames, and m_order collects the
 * tab order as they are placed. Every user action goes to SettingsWindowModel. The model's changed
 * signal runs refresh, which copies the model's state back into the controls. The constructor's
 * order matters: controls before layout, layout before connections, and load and refresh before
 * fitPage measures the page. An event filter on the window and on every child turns wheel turns
 * into scroll steps and keys in the key box into model calls. Moving the focus scrolls the focused
 * control into view.
 */
#include "shell/frmSz.h"

#include "core/StringTable.h"
#include "core/Types.h"
#include "platform/AutoLogon.h"
#include "widgets/WindowKinds.h"
#include "widgets/WindowRules.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace tavrin {

namespace {

using Model = SettingsWindowModel;

/// The room between the page's frames and inside them, in pixels: the page is meant to hold
/// many options in little height.
constexpr int FrameSpacing = 4;
// The vertical spacing between the rows inside a frame.
constexpr int RowSpacing = 2;

// Splits one resource string on '|'; callers read the parts with value(i), so a short list gives
// empty captions, not a crash.
QStringList parts(int id)
{
    return LoadResText(id).split(u'|');
}

/// The entries of Cbo(0): 1 to 59 seconds, then 1 to 99 minutes.
QStringList waitEntries()
{
    // Positions below FirstMinutePosition count seconds from 1, and later positions start again at
    // 1 as minutes. With FirstMinutePosition at 59, position 58 shows "59" and position 59 shows
    // "1".
    QStringList entries;
    for (int p = 0; p < Model::ChoiceCounts[ChoicePromptWait]; ++p)
        entries << QString::number(p < Model::FirstMinutePosition ? p + 1
                                                                  : p - Model::FirstMinutePosition + 1);
    return entries;
}

/// The entries of Cbo(2): the main window, then the twelve tasks.
QStringList hotkeyEntries()
{
    // Position 0 is the main window, so position p above 0 is task kind p-1, with its text from
    // consecutive ids starting at TaskShutDown.
    QStringList entries{LoadResText(Text::HotkeyShowHideMainEntry)};
    for (int kind = 0; kind < TaskKindCount; ++kind)
        entries << LoadResText(Text::TaskShutDown + kind);
    return entries;
}

/// The entries of Cbo(1): 上, 下, 左, 右.
QStringList edgeEntries()
{
    QStringList entries;
    // The edge names come from consecutive ids starting at MenuEdgeTop, one per position.
    for (int edge = 0; edge < Model::ChoiceCounts[ChoiceAutoHideEdge]; ++edge)
        entries << LoadResText(Text::MenuEdgeTop + edge);
    return entries;
}

/// The first and last of OptionFlags' boxes in each frame that holds only boxes in index order
/// (some with one more control after the box); {0, -1} for the others.
constexpr std::array<std::pair<int, int>, frmSz::FrameCount> FrameBoxes = {{
    {0, -1},
    {OptExitAfterTasks, OptForceClose},
    {OptTrayIcon, OptAnimatedTray},
    {OptStartWithSession, OptStartExitEffect},
    {0, -1},
    {OptAutoHideMain, OptAutoHideMain},
    {0, -1},
    {OptNoExitQuestion, OptPromptOnTop},
    {OptHideWhenMinimised, OptHideWhenMinimised},
    {OptAutoLogon, OptAutoLogon},
    {OptResolveShortcuts, OptResolveShortcuts},
    {OptOpenPassword, OptOpenPassword},
    {0, -1},
}};

// The entries run "0" to count-1, so each entry's position equals the number it shows.
QStringList numbers(int count)
{
    QStringList entries;
    for (int n = 0; n < count; ++n)
        entries << QString::number(n);
    return entries;
}

} // namespace

// m_model is given m_picker, so m_picker must already be built when m_model is constructed.
frmSz::frmSz(const SettingsLinks& links, QWidget* parent)
    : QDialog(parent, windowKindFlags(WindowKind::Dialog)), m_picker(this, links.options),
      m_model(links, m_picker), m_autoLogonSupported(links.autoLogon.supported())
{
    setObjectName(QStringLiteral("frmSz"));
    setWindowTitle(LoadResText(Text::SectionSettings));
    pageFrame = new QFrame(this);
    pageFrame->setObjectName(QStringLiteral("pageFrame"));
    page = new QWidget(pageFrame);
    page->setObjectName(QStringLiteral("page"));
    // The page's accessible name is the seventh of the field names.
    page->setAccessibleName(parts(Text::SettingsFieldNames).value(6));
    createBoxes();
    createFields();
    createButtons();
    createLabelsAndBars();
    layOutWindow();
    connectControls();
    giveHints();
    // The model is loaded and copied into the controls before fitPage, so the page is measured
    // with its final texts. applyRules comes last, so its event filters reach every control.
    m_model.load();
    refresh();
    fitPage();
    applyRules();
}

frmSz::~frmSz()
{
    // The tooltip is taken down while the controls it covers still exist.
    m_toolTip.Destroy();
}

void frmSz::createBoxes()
{
    const QStringList captions = parts(Text::SettingsBoxes);
    // chk indices below OptionFlagCount are the option boxes, with captions in the same order. The
    // modifier boxes ChkCtrl to ChkShift come after them, with captions counted from ChkCtrl.
    for (int k = 0; k < OptionFlagCount; ++k) {
        chk[k] = new QCheckBox(captions.value(k), page);
        chk[k]->setObjectName(QStringLiteral("chk%1").arg(k));
    }
    const QStringList modifiers = parts(Text::HotkeyModifiers);
    for (int k = ChkCtrl; k <= ChkShift; ++k) {
        chk[k] = new QCheckBox(modifiers.value(k - ChkCtrl), page);
        chk[k]->setObjectName(QStringLiteral("chk%1").arg(k));
    }
}

void frmSz::createFields()
{
    const QStringList names = parts(Text::SettingsFieldNames);
    for (int i = 0; i < FieldCount; ++i) {
        Txt[i] = new QLineEdit(page);
        Txt[i]->setObjectName(QStringLiteral("Txt%1").arg(i));
        Txt[i]->setAccessibleName(names.value(i));
    }
    // The key box takes keys, never text: nothing can be typed, pasted or dropped into it.
    Txt[TxtKey]->setReadOnly(true);
    Txt[TxtKey]->setContextMenuPolicy(Qt::NoContextMenu);
    Txt[TxtKey]->setAlignment(Qt::AlignCenter);
    // Wide enough for twice the text "F16" plus 12 pixels.
    Txt[TxtKey]->setFixedWidth(Txt[TxtKey]->fontMetrics().horizontalAdvance(QStringLiteral("F16")) * 2 + 12);
    // Key presses in this box go to eventFilter and then to keyInKeyBox.
    Txt[TxtKey]->installEventFilter(this);

    // The j-th list must be the one the model knows as choice j, because connectControls and
    // refresh pass j straight through.
    const std::array<QStringList, 4> entries = {waitEntries(), edgeEntries(), hotkeyEntries(),
                                                numbers(Model::ChoiceCounts[ChoiceRepeatCount])};
    const std::array<QString, 4> boxNames = {LoadResText(Text::HintPromptWait),
                                             LoadResText(Text::MenuHidePosition), names.value(4),
                                             names.value(5)};
    for (int j = 0; j < 4; ++j) {
        Cbo[j] = new QComboBox(page);
        Cbo[j]->setObjectName(QStringLiteral("Cbo%1").arg(j));
        Cbo[j]->setAccessibleName(boxNames[j]);
        Cbo[j]->addItems(entries[j]); // one insertion, not one per entry with its signals
        // As the opacity bars: a wheel passing over a list scrolls the page; only a list the
        // user clicked or tabbed to takes it.
        Cbo[j]->setFocusPolicy(Qt::StrongFocus);
    }
}

void frmSz::createButtons()
{
    // Each sound row has three buttons, and k % 3 picks the column's caption from consecutive ids;
    // this relies on the rows' buttons starting at index 0, as layOutSound's 3 * row + b does.
    for (int k = BtnAddPromptSound; k <= BtnStopHalfHourChime; ++k)
        Btn[k] = new QPushButton(LoadResText(Text::AddCaption + k % 3), page); // 添加, 试听, 停止
    const QStringList captions = parts(Text::SettingsButtons);
    for (int k = BtnAddMusic; k < ButtonCount; ++k) {
        const bool below = k >= BtnOk && k <= BtnCancel;
        // OK through Cancel and Restore sit on the dialog below the page, so they never scroll
        // away; all other buttons sit on the page.
        QWidget* parent = below || k == BtnRestore ? static_cast<QWidget*>(this) : page;
        Btn[k] = new QPushButton(captions.value(k - BtnAddMusic), parent);
    }
    for (int k = 0; k < ButtonCount; ++k)
        Btn[k]->setObjectName(QStringLiteral("Btn%1").arg(k));
    // The twelve buttons of the sound rows hold two characters each: as narrow as their
    // captions allow, so that the rows leave room for the paths.
    int widest = 0;
    // The width covers the music buttons as well, and each button gets one font height of padding
    // on either side of its widest caption.
    for (int k = BtnAddPromptSound; k <= BtnStopMusic; ++k)
        widest = std::max(widest, Btn[k]->fontMetrics().horizontalAdvance(Btn[k]->text()));
    for (int k = BtnAddPromptSound; k <= BtnStopMusic; ++k)
        Btn[k]->setFixedWidth(widest + 2 * Btn[k]->fontMetrics().height());
}

void frmSz::createLabelsAndBars()
{
    const QStringList opacity = parts(Text::OpacityLabels);
    const QStringList repeat = parts(Text::RepeatLabels);
    la[LaOpacityMain] = new QLabel(opacity.value(0), page);
    la[LaOpacityFloating] = new QLabel(opacity.value(1), page);
    la[LaRepeatLead] = new QLabel(repeat.value(0), page);
    la[LaRepeatUnit] = new QLabel(repeat.value(1), page);
    la[LaWaitUnit] = new QLabel(LoadResText(Text::SecondUnit), page);
    la[LaRepeatNote] = new QLabel(repeat.value(2), page);
    for (int i = 0; i < LabelCount; ++i)
        la[i]->setObjectName(QStringLiteral("la%1").arg(i));
    for (int i = 0; i < 2; ++i) {
        HS[i] = new QScrollBar(Qt::Horizontal, page);
        HS[i]->setObjectName(QStringLiteral("HS%1").arg(i));
        // The opacity runs from 0 to 255, and a page step moves it by 10.
        HS[i]->setRange(0, 255);
        HS[i]->setPageStep(10);
        HS[i]->setFocusPolicy(Qt::StrongFocus); // the arrow keys change the opacity too
        la[LaOpacityMain + i]->setBuddy(HS[i]);
        HS[i]->setAccessibleName(la[LaOpacityMain + i]->text());
    }
    la[LaRepeatLead]->setBuddy(Cbo[ChoiceRepeatCount]);
    la[LaWaitUnit]->setBuddy(Cbo[ChoicePromptWait]);
    VS = new QScrollBar(Qt::Vertical, this);
    VS->setObjectName(QStringLiteral("VS"));
    // This range holds only until fitPage sets the real one.
    VS->setRange(0, LeastScrollRange);
    VS->setPageStep(10);
    VS->setFocusPolicy(Qt::NoFocus); // the page follows the focus instead
}

// Creates a titled frame and keeps it in Fr[index], where later code finds it by index.
QGroupBox* frmSz::frameOf(int index, QWidget* parent)
{
    auto* frame = new QGroupBox(parts(Text::SettingsFrames).value(index), parent);
    frame->setObjectName(QStringLiteral("Fr%1").arg(index));
    Fr[index] = frame;
    return frame;
}

QGroupBox* frmSz::layOutSound()
{
    // chk(0) with the wait and chk(1); the prompt sound's row; a row for each chime; the
    // speaker; the music with its loop and buttons.
    auto* grid = new QGridLayout(frameOf(FrSound, page));
    grid->setVerticalSpacing(RowSpacing);
    auto* wait = new QHBoxLayout;
    wait->addWidget(Cbo[ChoicePromptWait]);
    wait->addWidget(la[LaWaitUnit]);
    wait->addSpacing(12);
    wait->addWidget(chk[OptPromptSound]);
    wait->addStretch(1);
    grid->addWidget(chk[OptPromptBeforeTasks], 0, 0);
    grid->addLayout(wait, 0, 1, 1, 4);
    m_order << chk[OptPromptBeforeTasks] << Cbo[ChoicePromptWait] << chk[OptPromptSound];
    // The prompt-sound row has no box, so its path spans columns 0 and 1. Each chime row puts box
    // OptHourlyChime + row - 1 in column 0. Button b of a row is Btn[3 * row + b] in column 2 + b,
    // so row 2 with b = 1 is Btn[7] in column 3. m_order receives the controls in the same order
    // as they appear on screen.
    for (int row = 0; row < Model::SoundRowCount; ++row) {
        if (row == Model::RowPromptSound) {
            grid->addWidget(Txt[row], 1, 0, 1, 2);
        } else {
            grid->addWidget(chk[OptHourlyChime + row - 1], 1 + row, 0);
            grid->addWidget(Txt[row], 1 + row, 1);
            m_order << chk[OptHourlyChime + row - 1];
        }
        m_order << Txt[row];
        for (int b = 0; b < 3; ++b) {
            grid->addWidget(Btn[3 * row + b], 1 + row, 2 + b);
            m_order << Btn[3 * row + b];
        }
    }
    grid->addWidget(chk[OptPcSpeaker], 4, 0, 1, 5);
    auto* music = new QHBoxLayout;
    music->addWidget(chk[OptBackgroundMusic]);
    music->addWidget(chk[OptLoopMusic]);
    music->addStretch(1);
    grid->addLayout(music, 5, 0, 1, 2);
    m_order << chk[OptPcSpeaker] << chk[OptBackgroundMusic] << chk[OptLoopMusic];
    for (int b = 0; b < 3; ++b) {
        grid->addWidget(Btn[BtnAddMusic + b], 5, 2 + b);
        m_order << Btn[BtnAddMusic + b];
    }
    // The path column takes all the spare width.
    grid->setColumnStretch(1, 1);
    return Fr[FrSound];
}

QGroupBox* frmSz::layOutSmallFrame(int index)
{
    auto* rows = new QVBoxLayout(frameOf(index, page));
    rows->setSpacing(RowSpacing);
    // An entry of {0, -1} makes the loop add nothing, so the frame holds only its stretch.
    for (int k = FrameBoxes[index].first; k <= FrameBoxes[index].second; ++k) {
        // Three of the boxes have a control beside them on the same row, and it follows its box in
        // the tab order.
        QWidget* after = k == OptAutoHideMain   ? static_cast<QWidget*>(Cbo[ChoiceAutoHideEdge])
                         : k == OptAutoLogon    ? Btn[BtnAutoLogon]
                         : k == OptOpenPassword ? Btn[BtnPassword]
                                                : nullptr;
        m_order << chk[k];
        if (!after) {
            rows->addWidget(chk[k]);
            continue;
        }
        auto* row = new QHBoxLayout;
        row->addWidget(chk[k]);
        row->addWidget(after);
        row->addStretch(1);
        rows->addLayout(row);
        m_order << after;
    }
    // The stretch keeps the boxes at the top when the frame is taller than they need, such as a
    // frame beside a taller neighbour.
    rows->addStretch(1);
    return Fr[index];
}

QVBoxLayout* frmSz::layOutPage()
{
    auto* layout = new QVBoxLayout(page);
    layout->setSpacing(FrameSpacing);
    layout->addWidget(layOutSound());
    // The frames of a few boxes two by two, in reading order.
    auto* pairs = new QGridLayout;
    pairs->setSpacing(FrameSpacing);
    pairs->addWidget(layOutSmallFrame(FrTasks), 0, 0);
    // The start frame spans rows 0 and 1 of column 1, beside both the tasks frame and the tray
    // frame.
    pairs->addWidget(layOutSmallFrame(FrStart), 0, 1, 2, 1);
    pairs->addWidget(layOutSmallFrame(FrTray), 1, 0);
    pairs->addWidget(layOutSmallFrame(FrAutoHide), 2, 0);
    pairs->addWidget(layOutSmallFrame(FrMinimise), 2, 1);
    pairs->addWidget(layOutSmallFrame(FrAutoLogon), 3, 0);
    pairs->addWidget(layOutSmallFrame(FrPassword), 3, 1);
    // Equal stretch gives the two columns equal widths.
    pairs->setColumnStretch(0, 1);
    pairs->setColumnStretch(1, 1);
    layout->addLayout(pairs);
    return layout;
}

void frmSz::layOutWindow()
{
    // From top to bottom the page holds the sound frame, the paired frames, then opacity, hotkey,
    // prompts, files and repeat. The window holds the page frame with the bar beside it, and the
    // buttons below.
    QVBoxLayout* layout = layOutPage();
    // Opacity, hotkey, prompts, files, repeat: each as wide as the page.
    auto* opacity = new QGridLayout(frameOf(FrOpacity, page));
    for (int i = 0; i < 2; ++i) {
        opacity->addWidget(la[LaOpacityMain + i], i, 0);
        opacity->addWidget(HS[i], i, 1);
        m_order << HS[i];
    }
    opacity->setColumnStretch(1, 1);
    auto* hotkey = new QHBoxLayout(frameOf(FrHotkey, page));
    hotkey->addWidget(Cbo[ChoiceHotkeySelector], 1);
    m_order << Cbo[ChoiceHotkeySelector];
    for (int k = ChkCtrl; k <= ChkShift; ++k) {
        hotkey->addWidget(chk[k]);
        m_order << chk[k];
    }
    hotkey->addWidget(Txt[TxtKey]);
    m_order << Txt[TxtKey];
    layout->addWidget(Fr[FrOpacity]);
    layout->addWidget(Fr[FrHotkey]);
    layout->addWidget(layOutSmallFrame(FrPrompts));
    layout->addWidget(layOutSmallFrame(FrFiles));
    auto* repeat = new QGridLayout(frameOf(FrRepeat, page));
    auto* count = new QHBoxLayout;
    count->addWidget(la[LaRepeatLead]);
    count->addWidget(Cbo[ChoiceRepeatCount]);
    count->addWidget(la[LaRepeatUnit]);
    count->addStretch(1);
    repeat->addLayout(count, 0, 0);
    repeat->addWidget(la[LaRepeatNote], 1, 0);
    // Only the list enters the tab order, because the labels beside it take no focus.
    m_order << Cbo[ChoiceRepeatCount];
    layout->addWidget(Fr[FrRepeat]);
    layout->addStretch(1);

    auto* window = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(pageFrame);
    top->addWidget(VS);
    window->addLayout(top);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Btn[BtnRestore]);
    buttons->addStretch(1);
    for (int k : {BtnOk, BtnCancel, BtnApply})
        buttons->addWidget(Btn[k]);
    window->addLayout(buttons);
}

void frmSz::connectControls()
{
    // Some indices below CheckCount have no box, and those are skipped. clicked fires only on user
    // clicks, so refresh's setChecked does not call the model back.
    for (int k = 0; k < SettingsWindowModel::CheckCount; ++k) {
        if (chk[k])
            connect(chk[k], &QCheckBox::clicked, this, [this, k](bool on) { m_model.clickBox(k, on); });
    }
    for (int row = 0; row < Model::SoundRowCount; ++row)
        connect(Txt[row], &QLineEdit::textEdited, this,
                [this, row](const QString& text) { m_model.setSoundPath(row, text); });
    for (int j = 0; j < 4; ++j)
        connect(Cbo[j], &QComboBox::activated, this, [this, j](int pos) { m_model.choose(j, pos); });
    for (int i = 0; i < 2; ++i)
        connect(HS[i], &QScrollBar::valueChanged, this,
                [this, i](int value) { m_model.setOpacity(i, value); });
    for (int k = 0; k < ButtonCount; ++k) {
        if (k == BtnOk)
            connect(Btn[k], &QPushButton::clicked, this, &frmSz::confirm);
        else if (k == BtnCancel)
            connect(Btn[k], &QPushButton::clicked, this, &QDialog::reject);
        else
            connect(Btn[k], &QPushButton::clicked, this, [this, k] { m_model.press(k); });
    }
    connect(&m_model, &SettingsWindowModel::changed, this, &frmSz::refresh);
    // The bar's value alone decides the page's offset.
    connect(VS, &QScrollBar::valueChanged, this, [this] { page->move(0, pageTop()); });
    // Whenever the focus moves to a control on the page, the page scrolls to show it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && page->isAncestorOf(now))
            showControl(now);
    });
}

void frmSz::giveHints()
{
    m_toolTip.Create(this, true);
    m_toolTip.Add(Cbo[ChoicePromptWait], LoadResText(Text::HintPromptWait));
    m_toolTip.Add(Btn[BtnRestore], LoadResText(Text::HintRestoreDefaults));
    m_toolTip.Add(Txt[TxtKey], LoadResText(Text::HintHotkeyKeys));
    for (int k = BtnAddPromptSound; k <= BtnStopHalfHourChime; ++k)
        m_toolTip.Add(Btn[k], LoadResText(Text::HintAddSound + k % 3));
    for (int k = BtnAddMusic; k <= BtnStopMusic; ++k)
        m_toolTip.Add(Btn[k], LoadResText(Text::HintAddMusic + k - BtnAddMusic));
    for (int k = BtnOk; k <= BtnCancel; ++k)
        m_toolTip.Add(Btn[k], LoadResText(Text::HintOk + k - BtnOk));
    for (int row = 0; row < Model::SoundRowCount; ++row)
        m_toolTip.Add(Txt[row], LoadResText(Text::HintSoundPath));
    // Where no display manager's automatic log-on can be set, the frame says why it is grey.
    if (!m_autoLogonSupported)
        m_toolTip.Add(Fr[FrAutoLogon], LoadResText(Text::AutoLogonNoDisplayManager));
}

void frmSz::applyRules()
{
    WindowRules rules;
    rules.defaultButton = Btn[BtnOk];
    rules.cancelButton = Btn[BtnCancel];
    rules.tabOrder = m_order;
    // The four buttons under the page come last in the tab order.
    rules.tabOrder << Btn[BtnRestore] << Btn[BtnOk] << Btn[BtnCancel] << Btn[BtnApply];
    rules.minimumTwips = QSize(WidthTwips, HeightTwips);
    rules.centreOnScreen = true;
    applyWindowRules(this, rules);
    // The wheel moves the page wherever the pointer is over the window.
    installEventFilter(this);
    // The filter covers the dialog and every child, so a wheel turn over any of them reaches
    // eventFilter.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

void frmSz::fitPage()
{
    // The page is as long as its frames need at this dpi and with this font, never shorter
    // than its design; the bar reaches its end.
    QLayout* layout = page->layout();
    // The layout is activated first so that its size hints are current.
    layout->activate();
    // The horizontal room outside the page: two layout margins, the bar's width and the spacing
    // between the frame and the bar.
    const int margins = 2 * style()->pixelMetric(QStyle::PM_LayoutLeftMargin) + VS->sizeHint().width() +
                        style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing);
    // The page is at least as wide as its layout needs, and otherwise as wide as the design width
    // allows once those margins are taken off.
    const int width = std::max(layout->sizeHint().width(), twipsToPixels(this, WidthTwips - 90) - margins);
    const int needed =
        layout->hasHeightForWidth() ? layout->heightForWidth(width) : layout->sizeHint().height();
    const int height = std::max(needed, twipsToPixels(this, PageHeightTwips));
    page->resize(width, height);
    pageFrame->setFixedSize(width, twipsToPixels(this, FrameHeightTwips));
    // The pixel size of one step is kept with its fraction by converting 100 steps and dividing:
    // 100 steps of 1500 pixels give 15.0.
    const double step = twipsToPixels(this, ScrollStepTwips * 100) / 100.0;
    // The range is the number of steps needed to bring the page's bottom to the frame's bottom,
    // rounded up. A 1200-pixel page in a 600-pixel frame with 15-pixel steps gives 40. The range
    // is never below LeastScrollRange.
    const int range = int(std::ceil((height - pageFrame->height()) / step));
    VS->setRange(0, std::max(LeastScrollRange, range));
    page->move(0, pageTop());
}

int frmSz::pageTop() const
{
    // Each step of the bar moves the page up by ScrollStepTwips, so a value of 3 shifts it by
    // three steps' worth of pixels.
    return -twipsToPixels(this, ScrollStepTwips * VS->value());
}

void frmSz::refresh()
{
    // Every control is rewritten from the model on each change, whichever control caused it.
    const SettingsWindowModel& m = m_model;
    for (int k = 0; k < OptionFlagCount; ++k) {
        chk[k]->setChecked(m.box(k));
        chk[k]->setEnabled(m.isBoxEnabled(k));
    }
    for (int k = ChkCtrl; k <= ChkShift; ++k)
        chk[k]->setChecked(m.box(k));
    for (int row = 0; row < Model::SoundRowCount; ++row) {
        // The text is replaced only when it differs, so a path being typed keeps its cursor when
        // the model echoes it.
        if (Txt[row]->text() != m.soundPath(row))
            Txt[row]->setText(m.soundPath(row));
        Txt[row]->setEnabled(m.isSoundPathEnabled(row));
    }
    Txt[TxtKey]->setText(m.keyText());
    Txt[TxtKey]->setEnabled(m.isKeyBoxEnabled());
    for (int j = 0; j < 4; ++j) {
        Cbo[j]->setCurrentIndex(m.choice(j));
        Cbo[j]->setEnabled(m.isChoiceEnabled(j));
    }
    la[LaWaitUnit]->setText(m.waitUnit());
    for (int i = 0; i < 2; ++i)
        HS[i]->setValue(m.opacity(i));
    for (int k = 0; k < ButtonCount; ++k)
        Btn[k]->setEnabled(m.isButtonEnabled(k));
    // The auto-logon frame is greyed as a whole when unsupported, whatever the model says.
    Fr[FrAutoLogon]->setEnabled(m_autoLogonSupported);
}

void frmSz::confirm()
{
    // The window closes only when the model's apply succeeds; otherwise it stays open.
    if (m_model.apply())
        accept();
}

void frmSz::wheel(int delta)
{
    // Wheel deltas add up until they reach a whole notch of 120. Two deltas of 60 make one notch,
    // and 180 gives one notch with 60 kept. Integer division truncates towards zero, so the
    // remainder keeps its sign.
    m_wheelRemainder += delta;
    const int notches = m_wheelRemainder / 120;
    if (!notches)
        return;
    m_wheelRemainder -= notches * 120;
    // Turning towards the user (a negative delta) moves the bar down.
    VS->setValue(std::clamp(VS->value() - 2 * notches, VS->minimum(), VS->maximum()));
}

void frmSz::showControl(QWidget* control)
{
    // The control's rectangle in page coordinates, and the band of the page visible in the frame.
    const QRect place(control->mapTo(page, QPoint(0, 0)), control->size());
    const double step = twipsToPixels(this, ScrollStepTwips * 100) / 100.0;
    const int shownFrom = -page->y();
    const int shownTo = shownFrom + pageFrame->height();
    // A control above the band is scrolled to the step at or above its top. A control below the
    // band is scrolled so that its bottom just fits: with 15-pixel steps, a 600-pixel frame and a
    // bottom at 899, the value becomes ceil(300 / 15) = 20.
    if (place.top() < shownFrom)
        VS->setValue(int(std::floor(place.top() / step)));
    else if (place.bottom() >= shownTo)
        VS->setValue(int(std::ceil((place.bottom() + 1 - pageFrame->height()) / step)));
}

bool frmSz::keyInKeyBox(QEvent* event)
{
    // The cast holds because eventFilter calls this only for KeyPress events.
    const auto* key = static_cast<QKeyEvent*>(event);
    // Moving on, the window's Enter and Esc and the mnemonics go their usual way.
    switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return false;
    default:
        break;
    }
    // Alt combinations are left alone so that mnemonics keep working from the key box.
    if (key->modifiers() & Qt::AltModifier)
        return false;
    // Every other key, including a modifier pressed on its own, goes to the model, which decides
    // what the box shows.
    m_model.pressKey(key->key());
    return true; // every other key is dropped: none reaches the box
}

bool frmSz::eventFilter(QObject* watched, QEvent* event)
{
    // The key box is checked first, so its keys never reach the wheel handling.
    if (watched == Txt[TxtKey] && event->type() == QEvent::KeyPress)
        return keyInKeyBox(event);
    if (event->type() != QEvent::Wheel)
        return QDialog::eventFilter(watched, event);
    // A list or an opacity bar with the focus takes the wheel itself, as on the desktop.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && widget->hasFocus() &&
        (qobject_cast<QComboBox*>(widget) || qobject_cast<QScrollBar*>(widget)))
        return false;
    // Wheel events for other top-level windows, and for objects that are not widgets, are left
    // alone.
    if (!widget || widget->window() != this)
        return false;
    // Only the vertical part of the wheel is used.
    wheel(static_cast<QWheelEvent*>(event)->angleDelta().y());
    return true;
}

} // namespace tavrin
