/*
 * Builds one monitor's condition dialog from its MonitorKinds row. The row's sentence pieces
 * become labels and combo boxes stored by index in Co and la, the three delay lists follow, then
 * the program rows (program monitor only) and the 确定, 取消 and 应用 buttons. The constructor must
 * build every control before setCurrent pours the loaded ConditionSettings into them. apply and
 * confirm validate the typed number, then save what current() reads back from the controls.
 * m_history mirrors the number combo's items, and m_closing stops the focus-out check once the
 * dialog is ending.
 */
#include "timing/ConditionWindow.h"

#include "core/StringTable.h"
#include "core/Types.h"
#include "core/Ui.h"
#include "platform/Windows.h"
#include "widgets/TitleCapture.h"
#include "widgets/WindowKinds.h"
#include "widgets/WindowRules.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// Items are "0" to count-1, so a list's current index is also the number it shows. For a count of
// 24, index 23 shows "23", and that index is what current() saves.
QComboBox* listCombo(QWidget* parent, int count)
{
    auto* box = new QComboBox(parent);
    for (int i = 0; i < count; ++i)
        box->addItem(QString::number(i));
    return box;
}

QComboBox* choiceCombo(QWidget* parent, int entriesId)
{
    auto* box = new QComboBox(parent);
    // A choice list's entries come from one resource string split on "|", so its index counts the
    // entries in that string.
    box->addItems(LoadResText(entriesId).split(u'|'));
    return box;
}

QComboBox* numberEntry(QWidget* parent)
{
    auto* box = new QComboBox(parent);
    // Editable with NoInsert, so typing never adds items; the history is added to only through
    // ValidateNumberCombo.
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMinimumContentsLength(8);
    return box;
}

} // namespace

ConditionWindow::ConditionWindow(int method, SettingsFile& file, Ui& ui, WindowSystem* windows,
                                 QWidget* parent)
    : QDialog(parent, windowKindFlags(WindowKind::Dialog)), m_method(method), m_kind(*monitorKind(method)),
      m_file(file), m_ui(ui), m_windows(windows)
{
    setWindowTitle(methodName(method));
    setObjectName(QStringLiteral("ConditionWindow%1").arg(method));
    // Must come before setCurrent, which writes into Co, te and the number combo's items.
    buildSentence();
    setCurrent(ConditionSettings::load(method, file, ui));

    // The sentence is the reading order; the buttons follow as they stand.
    WindowRules rules;
    rules.defaultButton = cb[CbOk];
    rules.cancelButton = cb[CbCancel];
    // Tab order visits the sentence's choices 3, 4 and 5 before the delay lists 0 to 2; indexes
    // this method lacks are null and skipped.
    for (int k : {3, 4, 5, 0, 1, 2}) {
        if (Co[k])
            rules.tabOrder << Co[k];
    }
    if (te)
        rules.tabOrder << te << cb[CbCapture] << cb[CbCaptureHelp] << cb[CbAddProcess];
    rules.tabOrder << cb[CbOk] << cb[CbCancel] << cb[CbApply];
    rules.minimumTwips = QSize(m_kind.minimumWidthTwips, m_kind.minimumHeightTwips);
    rules.centreOnScreen = true;
    applyWindowRules(this, rules);
}

ConditionWindow::~ConditionWindow() = default;

QLabel* ConditionWindow::label(int i, const QString& text)
{
    la[i] = new QLabel(text, this);
    la[i]->setObjectName(QStringLiteral("la%1").arg(i));
    return la[i];
}

void ConditionWindow::addPieces(QHBoxLayout* row, const std::vector<SentencePiece>& pieces)
{
    for (const SentencePiece& piece : pieces) {
        switch (piece.kind) {
        case SentencePiece::Label:
            row->addWidget(label(piece.index, LoadResText(piece.textId)));
            // Co[0] to Co[2] are created before any piece is added, so a sentence label can take a
            // delay list as its buddy.
            if (piece.buddy >= 0)
                la[piece.index]->setBuddy(Co[piece.buddy]);
            break;
        case SentencePiece::Choice:
            row->addWidget(Co[piece.index] = choiceCombo(this, piece.textId));
            break;
        case SentencePiece::Number:
            row->addWidget(Co[piece.index] = numberEntry(this));
            break;
        case SentencePiece::List:
            // The list's size is taken from listCounts at the piece's own index, the same count
            // load checks stored positions against.
            row->addWidget(Co[piece.index] = listCombo(this, m_kind.listCounts[size_t(piece.index)]));
            break;
        }
    }
}

void ConditionWindow::buildSentence()
{
    // The delay lists are built first but added to the delay row only after delayLead, so they sit
    // after the lead text yet exist for buddies.
    for (int k = 0; k < 3; ++k)
        Co[k] = listCombo(this, m_kind.listCounts[size_t(k)]);

    auto* top = new QHBoxLayout;
    auto* delay = new QHBoxLayout;
    addPieces(top, m_kind.conditionRow);
    addPieces(delay, m_kind.delayLead);
    const QStringList units = LoadResText(m_kind.unitsId).split(u'|');
    for (int i = 0; i < 3; ++i) {
        delay->addWidget(Co[i]);
        // Unit labels take indexes firstUnitLabel to firstUnitLabel+2; a units string with fewer
        // parts leaves the later labels empty.
        QLabel* unit = label(m_kind.firstUnitLabel + i, units.value(i));
        unit->setBuddy(Co[i]);
        delay->addWidget(unit);
    }
    top->addStretch();
    delay->addStretch();
    // Named after building, so only the lists this method actually has receive a "Co" name.
    for (int k = 0; k < 6; ++k) {
        if (Co[k])
            Co[k]->setObjectName(QStringLiteral("Co%1").arg(k));
    }

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(delay);
    if (m_kind.watchesProgram)
        buildProgramRows(layout);
    buildButtons(layout);

    // The filter lets eventFilter check the number when focus leaves it.
    if (QComboBox* number = numberCombo())
        number->installEventFilter(this);
}

void ConditionWindow::buildProgramRows(QVBoxLayout* layout)
{
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(label(LaProgramName, LoadResText(Text::ProgramToMonitorLabel)));
    te = new QLineEdit(this);
    te->setObjectName(QStringLiteral("te"));
    la[LaProgramName]->setBuddy(te);
    nameRow->addWidget(te, 1);
    layout->addLayout(nameRow);
    auto* tools = new QHBoxLayout;
    cb[CbCapture] = new QPushButton(LoadResText(Text::StartGrabbing), this);
    cb[CbCaptureHelp] = new QPushButton(QStringLiteral("&?"), this);
    cb[CbAddProcess] = new QPushButton(LoadResText(Text::AddProcessEllipsisG), this);
    for (int k = CbCapture; k <= CbAddProcess; ++k)
        tools->addWidget(cb[k]);
    tools->addStretch();
    layout->addLayout(tools);
    // While capturing, the title of the foreground window is copied into te every 100 ms.
    ti = new QTimer(this);
    ti->setInterval(100);
    connect(ti, &QTimer::timeout, this, &ConditionWindow::captureTick);
    connect(cb[CbCapture], &QPushButton::clicked, this, &ConditionWindow::toggleCapture);
    connect(cb[CbCaptureHelp], &QPushButton::clicked, this,
            [this] { m_ui.information(LoadResText(Text::GrabProgramHelp)); });
    connect(cb[CbAddProcess], &QPushButton::clicked, this, [this] {
        // pickProcess may be left unset, and then the button does nothing.
        if (pickProcess)
            pickProcess(*this);
    });
}

void ConditionWindow::buildButtons(QVBoxLayout* layout)
{
    const QStringList captions = LoadResText(m_kind.buttonCaptionsId).split(u'|');
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_toolTip.Create(this, true);
    // Created in the order 0, 2, 1 so the row reads 确定, 取消, 应用; the hint id HintOk + k assumes the
    // hint texts follow the button indexes.
    for (int k : {0, 2, 1}) {
        cb[k] = new QPushButton(captions.value(k), this);
        m_toolTip.Add(cb[k], LoadResText(Text::HintOk + k));
        buttons->addWidget(cb[k]);
    }
    // Covers all six slots because the capture buttons exist only for the program monitor.
    for (int k = 0; k < 6; ++k) {
        if (cb[k])
            cb[k]->setObjectName(QStringLiteral("cb%1").arg(k));
    }
    layout->addLayout(buttons);
    connect(cb[CbOk], &QPushButton::clicked, this, &ConditionWindow::confirm);
    connect(cb[CbApply], &QPushButton::clicked, this, &ConditionWindow::apply);
    connect(cb[CbCancel], &QPushButton::clicked, this, &QDialog::reject);
}

QComboBox* ConditionWindow::numberCombo() const
{
    // A negative numberField means this method has no typed number.
    return m_kind.numberField >= 0 ? Co[size_t(m_kind.numberField)] : nullptr;
}

ConditionSettings ConditionWindow::current() const
{
    ConditionSettings s;
    s.method = m_method;
    // One position per list in listCounts, the same length load produces, so save packs the same
    // number of fields.
    for (size_t k = 0; k < m_kind.listCounts.size(); ++k)
        s.co.push_back(Co[k]->currentIndex());
    if (QComboBox* number = numberCombo()) {
        s.number = number->currentText();
        // The history is carried only for windows with a number; elsewhere the default "0" and an
        // empty history stay.
        s.history = m_history;
    }
    if (te)
        s.program = te->text().trimmed();
    return s;
}

void ConditionWindow::setCurrent(const ConditionSettings& settings)
{
    for (size_t k = 0; k < settings.co.size(); ++k)
        Co[k]->setCurrentIndex(settings.co[k]);
    if (QComboBox* number = numberCombo()) {
        m_history = settings.history;
        number->clear();
        // Items are rebuilt from the history before the text is set, so the edit text is not
        // replaced by the first item.
        number->addItems(m_history);
        number->setCurrentText(settings.number);
    }
    if (te)
        te->setText(settings.program);
}

void ConditionWindow::validateNumber()
{
    QComboBox* number = numberCombo();
    if (!number)
        return;
    QString text = number->currentText();
    // The result is not needed here: text ends either normalised or "0", and m_history may have
    // grown.
    ValidateNumberCombo(text, m_history, m_ui);
    // Blocks the combo's signals while its items and text are rewritten.
    const QSignalBlocker block(number);
    // The item count differs from the history only when ValidateNumberCombo prepended a value, so
    // the list is rebuilt only then.
    if (number->count() != m_history.size()) {
        number->clear();
        number->addItems(m_history);
    }
    number->setCurrentText(text);
}

void ConditionWindow::apply()
{
    validateNumber();
    // Validation runs first so the number and history written are the normalised ones.
    current().save(m_file);
}

void ConditionWindow::confirm()
{
    apply();
    accept();
}

void ConditionWindow::toggleCapture()
{
    if (ti->isActive()) {
        ti->stop();
        cb[CbCapture]->setText(LoadResText(Text::StartGrabbing));
    } else {
        ti->start();
        cb[CbCapture]->setText(LoadResText(Text::StopGrabbing));
    }
}

void ConditionWindow::captureTick()
{
    if (m_windows)
        captureForegroundTitle(*m_windows, *this, *te);
}

void ConditionWindow::done(int result)
{
    // Set before QDialog::done hides the window, so focus leaving the number on the way out does
    // not trigger a check or message.
    m_closing = true;
    QDialog::done(result);
}

void ConditionWindow::closeEvent(QCloseEvent* event)
{
    // ti exists only for the program monitor; stopping it ends the title capture along with the
    // window.
    if (ti)
        ti->stop();
    QDialog::closeEvent(event);
}

bool ConditionWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == numberCombo() && event->type() == QEvent::FocusOut && !m_closing) {
        // The number is checked when the user moves on inside the window, not on the way out
        // (Esc, 取消, the window closing) nor when another window or the list's popup comes up.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // A focus-out toward 取消, another window or the combo's own popup counts as leaving and
        // skips the check.
        const bool leaving = QApplication::focusWidget() == cb[CbCancel] ||
                             reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
        if (!leaving)
            validateNumber();
    }
    return QDialog::eventFilter(watched, event);
}

// Each subclass only fixes the method and object name; only the program monitor is given a
// WindowSystem, since only it captures titles.
FrmNcjc::FrmNcjc(SettingsFile& file, Ui& ui, QWidget* parent)
    : ConditionWindow(MemoryMonitor, file, ui, nullptr, parent)
{
    setObjectName(QStringLiteral("FrmNcjc"));
}

FrmCPUjc::FrmCPUjc(SettingsFile& file, Ui& ui, QWidget* parent)
    : ConditionWindow(CpuMonitor, file, ui, nullptr, parent)
{
    setObjectName(QStringLiteral("FrmCPUjc"));
}

FrmWljc::FrmWljc(SettingsFile& file, Ui& ui, QWidget* parent)
    : ConditionWindow(NetworkMonitor, file, ui, nullptr, parent)
{
    setObjectName(QStringLiteral("FrmWljc"));
}

FrmCxjc::FrmCxjc(SettingsFile& file, Ui& ui, WindowSystem* windows, QWidget* parent)
    : ConditionWindow(ProgramMonitor, file, ui, windows, parent)
{
    setObjectName(QStringLiteral("FrmCxjc"));
}

} // namespace tavrin
