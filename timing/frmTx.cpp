/*
 * Shows the modal prompt before tasks run as a thin view of a PromptModel. The dialog builds its
 * labels and buttons, then loads the model; the model's changed signal redraws the countdown and
 * its closed signal ends the dialog with the model's answer. Every way out, a button, Esc or
 * closing the window, goes through the model by press or dismiss. PromptWindowHost makes a new
 * model for each prompt, raises the program's modal flag for the window's whole life and keeps the
 * last answer in PromptResult.
 */
#include "timing/frmTx.h"

#include "core/Options.h"
#include "core/StringTable.h"
#include "widgets/Topmost.h"
#include "widgets/WindowKinds.h"
#include "widgets/WindowRules.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QVBoxLayout>

namespace tavrin {

frmTx::frmTx(PromptModel& model, bool topmost, QWidget* parent)
    : QDialog(parent), m_model(model), m_topmost(topmost)
{
    setObjectName(QStringLiteral("frmTx"));
    setWindowTitle(LoadResText(Text::PromptCaption));
    setWindowKind(this, WindowKind::NoControlBox, topmost);
    setModal(true);

    buildLabels();
    buildButtons();
    buildLayout();
    connect(&m_model, &PromptModel::changed, this,
            [this] { L[LCountdown]->setText(m_model.countdownText()); });
    connect(&m_model, &PromptModel::closed, this, [this] { done(m_model.PromptResult()); });
    // Called last, after the signals are connected, because loading starts the countdown that
    // those connections follow.
    showModel();
}

void frmTx::buildLabels()
{
    for (int i = 0; i < 3; ++i) {
        L[i] = new QLabel(this);
        L[i]->setObjectName(QStringLiteral("L%1").arg(i));
        L[i]->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }
    L[LHeading]->setText(PromptModel::heading());
    QFont big = L[LCountdown]->font();
    big.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("NSimSun")});
    big.setPointSizeF(26.25);
    L[LCountdown]->setFont(big);
    // A label is read by its text; what it stands for is its description.
    L[LCountdown]->setAccessibleDescription(LoadResText(Text::RemainingTime));
    L[LTasks]->setWordWrap(true);
    L[LTasks]->setAccessibleDescription(LoadResText(Text::TasksToRun));
}

void frmTx::buildButtons()
{
    const QStringList captions = LoadResText(Text::PromptButtons).split(u'|');
    for (int i = 0; i < 3; ++i) {
        C[i] = new QPushButton(captions[i], this);
        C[i]->setObjectName(QStringLiteral("C%1").arg(i));
        // A button's index is its answer, since ButtonIndex sets CRun, CCancel and CRestartTiming
        // to the prompt answers.
        connect(C[i], &QPushButton::clicked, this, [this, i] { m_model.press(i); });
    }
    // Enter presses 确定 unless the user moved the focus to another button: Tab to 取消 and
    // Enter must never run the tasks.
    for (QPushButton* button : C)
        button->setAutoDefault(true);
    C[CRun]->setDefault(true);
    setTabOrder(C[CRun], C[CCancel]);
    setTabOrder(C[CCancel], C[CRestartTiming]);
}

void frmTx::buildLayout()
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(L[LHeading]);
    layout->addWidget(L[LCountdown]);
    layout->addWidget(L[LTasks], 1);
    auto* row = new QHBoxLayout;
    row->addWidget(C[CRun]);
    row->addWidget(C[CCancel]);
    layout->addLayout(row);
    layout->addWidget(C[CRestartTiming]);
}

void frmTx::showModel()
{
    m_model.load();
    L[LCountdown]->setText(m_model.countdownText());
    L[LTasks]->setText(m_model.taskListText());
    int height = HeightTwips;
    if (m_model.isSingleTask()) {
        C[CRestartTiming]->hide();
        // For a single task the window is 4020 - 250 = 3770 twips high, without the restart
        // button.
        height -= SingleTaskShorterTwips;
    }
    // The classic size, grown where a longer list or a larger font would otherwise be cut.
    const QSize wanted(twipsToPixels(this, WidthTwips), twipsToPixels(this, height));
    // expandedTo takes the larger value of each side, so the window only ever grows past the
    // classic size.
    setFixedSize(wanted.expandedTo(sizeHint()));
    C[CRun]->setFocus();
}

void frmTx::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    if (m_topmost)
        SetTopmost(true, this);
}

void frmTx::closeEvent(QCloseEvent* event)
{
    m_model.dismiss();
    event->accept();
    QDialog::closeEvent(event);
}

void frmTx::reject()
{
    // Esc answers 取消 like the button.
    m_model.press(PromptCancel);
    // If the press closed the model, its closed signal has already ended the dialog through
    // done(), so QDialog::reject runs only while the window is still shown.
    if (isVisible())
        QDialog::reject();
}

PromptWindowHost::PromptWindowHost(const Options& options, SoundPlayer& sound, bool& modalOpen)
    : m_options(options), m_sound(sound), m_modalOpen(modalOpen)
{
}

int PromptWindowHost::show(const TaskSelection& selection)
{
    PromptModel model(m_options, m_sound, m_timers, PromptResult, selection);
    if (blockers) {
        TaskSelection asked = selection;
        // A pending single-task prompt, 100 + kind, adds its task to what the blockers note is
        // asked about: 103 sets asked[3].
        if (PromptResult >= 100 && PromptResult - 100 < TaskKindCount)
            asked[size_t(PromptResult - 100)] = 1;
        model.setNote(blockers(asked));
    }
    // The flag is raised before the window exists and lowered only after the block below has
    // destroyed it.
    m_modalOpen = true;
    {
        frmTx window(model, m_options.flag(OptPromptOnTop));
        // exec runs only if the model did not already close while the window was loading it.
        if (!model.isClosed())
            window.exec();
    }
    m_modalOpen = false;
    // Whatever ended the window without a button (the session ending, a quit) cancels.
    if (!model.isClosed())
        model.dismiss();
    // The answer overwrites any 100 + kind marker.
    PromptResult = model.PromptResult();
    return PromptResult;
}

int PromptWindowHost::promptForRun(const TaskSelection& selection)
{
    // A marker left from a single-task prompt becomes PromptCancel, so the run prompt's model
    // never receives 100 + kind.
    if (PromptResult >= 100)
        PromptResult = PromptCancel;
    return show(selection);
}

int PromptWindowHost::promptForTask(int kind)
{
    // The kind travels in PromptResult, kind 2 as 102, while the selection stays empty.
    PromptResult = 100 + kind;
    return show(TaskSelection{});
}

} // namespace tavrin
