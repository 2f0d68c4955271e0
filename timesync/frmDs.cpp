#include "timesync/frmDs.h"

#include "core/Failures.h"
#include "core/SecondTimer.h"
#include "core/StringTable.h"
#include "core/Ui.h"
#include "platform/Clock.h"
#include "timesync/TimeSyncSettings.h"

#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace tavrin {

frmDs::frmDs(SettingsFile& file, Ui& ui, const Clock& clock, ClockSetter& setter, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_clsDuiShi(clock, setter, true), m_file(file), m_ui(ui), m_clock(clock)
{
    setObjectName(QStringLiteral("frmDs"));
    setWindowTitle(LoadResText(181));

    const char* const frames[3] = {"服务器列表(&A)", "本地时间(&B)", "服务器时间(&C)"};
    for (int k = 0; k < 3; ++k) {
        fr[k] = new QGroupBox(QString::fromUtf8(frames[k]), this);
        fr[k]->setObjectName(QStringLiteral("fr%1").arg(k));
    }
    co = new QComboBox(fr[0]);
    co->setObjectName(QStringLiteral("co"));
    co->addItems(TimeSyncSettings::ServerHosts());
    co->setAccessibleName(fr[0]->title().remove(u'&'));
    (new QVBoxLayout(fr[0]))->addWidget(co);

    for (int k = 0; k < 2; ++k) {
        te[k] = new QLineEdit(fr[k + 1]);
        te[k]->setObjectName(QStringLiteral("te%1").arg(k));
        te[k]->setReadOnly(true);
        te[k]->setAccessibleName(fr[k + 1]->title().remove(u'&'));
        // Room for the longest texts shown, a date or a failure with its reason.
        te[k]->setMinimumWidth(te[k]->fontMetrics().horizontalAdvance(QStringLiteral("0000/00/00 00:00:00")) *
                               2);
    }
    (new QVBoxLayout(fr[1]))->addWidget(te[0]);

    const char* const captions[5] = {"确定(&F)", "应用(&H)", "取消(&G)", "获取服务器时间(&D)",
                                     "与服务器时间同步(&E)"};
    for (int k = 0; k < 5; ++k) {
        cb[k] = new QPushButton(QString::fromUtf8(captions[k]), k >= 3 ? static_cast<QWidget*>(fr[2]) : this);
        cb[k]->setObjectName(QStringLiteral("cb%1").arg(k));
        cb[k]->setAutoDefault(false);
    }
    cb[0]->setDefault(true);
    auto* server = new QVBoxLayout(fr[2]);
    server->addWidget(te[1]);
    auto* requests = new QHBoxLayout;
    requests->addWidget(cb[3]);
    requests->addWidget(cb[4]);
    server->addLayout(requests);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (int k : {0, 2, 1})
        buttons->addWidget(cb[k]);
    auto* layout = new QVBoxLayout(this);
    for (QGroupBox* frame : fr)
        layout->addWidget(frame);
    layout->addLayout(buttons);

    // Reading order: the list, the two times, the request buttons, then 确定, 取消, 应用.
    QWidget* order[] = {co, te[0], te[1], cb[3], cb[4], cb[0], cb[2], cb[1]};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    m_toolTip.Create(this, true);
    for (int k = 0; k < 3; ++k)
        m_toolTip.Add(cb[k], LoadResText(440 + k));

    connect(cb[0], &QPushButton::clicked, this, &frmDs::confirm);
    connect(cb[1], &QPushButton::clicked, this, &frmDs::apply);
    connect(cb[2], &QPushButton::clicked, this, &QDialog::reject);
    connect(cb[3], &QPushButton::clicked, this, [this] { request(false); });
    connect(cb[4], &QPushButton::clicked, this, [this] { request(true); });
    connect(&m_clsDuiShi, &ClassDuiShi::SocketRead, this,
            [this](const QDateTime& local, bool) { te[1]->setText(GeneralDateTimeText(local)); });
    connect(&m_clsDuiShi, &ClassDuiShi::SocketError, this, [this] { te[1]->setText(m_clsDuiShi.Error()); });

    const int saved = TimeSyncSettings::index(file);
    if (saved >= 0 && saved < co->count()) {
        co->setCurrentIndex(saved);
    } else {
        co->setCurrentIndex(-1);
        m_ui.information(invalidValueText(QString::number(saved)));
    }

    // On the clock's second boundary, so a changed clock shows within the second.
    ti = new SecondTimer(ClockPhase(m_clock), this);
    connect(ti, &SecondTimer::timeout, this, &frmDs::showLocalTime);
    ti->start();
    showLocalTime();
    setFixedSize(sizeHint());
}

frmDs::~frmDs() = default;

void frmDs::showLocalTime()
{
    te[0]->setText(GeneralDateTimeText(m_clock.now()));
}

void frmDs::request(bool setClock)
{
    m_clsDuiShi.GetLocalDateTime(co->currentText(), setClock);
}

void frmDs::apply()
{
    TimeSyncSettings::save(m_file, co->currentText(), co->currentIndex());
}

void frmDs::confirm()
{
    apply();
    accept();
}

void frmDs::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

} // namespace tavrin
