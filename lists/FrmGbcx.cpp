/*
 * Extends ListWindow into the close-programs list with a name box, its label and three tool
 * buttons under the list. Names reach the list by typing, by a 100 ms timer that runs the title
 * capture into the box while capture is on, or through the process picker. Closing the dialog
 * stops the capture and resets its caption.
 */
#include "lists/FrmGbcx.h"

#include "core/StringTable.h"
#include "core/Ui.h"
#include "lists/frmProc.h"
#include "widgets/TitleCapture.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tavrin {

namespace {

/// The capture button's captions are shared with the program monitor window, whose
/// accelerator is F; here F is taken by 替换.
QString captureCaption(bool running)
{
    // The same text serves both windows, so only the accelerator marker is swapped; a caption
    // without "(&F)" comes back unchanged.
    return LoadResText(running ? Text::StopGrabbing : Text::StartGrabbing)
        .replace(QStringLiteral("(&F)"), QStringLiteral("(&C)"));
}

} // namespace

FrmGbcx::FrmGbcx(ListContext& lists, const Options& options, Ui& ui, WindowSystem& windows, QWidget* parent)
    : ListWindow(ListKind::ClosePrograms, lists, options, ui, parent), m_ui(ui), m_windows(windows)
{
    m_toolTip.SetText(Btn[BtnAdd], LoadResText(Text::HintAddProgramName));

    La[LaProgramName] = new QLabel(LoadResText(Text::ProgramNameLabel), this);
    La[LaProgramName]->setObjectName(QStringLiteral("La2"));
    Te = new QLineEdit(this);
    Te->setObjectName(QStringLiteral("Te"));
    Te->setAccessibleName(LoadResText(Text::ProgramNameField));
    La[LaProgramName]->setBuddy(Te);
    Btn[BtnCapture] = new QPushButton(captureCaption(false), this);
    Btn[BtnHelp] = new QPushButton(QStringLiteral("&?"), this);
    Btn[BtnHelp]->setAccessibleName(LoadResText(Text::HelpCaption));
    Btn[BtnAddProcess] = new QPushButton(LoadResText(Text::AddProcessEllipsisD), this);
    // Relies on BtnCapture, BtnHelp and BtnAddProcess being consecutive indexes.
    for (int k = BtnCapture; k <= BtnAddProcess; ++k) {
        Btn[k]->setObjectName(QStringLiteral("Btn%1").arg(k));
    }
    ti = new QTimer(this);
    ti->setObjectName(QStringLiteral("ti"));
    ti->setInterval(100);

    listColumn()->addWidget(La[LaProgramName]);
    listColumn()->addWidget(Te);
    auto* tools = new QHBoxLayout;
    for (int k = BtnCapture; k <= BtnAddProcess; ++k)
        tools->addWidget(Btn[k]);
    tools->addStretch();
    listColumn()->addLayout(tools);
    applyRules({Te, Btn[BtnCapture], Btn[BtnHelp], Btn[BtnAddProcess]});

    connect(Btn[BtnAdd], &QPushButton::clicked, this, [this] { moveTextToList(false); });
    connect(Btn[BtnReplace], &QPushButton::clicked, this, [this] { moveTextToList(true); });
    connect(Btn[BtnCapture], &QPushButton::clicked, this, &FrmGbcx::toggleCapture);
    connect(Btn[BtnHelp], &QPushButton::clicked, this,
            [this] { m_ui.information(LoadResText(Text::GrabProgramHelp)); });
    connect(Btn[BtnAddProcess], &QPushButton::clicked, this, &FrmGbcx::pickProcesses);
    connect(ti, &QTimer::timeout, this, &FrmGbcx::captureTick);
}

void FrmGbcx::moveTextToList(bool replace)
{
    // Focus returns to the box even when nothing is moved, so the next name can be typed at once.
    Te->setFocus();
    const QString text = Te->text().trimmed();
    if (text.isEmpty())
        return;
    Te->clear();
    if (replace)
        model().replaceText(text);
    else
        model().addText(text);
}

void FrmGbcx::toggleCapture()
{
    if (ti->isActive())
        ti->stop();
    else
        ti->start();
    // The caption is read from the timer's state after the toggle, so it cannot drift from whether
    // capture runs.
    Btn[BtnCapture]->setText(captureCaption(ti->isActive()));
}

void FrmGbcx::captureTick()
{
    captureForegroundTitle(m_windows, *this, *Te);
}

void FrmGbcx::pickProcesses()
{
    // The picker is modal and lives only for exec(); names arrive through namesAdded while it is
    // open and are appended one by one.
    frmProc picker(2, this, processRoot);
    connect(&picker, &frmProc::namesAdded, this, [this](const QStringList& names) {
        for (const QString& name : names)
            model().addText(name);
    });
    picker.exec();
}

void FrmGbcx::done(int result)
{
    // Without this the timer would keep writing into Te after the dialog closed; the caption is
    // reset for the next opening.
    ti->stop();
    Btn[BtnCapture]->setText(captureCaption(false));
    ListWindow::done(result);
}

} // namespace tavrin
