/*
 * Edits the regular schedule as a grid of check boxes for days, hours and minutes, each group
 * closed by a wildcard box. The constructor builds the three frames and the buttons, loads the
 * grid from the settings file into the boxes, and only then applies the window rules, whose tab
 * order names every control. A box's index in Chk is its index in RegularGrid, so current() and
 * setCurrent() copy box for box. A checked wildcard greys out the boxes it covers without clearing
 * them; 应用 and 确定 both save current(), and 确定 then closes.
 */
#include "timing/frmDsdc1.h"

#include "core/SettingsFile.h"
#include "core/StringTable.h"
#include "core/Types.h"
#include "widgets/WindowKinds.h"
#include "widgets/WindowRules.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

namespace tavrin {

// Each wildcard box comes right after the numbers it stands for.
static_assert(frmDsdc1::ChkFirstHour + 24 == frmDsdc1::ChkEveryHour);
// clickBox greys out from the first box up to the wildcard minus one, so these checks also keep
// that range exactly 24 hours and 60 minutes.
static_assert(frmDsdc1::ChkFirstMinute + 60 == frmDsdc1::ChkEveryMinute);

frmDsdc1::frmDsdc1(SettingsFile& settings, QWidget* parent)
    : QDialog(parent, windowKindFlags(WindowKind::Dialog)), m_settings(settings)
{
    setWindowTitle(methodName(RegularSchedule));
    setObjectName(QStringLiteral("frmDsdc1"));
    auto* layout = new QVBoxLayout(this);
    buildFrames(layout);
    buildButtons(layout);
    // Loading comes after every box exists, because setCurrent touches all of Chk and replays the
    // wildcards so that boxes under a checked wildcard start greyed.
    setCurrent(RegularGrid::load(settings));
    applyRules();
}

void frmDsdc1::buildFrames(QVBoxLayout* layout)
{
    // Days, then hours, then minutes, as they read from top to bottom.
    fr[FrDays] = new QGroupBox(LoadResText(Text::GridDayFrame), this);
    fr[FrHours] = new QGroupBox(LoadResText(Text::GridHourFrame), this);
    fr[FrMinutes] = new QGroupBox(LoadResText(Text::GridMinuteFrame), this);
    auto* days = new QGridLayout(fr[FrDays]);
    for (int i = ChkEveryDay; i <= ChkSunday; ++i) {
        addBox(i, LoadResText(Text::GridDayBoxes).split(u'|').value(i), fr[FrDays]);
        // Four columns: index 5 goes to row 1, column 1.
        days->addWidget(Chk[i], i / 4, i % 4);
    }
    // 24 hours at 8 per row fill rows 0 to 2 and put 每小时 on row 3; 60 minutes at 10 per row fill
    // rows 0 to 5 and put 每分 on row 6.
    buildNumberGrid(fr[FrHours], ChkFirstHour, 24, 8, LoadResText(Text::EveryHour));
    buildNumberGrid(fr[FrMinutes], ChkFirstMinute, 60, 10, LoadResText(Text::EveryMinute));
    layout->addWidget(fr[FrDays]);
    layout->addWidget(fr[FrHours]);
    layout->addWidget(fr[FrMinutes]);
}

void frmDsdc1::buildNumberGrid(QGroupBox* frame, int first, int count, int perRow, const QString& wildcard)
{
    // The wildcard box follows the numbers and takes the first two cells of the next row.
    auto* grid = new QGridLayout(frame);
    for (int n = 0; n < count; ++n) {
        addBox(first + n, QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')), frame);
        grid->addWidget(Chk[first + n], n / perRow, n % perRow);
    }
    addBox(first + count, wildcard, frame);
    // count / perRow is the row after the numbers only because count is a multiple of perRow, as
    // it is for 24 by 8 and 60 by 10.
    grid->addWidget(Chk[first + count], count / perRow, 0, 1, 2);
}

void frmDsdc1::addBox(int index, const QString& caption, QGroupBox* frame)
{
    Chk[index] = new QCheckBox(caption, frame);
    Chk[index]->setObjectName(QStringLiteral("Chk%1").arg(index));
    // clicked comes only from the user, not from setChecked, which is why setCurrent calls
    // clickBox itself.
    connect(Chk[index], &QCheckBox::clicked, this, [this, index] { clickBox(index); });
}

void frmDsdc1::buildButtons(QVBoxLayout* layout)
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    const QStringList captions = LoadResText(Text::GridButtons).split(u'|');
    m_toolTip.Create(this, true);
    for (int k = 0; k < 3; ++k) {
        btn[k] = new QPushButton(captions.value(k), this);
        btn[k]->setObjectName(QStringLiteral("btn%1").arg(k));
        // Hint texts are taken by offset from HintOk, so they must keep the order of BtnOk,
        // BtnApply and BtnCancel.
        m_toolTip.Add(btn[k], LoadResText(Text::HintOk + k));
        buttons->addWidget(btn[k]);
    }
    layout->addLayout(buttons);
    connect(btn[BtnOk], &QPushButton::clicked, this, &frmDsdc1::confirm);
    connect(btn[BtnApply], &QPushButton::clicked, this, &frmDsdc1::apply);
    // 取消 closes without saving; whatever 应用 has already stored stays stored.
    connect(btn[BtnCancel], &QPushButton::clicked, this, &QDialog::reject);
}

void frmDsdc1::applyRules()
{
    WindowRules rules;
    rules.defaultButton = btn[BtnOk];
    rules.cancelButton = btn[BtnCancel];
    // Each frame row by row, as the boxes are laid out; the wildcards close their frames.
    for (int i = 0; i < RegularGrid::Count; ++i)
        rules.tabOrder << Chk[i];
    rules.tabOrder << btn[BtnOk] << btn[BtnApply] << btn[BtnCancel];
    rules.minimumTwips = QSize(5235, 5895);
    rules.centreOnScreen = true;
    applyWindowRules(this, rules);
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
    // setChecked emits no clicked, so each wildcard is replayed here to grey or ungrey the boxes
    // it covers.
    for (int wildcard : {ChkEveryDay, ChkEveryHour, ChkEveryMinute})
        clickBox(wildcard);
}

void frmDsdc1::clickBox(int index)
{
    int first = 0;
    int last = -1;
    // A box that is not a wildcard leaves first 0 and last -1, so the loop below does nothing;
    // with ChkEveryHour checked, ChkFirstHour to ChkEveryHour - 1 are disabled.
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
