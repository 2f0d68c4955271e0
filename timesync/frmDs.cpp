/*
 * Builds and runs the time sync window. The constructor creates the time client, then the
 * controls, the layout, the signal wiring, the saved server choice and a per-second local clock.
 * The two request buttons go through request, which hands the chosen server to the ClassDuiShi;
 * its answer or error then appears in te(1). Picking another server while a request waits replaces
 * the client. OK and Apply store the chosen server's address and list position in the settings
 * file.
 */
#include "timesync/frmDs.h"

#include "core/Failures.h"
#include "core/SecondTimer.h"
#include "core/StringTable.h"
#include "core/Ui.h"
#include "platform/Clock.h"
#include "timesync/TimeSyncSettings.h"
#include "widgets/WindowKinds.h"

#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace tavrin {

// showSavedServer runs after connectControls, so its setCurrentIndex reaches serverChanged, which
// does nothing because no request waits yet. setFixedSize comes last so the size hint covers every
// control.
frmDs::frmDs(SettingsFile& file, Ui& ui, const Clock& clock, ClockSetter& setter, TimeServerLink& link,
             QWidget* parent)
    : QDialog(parent, windowKindFlags(WindowKind::Dialog)), m_file(file), m_ui(ui), m_clock(clock),
      m_setter(setter), m_link(link)
{
    setObjectName(QStringLiteral("frmDs"));
    setWindowTitle(LoadResText(Text::TaskTimeSync));
    replaceClient();
    createControls();
    layOutControls();
    connectControls();
    showSavedServer();
    startLocalClock();
    setFixedSize(sizeHint());
}

frmDs::~frmDs() = default;

void frmDs::createControls()
{
    // The group box titles come from consecutive string table entries starting at ServerListLabel,
    // one for each FrameIndex value.
    for (int k = FrServers; k <= FrServerTime; ++k) {
        fr[k] =
            new QGroupBox(LoadResText(Text::ServerListLabel + k), this); // 服务器列表, 本地时间, 服务器时间
        fr[k]->setObjectName(QStringLiteral("fr%1").arg(k));
    }
    co = new QComboBox(fr[FrServers]);
    co->setObjectName(QStringLiteral("co"));
    co->addItems(TimeSyncSettings::serverHosts());
    // The accessible name drops the '&' mnemonic marker from the frame title.
    co->setAccessibleName(fr[FrServers]->title().remove(u'&'));

    // Each time sits in the frame that names it.
    for (int k = TeLocalTime; k <= TeServerTime; ++k) {
        // TeLocalTime is 0 and FrLocalTime is 1, so te(k) goes into fr(k+1): te(0) into the local
        // time frame, te(1) into the server time frame.
        te[k] = new QLineEdit(fr[FrLocalTime + k]);
        te[k]->setObjectName(QStringLiteral("te%1").arg(k));
        te[k]->setReadOnly(true);
        te[k]->setAccessibleName(fr[FrLocalTime + k]->title().remove(u'&'));
        // Room for the longest texts shown, a date or a failure with its reason.
        te[k]->setMinimumWidth(te[k]->fontMetrics().horizontalAdvance(QStringLiteral("0000/00/00 00:00:00")) *
                               2);
    }

    for (int k = CbOk; k <= CbSyncClock; ++k) {
        // CbGetServerTime and CbSyncClock (3 and 4) sit inside the server time frame; OK, Apply
        // and Cancel belong to the dialog itself.
        QWidget* owner = k >= CbGetServerTime ? static_cast<QWidget*>(fr[FrServerTime]) : this;
        cb[k] = new QPushButton(LoadResText(Text::TimeSyncOk + k), owner); // 确定 ... 与服务器时间同步
        cb[k]->setObjectName(QStringLiteral("cb%1").arg(k));
        // No button becomes the default by taking focus; only OK, set below, answers Enter.
        cb[k]->setAutoDefault(false);
    }
    cb[CbOk]->setDefault(true);
}

void frmDs::layOutControls()
{
    (new QVBoxLayout(fr[FrServers]))->addWidget(co);
    (new QVBoxLayout(fr[FrLocalTime]))->addWidget(te[TeLocalTime]);
    auto* server = new QVBoxLayout(fr[FrServerTime]);
    server->addWidget(te[TeServerTime]);
    auto* requests = new QHBoxLayout;
    requests->addWidget(cb[CbGetServerTime]);
    requests->addWidget(cb[CbSyncClock]);
    server->addLayout(requests);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // The buttons are placed as OK, Cancel, Apply, which is not the enum order OK, Apply, Cancel.
    for (int k : {CbOk, CbCancel, CbApply})
        buttons->addWidget(cb[k]);
    auto* layout = new QVBoxLayout(this);
    // fr is walked in index order, so the frames stack as server list, local time, server time.
    for (QGroupBox* frame : fr)
        layout->addWidget(frame);
    layout->addLayout(buttons);

    // Reading order: the list, the two times, the request buttons, then 确定, 取消, 应用.
    QWidget* order[] = {co,       te[TeLocalTime], te[TeServerTime], cb[CbGetServerTime], cb[CbSyncClock],
                        cb[CbOk], cb[CbCancel],    cb[CbApply]};
    // Each step links a widget to the one before it, hence i starts at 1.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void frmDs::connectControls()
{
    // Hints go to CbOk through CbCancel, that is OK, Apply and Cancel, from consecutive string
    // entries starting at HintOk. The two request buttons get none.
    m_toolTip.Create(this, true);
    for (int k = CbOk; k <= CbCancel; ++k)
        m_toolTip.Add(cb[k], LoadResText(Text::HintOk + k));

    connect(cb[CbOk], &QPushButton::clicked, this, &frmDs::confirm);
    connect(cb[CbApply], &QPushButton::clicked, this, &frmDs::apply);
    connect(cb[CbCancel], &QPushButton::clicked, this, &QDialog::reject);
    // Both request buttons share request; the flag decides whether the answer also sets the clock.
    connect(cb[CbGetServerTime], &QPushButton::clicked, this, [this] { request(false); });
    connect(cb[CbSyncClock], &QPushButton::clicked, this, [this] { request(true); });
    // This also fires on the setCurrentIndex in showSavedServer.
    connect(co, &QComboBox::currentIndexChanged, this, &frmDs::serverChanged);
}

void frmDs::replaceClient()
{
    // The client is interactive, so setting the clock may ask the user. Assigning here destroys
    // the previous client, which disconnects its signals and nulls the QPointer in its pending
    // clock callback. A dropped request therefore can no longer write into te(1).
    m_clsDuiShi = std::make_unique<ClassDuiShi>(m_clock, m_setter, m_link, true);
    connect(m_clsDuiShi.get(), &ClassDuiShi::SocketRead, this,
            [this](const QDateTime& local, bool) { te[TeServerTime]->setText(generalDateTimeText(local)); });
    connect(m_clsDuiShi.get(), &ClassDuiShi::SocketError, this,
            [this] { te[TeServerTime]->setText(m_clsDuiShi->Error()); });
    // The setup hook is applied to each new client, so a port or zone set by a test survives a
    // replacement.
    if (m_clientSetup)
        m_clientSetup(*m_clsDuiShi);
}

void frmDs::setClientSetup(std::function<void(ClassDuiShi&)> setup)
{
    m_clientSetup = std::move(setup);
    // It is also applied at once, since the constructor has already made a client.
    if (m_clientSetup)
        m_clientSetup(*m_clsDuiShi);
}

void frmDs::showSavedServer()
{
    const int saved = TimeSyncSettings::index(m_file);
    // An index off the list, say 9 with eight servers, leaves nothing picked and tells the user
    // the bad value; a negative saved value is treated the same way.
    if (saved >= 0 && saved < co->count()) {
        co->setCurrentIndex(saved);
    } else {
        co->setCurrentIndex(-1);
        m_ui.information(invalidValueText(QString::number(saved)));
    }
}

void frmDs::startLocalClock()
{
    // On the clock's second boundary, so a changed clock shows within the second.
    ti = new SecondTimer(ClockPhase(m_clock), this);
    connect(ti, &SecondTimer::timeout, this, &frmDs::showLocalTime);
    ti->start();
    // Called at once so te(0) is not empty until the first second boundary.
    showLocalTime();
}

void frmDs::showLocalTime()
{
    te[TeLocalTime]->setText(generalDateTimeText(m_clock.now()));
}

void frmDs::request(bool setClock)
{
    const QString server = co->currentText();
    // The client drops a second request while one waits: say that one still waits.
    if (!m_clsDuiShi->isWaiting()) {
        m_askedServer = server;
        m_askedSetClock = setClock;
        m_clsDuiShi->GetLocalDateTime(server, setClock);
    }
    if (m_clsDuiShi->isWaiting())
        te[TeServerTime]->setText(LoadResText(Text::WaitingForServer).arg(m_askedServer));
}

void frmDs::serverChanged()
{
    // Nobody waits for the answer of a server no longer chosen: the new one is asked instead.
    if (!m_clsDuiShi->isWaiting() || co->currentText() == m_askedServer)
        return;
    // The replacement drops the old request. request then asks the new server, with the set-clock
    // choice of the dropped request, since the new client is not waiting.
    replaceClient();
    request(m_askedSetClock);
}

void frmDs::apply()
{
    // Both are stored: the time-sync task reads the address, and this window restores its choice
    // by index.
    TimeSyncSettings::save(m_file, co->currentText(), co->currentIndex());
}

void frmDs::confirm()
{
    apply();
    // Saving comes before accept, so closing with OK always saves first.
    accept();
}

void frmDs::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // After the base class handles the event, the window is centred on the primary screen's
    // available area each time it is shown. With no primary screen the position is left as it is.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

} // namespace tavrin
