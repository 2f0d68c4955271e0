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
    fr[FrDays] = new QGroupBox(LoadResText(1658), this);
    fr[FrHours] = new QGroupBox(LoadResText(1659), this);
    fr[FrMinutes] = new QGroupBox(LoadResText(1660), this);
    const auto makeBox = [this](int i, const QString& caption, QGroupBox* frame) {
        Chk[i] = new QCheckBox(caption, frame);
        Chk[i]->setObjectName(QStringLiteral("Chk%1").arg(i));
        connect(Chk[i], &QCheckBox::clicked, this, [this, i] { clickBox(i); });
    };
    auto* days = new QGridLayout(fr[FrDays]);
    for (int i = ChkEveryDay; i <= ChkSunday; ++i) {
        makeBox(i, LoadResText(1657).split(u'|').value(i), fr[FrDays]);
        days->addWidget(Chk[i], i / 4, i % 4);
    }
    auto* hours = new QGridLayout(fr[FrHours]);
    for (int h = 0; h < 24; ++h) {
        makeBox(ChkFirstHour + h, QStringLiteral("%1").arg(h, 2, 10, QLatin1Char('0')), fr[FrHours]);
        hours->addWidget(Chk[ChkFirstHour + h], h / 8, h % 8);
    }
    makeBox(ChkEveryHour, LoadResText(1661), fr[FrHours]);
    hours->addWidget(Chk[ChkEveryHour], 3, 0, 1, 2);
    auto* minutes = new QGridLayout(fr[FrMinutes]);
    for (int m = 0; m < 60; ++m) {
        makeBox(ChkFirstMinute + m, QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')), fr[FrMinutes]);
        minutes->addWidget(Chk[ChkFirstMinute + m], m / 10, m % 10);
    }
    makeBox(ChkEveryMinute, LoadResText(1662), fr[FrMinutes]);
    minutes->addWidget(Chk[ChkEveryMinute], 6, 0, 1, 2);
    layout->addWidget(fr[FrDays]);
    layout->addWidget(fr[FrHours]);
    layout->addWidget(fr[FrMinutes]);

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
    connect(btn[BtnOk], &QPushButton::clicked, this, &frmDsdc1::confirm);
    connect(btn[BtnApply], &QPushButton::clicked, this, &frmDsdc1::apply);
    connect(btn[BtnCancel], &QPushButton::clicked, this, &QDialog::reject);

    setCurrent(RegularGrid::load(settings));

    WindowRules rules;
    rules.defaultButton = btn[BtnOk];
    rules.cancelButton = btn[BtnCancel];
    // Each frame row by row, as the boxes are laid out; the wildcards close their frames.
    for (int i = 0; i < RegularGrid::Count; ++i)
        rules.tabOrder << Chk[i];
    rules.tabOrder << btn[BtnOk] << btn[BtnApply] << btn[BtnCancel];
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
    for (int wildcard : {ChkEveryDay, ChkEveryHour, ChkEveryMinute})
        clickBox(wildcard);
}

void frmDsdc1::clickBox(int index)
{
    int first = 0;
    int last = -1;
    if (index == ChkEveryDay) {
        first = ChkMonday;
        last = ChkSunday;
    } else if (index == ChkEveryHour) {
        first = ChkFirstHour;
        last = ChkEveryHour - 1;
    } else if (index == ChkEveryMinute) {
        first = ChkFirstMinute;
        last = ChkEveryMinute - 1;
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
