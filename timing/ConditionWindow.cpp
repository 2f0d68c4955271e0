#include "timing/ConditionWindow.h"

#include "core/StringTable.h"
#include "core/Types.h"
#include "core/Ui.h"
#include "platform/Windows.h"
#include "widgets/WindowRules.h"
#include "widgets/TitleCapture.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tavrin {

namespace {

QComboBox* listCombo(QWidget* parent, int count)
{
    auto* box = new QComboBox(parent);
    for (int i = 0; i < count; ++i)
        box->addItem(QString::number(i));
    return box;
}

QComboBox* choiceCombo(QWidget* parent, const char* first, const char* second)
{
    auto* box = new QComboBox(parent);
    box->addItems({QString::fromUtf8(first), QString::fromUtf8(second)});
    return box;
}

QComboBox* numberEntry(QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMinimumContentsLength(8);
    return box;
}

} // namespace

ConditionWindow::ConditionWindow(int method, SettingsFile& file, Ui& ui, WindowSystem* windows, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
    , m_method(method)
    , m_file(file)
    , m_ui(ui)
    , m_windows(windows)
{
    setWindowTitle(methodName(method));
    setObjectName(QStringLiteral("ConditionWindow%1").arg(method));
    buildSentence();
    setCurrent(ConditionSettings::load(method, file, ui));

    // The sentence is the reading order; the buttons follow as they stand.
    WindowRules rules;
    rules.defaultButton = cb[0];
    rules.cancelButton = cb[2];
    for (int k : {3, 4, 5, 0, 1, 2}) {
        if (Co[k])
            rules.tabOrder << Co[k];
    }
    if (te)
        rules.tabOrder << te << cb[3] << cb[4] << cb[5];
    rules.tabOrder << cb[0] << cb[2] << cb[1];
    static constexpr int Widths[4] = {5235, 4800, 5430, 4770};
    rules.minimumTwips = QSize(Widths[method - MemoryMonitor], method == ProgramMonitor ? 2220 : 1500);
    rules.centreOnScreen = true;
    ApplyWindowRules(this, rules);
}

ConditionWindow::~ConditionWindow() = default;

void ConditionWindow::buildSentence()
{
    const auto label = [this](int i, const char* text) {
        la[i] = new QLabel(QString::fromUtf8(text), this);
        la[i]->setObjectName(QStringLiteral("la%1").arg(i));
        return la[i];
    };
    const int hoursCount = 100;
    const int minuteCount = m_method == ProgramMonitor ? 100 : 60;
    Co[0] = listCombo(this, hoursCount);
    Co[1] = listCombo(this, minuteCount);
    Co[2] = listCombo(this, minuteCount);

    auto* top = new QHBoxLayout;
    auto* delay = new QHBoxLayout;
    switch (m_method) {
    case MemoryMonitor:
        top->addWidget(label(0, "当监测到可用物理内存"));
        top->addWidget(Co[3] = choiceCombo(this, "大于", "小于"));
        top->addWidget(Co[4] = numberEntry(this));
        top->addWidget(label(2, "&KB 时再过"));
        la[2]->setBuddy(Co[4]);
        break;
    case CpuMonitor:
        top->addWidget(label(0, "当监测到 CPU 占用率"));
        top->addWidget(Co[3] = choiceCombo(this, "大于", "小于"));
        top->addWidget(Co[4] = listCombo(this, 101));
        top->addWidget(label(2, "&% 时再过"));
        la[2]->setBuddy(Co[4]);
        break;
    case NetworkMonitor:
        top->addWidget(label(0, "当监测到"));
        top->addWidget(Co[3] = choiceCombo(this, "下载时", "上传时"));
        top->addWidget(Co[4] = choiceCombo(this, "大于", "小于"));
        top->addWidget(Co[5] = numberEntry(this));
        top->addWidget(label(2, "&KB/每秒 时"));
        la[2]->setBuddy(Co[5]);
        delay->addWidget(label(1, "再过"));
        break;
    case ProgramMonitor:
        top->addWidget(label(0, "当监测到指定的程序"));
        top->addWidget(Co[3] = choiceCombo(this, "运行时", "关闭后"));
        top->addWidget(label(1, "(&A)再过"));
        la[1]->setBuddy(Co[3]);
        break;
    }
    const bool program = m_method == ProgramMonitor;
    const char* const units[3] = {program ? "(&B)小时" : "(&A)小时", program ? "分(&C)" : "(&B)分",
                                  program ? "秒(&D)执行任务" : "(&C)秒执行任务"};
    for (int i = 0; i < 3; ++i) {
        delay->addWidget(Co[i]);
        QLabel* unit = label(program ? 2 + i : 3 + i, units[i]);
        unit->setBuddy(Co[i]);
        delay->addWidget(unit);
    }
    top->addStretch();
    delay->addStretch();
    for (int k = 0; k < 6; ++k) {
        if (Co[k])
            Co[k]->setObjectName(QStringLiteral("Co%1").arg(k));
    }

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(delay);

    if (program) {
        auto* nameRow = new QHBoxLayout;
        nameRow->addWidget(label(5, "要监测的程序(&E)："));
        te = new QLineEdit(this);
        te->setObjectName(QStringLiteral("te"));
        la[5]->setBuddy(te);
        nameRow->addWidget(te, 1);
        layout->addLayout(nameRow);
        auto* tools = new QHBoxLayout;
        cb[3] = new QPushButton(LoadResText(432), this);
        cb[4] = new QPushButton(QStringLiteral("&?"), this);
        cb[5] = new QPushButton(QStringLiteral("添加进程(&G)..."), this);
        for (int k = 3; k <= 5; ++k)
            tools->addWidget(cb[k]);
        tools->addStretch();
        layout->addLayout(tools);
        ti = new QTimer(this);
        ti->setInterval(100);
        connect(ti, &QTimer::timeout, this, &ConditionWindow::captureTick);
        connect(cb[3], &QPushButton::clicked, this, &ConditionWindow::toggleCapture);
        connect(cb[4], &QPushButton::clicked, this, [this] { m_ui.information(LoadResText(101)); });
        connect(cb[5], &QPushButton::clicked, this, [this] {
            if (pickProcess)
                pickProcess(*this);
        });
    }

    const char* const captions[3][3] = {{"确定(&D)", "应用(&F)", "取消(&E)"}, {"确定(&H)", "应用(&J)", "取消(&I)"}};
    const auto& caption = captions[program ? 1 : 0];
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_toolTip.Create(this, true);
    for (int k : {0, 2, 1}) {
        cb[k] = new QPushButton(QString::fromUtf8(caption[k]), this);
        m_toolTip.Add(cb[k], LoadResText(440 + k));
        buttons->addWidget(cb[k]);
    }
    for (int k = 0; k < 6; ++k) {
        if (cb[k])
            cb[k]->setObjectName(QStringLiteral("cb%1").arg(k));
    }
    layout->addLayout(buttons);
    connect(cb[0], &QPushButton::clicked, this, &ConditionWindow::confirm);
    connect(cb[1], &QPushButton::clicked, this, &ConditionWindow::apply);
    connect(cb[2], &QPushButton::clicked, this, &QDialog::reject);

    if (QComboBox* number = numberCombo())
        number->installEventFilter(this);
}

QComboBox* ConditionWindow::numberCombo() const
{
    if (m_method == MemoryMonitor)
        return Co[4];
    if (m_method == NetworkMonitor)
        return Co[5];
    return nullptr;
}

ConditionSettings ConditionWindow::current() const
{
    ConditionSettings s;
    s.method = m_method;
    const std::vector<int> counts = ConditionSettings::listCounts(m_method);
    for (size_t k = 0; k < counts.size(); ++k)
        s.co.push_back(Co[k]->currentIndex());
    if (QComboBox* number = numberCombo()) {
        s.number = number->currentText();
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
    ValidateNumberCombo(text, m_history, m_ui);
    const QSignalBlocker block(number);
    if (number->count() != m_history.size()) {
        number->clear();
        number->addItems(m_history);
    }
    number->setCurrentText(text);
}

void ConditionWindow::apply()
{
    validateNumber();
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
        cb[3]->setText(LoadResText(432));
    } else {
        ti->start();
        cb[3]->setText(LoadResText(416));
    }
}

void ConditionWindow::captureTick()
{
    if (m_windows)
        captureForegroundTitle(*m_windows, *this, *te);
}

void ConditionWindow::done(int result)
{
    m_closing = true;
    QDialog::done(result);
}

void ConditionWindow::closeEvent(QCloseEvent* event)
{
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
        const bool leaving = QApplication::focusWidget() == cb[2] || reason == Qt::ActiveWindowFocusReason ||
                             reason == Qt::PopupFocusReason;
        if (!leaving)
            validateNumber();
    }
    return QDialog::eventFilter(watched, event);
}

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
