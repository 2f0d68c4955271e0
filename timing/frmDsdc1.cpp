#include "timing/frmDsdc1.h"

#include "core/SettingsFile.h"
#include "core/StringTable.h"
#include "core/Types.h"
#include "widgets/WindowRules.h"

#include <QStringList>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

namespace {
} // namespace

frmDsdc1::frmDsdc1(SettingsFile& settings, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_settings(settings)
{
    setWindowTitle(methodName(RegularSchedule));
    setObjectName(QStringLiteral("frmDsdc1"));
    auto* layout = new QVBoxLayout(this);

    // Days, then hours, then minutes, as they read from top to bottom.
    fr[1] = new QGroupBox(LoadResText(1658), this);
    fr[0] = new QGroupBox(LoadResText(1659), this);
    fr[2] = new QGroupBox(LoadResText(1660), this);
    const auto makeBox = [this](int i, const QString& caption, QGroupBox* frame) {
        Chk[i] = new QCheckBox(caption, frame);
        Chk[i]->setObjectName(QStringLiteral("Chk%1").arg(i));
        connect(Chk[i], &QCheckBox::clicked, this, [this, i] { clickBox(i); });
    };
    auto* days = new QGridLayout(fr[1]);
    for (int i = 0; i < 8; ++i) {
        makeBox(i, LoadResText(1657).split(u'|').value(i), fr[1]);
        days->addWidget(Chk[i], i / 4, i % 4);
    }
    auto* hours = new QGridLayout(fr[0]);
    for (int h = 0; h < 24; ++h) {
        makeBox(RegularGrid::FirstHour + h, QStringLiteral("%1").arg(h, 2, 10, QLatin1Char('0')), fr[0]);
        hours->addWidget(Chk[RegularGrid::FirstHour + h], h / 8, h % 8);
    }
    makeBox(RegularGrid::EveryHour, LoadResText(1661), fr[0]);
    hours->addWidget(Chk[RegularGrid::EveryHour], 3, 0, 1, 2);
    auto* minutes = new QGridLayout(fr[2]);
    for (int m = 0; m < 60; ++m) {
        makeBox(RegularGrid::FirstMinute + m, QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')), fr[2]);
        minutes->addWidget(Chk[RegularGrid::FirstMinute + m], m / 10, m % 10);
    }
    makeBox(RegularGrid::EveryMinute, LoadResText(1662), fr[2]);
    minutes->addWidget(Chk[RegularGrid::EveryMinute], 6, 0, 1, 2);
    layout->addWidget(fr[1]);
    layout->addWidget(fr[0]);
    layout->addWidget(fr[2]);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    const QStringList captions = LoadResText(1663).split(u'|');
    m_toolTip.Create(this, true);
    for (int k = 0; k < 3; ++k) {
        btn[k] = new QPushButton(captions.value(k), this);
        btn[k]->setObjectName(QStringLiteral("btn%1").arg(k));
        m_toolTip.Add(btn[k], LoadResText(440 + k));
        buttons->addWidget(btn[k]);
    }
    layout->addLayout(buttons);
    connect(btn[0], &QPushButton::clicked, this, &frmDsdc1::confirm);
    connect(btn[1], &QPushButton::clicked, this, &frmDsdc1::apply);
    connect(btn[2], &QPushButton::clicked, this, &QDialog::reject);

    setCurrent(RegularGrid::load(settings));

    WindowRules rules;
    rules.defaultButton = btn[0];
    rules.cancelButton = btn[2];
    // Each frame row by row, as the boxes are laid out; the wildcards close their frames.
    for (int i = 0; i < RegularGrid::Count; ++i)
        rules.tabOrder << Chk[i];
    rules.tabOrder << btn[0] << btn[1] << btn[2];
    rules.minimumTwips = QSize(5235, 5895);
    rules.centreOnScreen = true;
    ApplyWindowRules(this, rules);
}

RegularGrid frmDsdc1::current() const
{
    RegularGrid grid;
    for (int i = 0; i < RegularGrid::Count; ++i)
        grid.boxes[i] = Chk[i]->isChecked() ? 1 : 0;
    return grid;
}

void frmDsdc1::setCurrent(const RegularGrid& grid)
{
    for (int i = 0; i < RegularGrid::Count; ++i)
        Chk[i]->setChecked(grid.boxes[i] != 0);
    for (int wildcard : {RegularGrid::EveryDay, RegularGrid::EveryHour, RegularGrid::EveryMinute})
        clickBox(wildcard);
}

void frmDsdc1::clickBox(int index)
{
    int first = 0;
    int last = -1;
    if (index == RegularGrid::EveryDay) {
        first = 1;
        last = 7;
    } else if (index == RegularGrid::EveryHour) {
        first = RegularGrid::FirstHour;
        last = RegularGrid::EveryHour - 1;
    } else if (index == RegularGrid::EveryMinute) {
        first = RegularGrid::FirstMinute;
        last = RegularGrid::EveryMinute - 1;
    }
    // A disabled box keeps its value.
    for (int i = first; i <= last; ++i)
        Chk[i]->setEnabled(!Chk[index]->isChecked());
}

void frmDsdc1::apply()
{
    current().save(m_settings);
}

void frmDsdc1::confirm()
{
    apply();
    accept();
}

} // namespace tavrin
