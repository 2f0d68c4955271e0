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
    return LoadResText(running ? 416 : 432).replace(QStringLiteral("(&F)"), QStringLiteral("(&C)"));
}

} // namespace

FrmGbcx::FrmGbcx(ListContext& lists, const Options& options, Ui& ui, WindowSystem& windows, QWidget* parent)
    : ListWindow(ListKind::ClosePrograms, lists, options, ui, parent)
    , m_ui(ui)
    , m_windows(windows)
{
    m_toolTip.SetText(Btn[3], LoadResText(417));

    La[2] = new QLabel(QStringLiteral("抓取或输入的程序名(&B)："), this);
    La[2]->setObjectName(QStringLiteral("La2"));
    Te = new QLineEdit(this);
    Te->setObjectName(QStringLiteral("Te"));
    Te->setAccessibleName(QStringLiteral("抓取或输入的程序名"));
    La[2]->setBuddy(Te);
    Btn[12] = new QPushButton(captureCaption(false), this);
    Btn[13] = new QPushButton(QStringLiteral("&?"), this);
    Btn[13]->setAccessibleName(QStringLiteral("帮助"));
    Btn[14] = new QPushButton(QStringLiteral("添加进程(&D)..."), this);
    for (int k = 12; k <= 14; ++k) {
        Btn[k]->setObjectName(QStringLiteral("Btn%1").arg(k));
    }
    ti = new QTimer(this);
    ti->setObjectName(QStringLiteral("ti"));
    ti->setInterval(100);

    listColumn()->addWidget(La[2]);
    listColumn()->addWidget(Te);
    auto* tools = new QHBoxLayout;
    for (int k = 12; k <= 14; ++k)
        tools->addWidget(Btn[k]);
    tools->addStretch();
    listColumn()->addLayout(tools);
    applyRules({Te, Btn[12], Btn[13], Btn[14]});

    connect(Btn[3], &QPushButton::clicked, this, [this] { moveTextToList(false); });
    connect(Btn[4], &QPushButton::clicked, this, [this] { moveTextToList(true); });
    connect(Btn[12], &QPushButton::clicked, this, &FrmGbcx::toggleCapture);
    connect(Btn[13], &QPushButton::clicked, this, [this] { m_ui.information(LoadResText(101)); });
    connect(Btn[14], &QPushButton::clicked, this, &FrmGbcx::pickProcesses);
    connect(ti, &QTimer::timeout, this, &FrmGbcx::captureTick);
}

void FrmGbcx::moveTextToList(bool replace)
{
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
    Btn[12]->setText(captureCaption(ti->isActive()));
}

void FrmGbcx::captureTick()
{
    captureForegroundTitle(m_windows, *this, *Te);
}

void FrmGbcx::pickProcesses()
{
    frmProc picker(2, this, processRoot);
    connect(&picker, &frmProc::namesAdded, this, [this](const QStringList& names) {
        for (const QString& name : names)
            model().addText(name);
    });
    picker.exec();
}

void FrmGbcx::done(int result)
{
    ti->stop();
    Btn[12]->setText(captureCaption(false));
    ListWindow::done(result);
}

} // namespace tavrin
