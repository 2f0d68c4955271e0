// A second start-up baseline: a bare Qt window with the main window's kinds of controls and
// its captions, laid out alike, and nothing of the program around it. Against the one-line
// floor it shows what the window's content costs in Qt itself (its widgets, and each distinct
// character measured before the map); against it the program shows what it adds. Each number
// list holds only the item it shows: the least Qt needs for the first paint.
#include "core/StringTable.h"
#include "core/Types.h"
#include "timing/frmZhu.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

using tavrin::LoadResText;
namespace Text = tavrin::Text;
using Button = tavrin::frmZhu::ButtonIndex;

QComboBox* numberList(const QString& shown, QWidget* parent)
{
    auto* list = new QComboBox(parent);
    list->addItem(shown);
    return list;
}

// The countdown's, the idle method's (hidden in the same places) and the date's inputs.
void addInputs(QGroupBox* inputs)
{
    const QStringList units = LoadResText(Text::MainUnitLabels).split(u'|');
    const QStringList buttons = LoadResText(Text::MainButtons).split(u'|');
    auto* pages = new QStackedLayout(inputs);
    auto* duration = new QWidget(inputs);
    auto* once = new QWidget(inputs);
    auto* condition = new QWidget(inputs);
    for (QWidget* page : {duration, once, condition})
        pages->addWidget(page);
    auto* durationGrid = new QGridLayout(duration);
    for (int i = 0; i < 3; ++i) {
        durationGrid->addWidget(numberList(QStringLiteral("0"), duration), 0, 2 * i);
        QComboBox* idle = numberList(QStringLiteral("0"), duration);
        idle->hide();
        durationGrid->addWidget(idle, 0, 2 * i);
        durationGrid->addWidget(new QLabel(units.value(i), duration), 0, 2 * i + 1);
    }
    auto* onceGrid = new QGridLayout(once);
    for (int i = 0; i < 4; ++i) {
        onceGrid->addWidget(numberList(QStringLiteral("1"), once), 0, 2 * i);
        onceGrid->addWidget(new QLabel(units.value(3 + i), once), 0, 2 * i + 1);
    }
    onceGrid->addWidget(new QPushButton(buttons.value(Button::CbPresentDate), once), 1, 0, 1, 8);
    (new QHBoxLayout(condition))->addWidget(new QPushButton(buttons.value(Button::CbCondition), condition));
}

void addTasks(QGroupBox* tasks)
{
    const QStringList captions = LoadResText(Text::MainTaskBoxes).split(u'|');
    auto* grid = new QGridLayout(tasks);
    for (int k = 0; k < tavrin::TaskKindCount; ++k)
        grid->addWidget(new QCheckBox(captions.value(k), tasks), k / 3, k % 3);
}

// The two rows of buttons under the tasks, in the main window's order.
QGridLayout* buttonRows(QWidget* window)
{
    const QStringList captions = LoadResText(Text::MainButtons).split(u'|');
    auto* grid = new QGridLayout;
    const Button rows[2][5] = {
        {Button::CbStart, Button::CbCancel, Button::CbExit, Button::CbHelp, Button::CbAbout},
        {Button::CbOpenDoor, Button::CbCloseDoor, Button::CbHide, Button::CbSettings, Button::CbFloating}};
    for (int row = 0; row < 2; ++row) {
        for (int i = 0; i < 5; ++i)
            grid->addWidget(new QPushButton(captions.value(rows[row][i]), window), row, i);
    }
    return grid;
}

// Five centred status lines on one sunken panel, the last showing the time since boot.
QFrame* statusPanel(QWidget* window)
{
    auto* panel = new QFrame(window);
    panel->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    auto* lines = new QVBoxLayout(panel);
    for (const QString& line :
         {LoadResText(Text::ElapsedTimeLabel), LoadResText(Text::ElapsedSecondsLabel),
          LoadResText(Text::RemainingTimeLabel), LoadResText(Text::RemainingSecondsLabel),
          LoadResText(Text::UptimeLine).arg(4).arg(55).arg(51)})
        lines->addWidget(new QLabel(line, panel), 0, Qt::AlignHCenter);
    return panel;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Tavrin"));

    auto* method = new QGroupBox(LoadResText(Text::MethodLabel), &window);
    auto* methods = new QComboBox(method);
    for (int k = 0; k < tavrin::TimingMethodCount; ++k)
        methods->addItem(tavrin::methodName(k));
    (new QHBoxLayout(method))->addWidget(methods);
    auto* inputs = new QGroupBox(tavrin::methodName(tavrin::Countdown), &window);
    addInputs(inputs);
    auto* tasks = new QGroupBox(LoadResText(Text::TasksFrame), &window);
    addTasks(tasks);

    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(method);
    layout->addWidget(inputs);
    layout->addWidget(tasks);
    layout->addLayout(buttonRows(&window));
    layout->addWidget(statusPanel(&window));
    layout->addStretch(1);
    window.show();
    return app.exec();
}
