#include "about/frmRizuDo.h"

#include "core/Log.h"
#include "core/ProgramInfo.h"
#include "core/SecondTimer.h"
#include "core/SettingsFile.h"
#include "core/SettingsKeys.h"
#include "core/StringTable.h"
#include "core/Ui.h"
#include "platform/Clock.h"
#include "platform/DesktopSession.h"
#include "platform/Launcher.h"
#include "tasks/TaskExecutor.h"
#include "widgets/Topmost.h"
#include "widgets/WindowKinds.h"
#include "widgets/WindowRules.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace tavrin {

namespace {

// The window's outer size and the icon's place, in twips.
constexpr int WidthTwips = 5805;
constexpr int HeightTwips = 1905;
constexpr int IconWidthTwips = 600;
constexpr int IconHeightTwips = 495;

const QString MailScheme = QStringLiteral("mailto:");

/// "网站 " or "邮箱 " with the address after it as a link to \a target.
QString linkText(int format, const QString& target)
{
    const QString shown = target.startsWith(MailScheme) ? target.mid(MailScheme.size()) : target;
    return LoadResText(format).toHtmlEscaped().arg(
        QStringLiteral("<a href=\"%1\">%2</a>").arg(target.toHtmlEscaped(), shown.toHtmlEscaped()));
}

/// What the user is told when \a result says a link did not open.
QString linkFailureText(const OpenResult& result)
{
    switch (result.status) {
    case OpenResult::NoHandler:
        return LoadResText(Text::NoProgramForLink);
    case OpenResult::Failed:
        // The opener's exit code tells the user nothing.
        return LoadResText(Text::LinkOpenerFailed);
    default:
        return TaskExecutor::openFailureText(result);
    }
}

/// A label whose links are its Tab stops: Tab into it lands on its first link (Backtab on its
/// last), marked, where a plain label would first take a stop of its own with nothing shown.
class LinkLabel final : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        QLabel::focusInEvent(event);
        if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)
            focusNextPrevChild(event->reason() == Qt::TabFocusReason);
    }
};

} // namespace

frmRizuDo::frmRizuDo(const Links& links, QWidget* parent)
    : QDialog(parent, windowKindFlags(WindowKind::Dialog, true)), m_settings(links.settings),
      m_launcher(links.launcher), m_ui(links.ui), m_clock(links.clock), m_session(links.session),
      m_icon(links.icon), m_trayIcon(links.trayIcon), m_programFolder(links.programFolder)
{
    setObjectName(QStringLiteral("frmRizuDo"));
    setWindowTitle(LoadResText(Text::AboutCaption));
    build();
    lbl[LblName]->setText(QStringLiteral("%1 V%2.%3")
                              .arg(links.caption)
                              .arg(ProgramInfo::VersionMajor)
                              .arg(ProgramInfo::VersionMinor));
    chk->setChecked(m_settings.readInt(Setting::AboutCheckBox, 0) == 1);
    showIcon(m_icon);
    // Blinks only while the window is on the screen: a closed window costs no wake-up.
    ti = new SecondTimer(ClockPhase(m_clock), this);
    connect(ti, &SecondTimer::timeout, this, &frmRizuDo::blink);
}

frmRizuDo::~frmRizuDo() = default;

void frmRizuDo::build()
{
    Im = new QLabel(this);
    Im->setObjectName(QStringLiteral("Im"));
    Im->setAccessibleName(LoadResText(Text::AboutIconName));
    Im->setAlignment(Qt::AlignCenter);
    Im->setFixedSize(twipsToPixels(this, IconWidthTwips), twipsToPixels(this, IconHeightTwips));
    for (int k = LblName; k <= LblLegal; ++k) {
        lbl[k] = k == LblWeb || k == LblMail ? new LinkLabel(this) : new QLabel(this);
        lbl[k]->setObjectName(QStringLiteral("lbl%1").arg(k));
    }
    lbl[LblLegal]->setText(LoadResText(Text::LegalNotice));
    for (int k : {LblWeb, LblMail}) {
        lbl[k]->setTextFormat(Qt::RichText);
        lbl[k]->setText(linkText(k == LblWeb ? Text::AboutWebLabel : Text::AboutMailLabel, link(k)));
        // Reached by Tab and Enter too, as every link on the desktop is.
        lbl[k]->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        lbl[k]->setCursor(Qt::PointingHandCursor);
        connect(lbl[k], &QLabel::linkActivated, this, [this, k] { openLink(k); });
    }
    chk = new QCheckBox(LoadResText(Text::AboutDontShowNextTime), this);
    chk->setObjectName(QStringLiteral("chk"));
    connect(chk, &QCheckBox::clicked, this, [this](bool checked) {
        m_settings.write(Setting::AboutCheckBox, checked ? QStringLiteral("1") : QStringLiteral("0"));
    });
    Command1 = new QPushButton(LoadResText(Text::AboutCloseButton), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    connect(Command1, &QPushButton::clicked, this, &QDialog::accept);

    auto* grid = new QGridLayout(this);
    grid->addWidget(Im, 0, 0, 4, 1, Qt::AlignTop);
    int row = 0;
    for (int k : {LblName, LblLegal, LblWeb, LblMail})
        grid->addWidget(lbl[k], row++, 1, Qt::AlignLeft);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(chk);
    bottom->addStretch(1);
    bottom->addWidget(Command1);
    grid->addLayout(bottom, row, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    WindowRules rules;
    rules.defaultButton = Command1;
    rules.tabOrder = {lbl[LblWeb], lbl[LblMail], chk, Command1};
    rules.minimumTwips = QSize(WidthTwips, HeightTwips);
    rules.centreOnScreen = true;
    applyWindowRules(this, rules);
}

QString frmRizuDo::link(int label)
{
    return LoadResText(label == LblMail ? Text::SupportAddress : Text::WebSite);
}

void frmRizuDo::openLink(int label)
{
    const QString target = link(label);
    // The answer may come after the window has closed; the box is the program's.
    Ui& ui = m_ui;
    m_launcher.openLink(target, m_programFolder, [&ui, target](OpenResult result) {
        if (result.status == OpenResult::Opened)
            return;
        qCWarning(lcShell) << "Cannot open the link" << target << ": status" << result.status << "exit code"
                           << result.exitCode;
        ui.information(LoadResText(Text::LinkNotOpened).arg(target, linkFailureText(result)));
    });
}

void frmRizuDo::blink()
{
    const bool odd = m_clock.epochMs() / 1000 % 2 == 1;
    if (odd != m_trayShown)
        showIcon(odd ? m_trayIcon : m_icon);
    m_trayShown = odd;
}

void frmRizuDo::showIcon(const QIcon& icon)
{
    const int side = std::min(Im->width(), Im->height());
    Im->setPixmap(icon.pixmap(QSize(side, side), devicePixelRatioF()));
}

void frmRizuDo::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_session.setInTaskList(winId(), false);
    SetTopmost(true, this);
    blink();
    ti->start();
    // Enter closes the window rather than opening the first link.
    Command1->setFocus(Qt::OtherFocusReason);
}

void frmRizuDo::hideEvent(QHideEvent* event)
{
    ti->stop();
    QDialog::hideEvent(event);
}

void frmRizuDo::keyPressEvent(QKeyEvent* event)
{
    // Only 关闭 and the close box close the window.
    if (event->key() == Qt::Key_Escape && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace tavrin
