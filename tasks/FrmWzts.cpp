/*
 * Builds the text reminder's settings dialog and keeps it in step with FrmWztsModel, which holds
 * the values and does the work. The constructor creates the controls, lays them out, wires them,
 * has the model load its values, shows them, and only then applies the window rules, once every
 * control exists. Values go from the model to the controls in showValues and back in takeValues,
 * which runs before every model action that reads them (add, test play, apply). The model's
 * changed signal refreshes only the sound path field.
 */
#include "tasks/FrmWzts.h"

#include "core/StringTable.h"
#include "widgets/WindowKinds.h"
#include "widgets/WindowRules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

namespace {

constexpr int WidthTwips = 6495;
constexpr int HeightTwips = 5565;

} // namespace

// m_picker is declared before m_model, so it is built first; the model keeps a reference to it
// from its constructor on.
FrmWzts::FrmWzts(SettingsFile& file, ListContext& lists, const Options& options, Ui& ui, SoundPlayer& sound,
                 QWidget* parent)
    : QDialog(parent, windowKindFlags(WindowKind::Dialog)), m_picker(this, options),
      m_model(file, lists, options, ui, sound, m_picker)
{
    setObjectName(QStringLiteral("FrmWzts"));
    setWindowTitle(LoadResText(Text::TaskTextReminder));
    createControls();
    layOutControls();
    connectControls();
    // load must come before showValues, or the controls would show default settings.
    m_model.load();
    showValues();
    applyRules();
}

void FrmWzts::createControls()
{
    txt0[0] = new QPlainTextEdit(this);
    txt0[0]->setObjectName(QStringLiteral("txt0"));
    txt0[0]->setAccessibleName(LoadResText(Text::ReminderTextLabel));
    txt0[0]->setLineWrapMode(QPlainTextEdit::NoWrap);
    txt0[0]->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txt0[0]->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txt0[0]->setTabChangesFocus(true);

    lb[LbCloseBefore] = new QLabel(LoadResText(Text::AutoCloseLead), this);
    co = new QComboBox(this);
    co->setObjectName(QStringLiteral("co"));
    // Item s shows the number s, so the combo's index is the auto-close seconds themselves;
    // showValues and shownValues pass the index straight through.
    for (int s = 0; s < TextReminderSettings::AutoCloseCount; ++s)
        co->addItem(QString::number(s));
    lb[LbCloseAfter] = new QLabel(LoadResText(Text::AutoCloseUnit), this);
    lb[LbCloseAfter]->setBuddy(co);
    co->setAccessibleName(LoadResText(Text::AutoCloseSeconds));

    // The three texts are taken by offset from Text::ReminderOnTop, so they must follow one
    // another in the order of CheckIndex.
    for (int k = ChkOnTop; k <= ChkLoop; ++k) {
        chk[k] = new QCheckBox(LoadResText(Text::ReminderOnTop + k), this); // 始终在上, 播放声音, 循环播放
        chk[k]->setObjectName(QStringLiteral("chk%1").arg(k));
    }
    txt1 = new QLineEdit(this);
    txt1->setObjectName(QStringLiteral("txt1"));
    txt1->setAccessibleName(LoadResText(Text::ReminderSoundFile));

    // As with the boxes, the six captions are read by offset from Text::ReminderOk in ButtonIndex
    // order.
    for (int k = CbOk; k <= CbStopTest; ++k) {
        cb[k] = new QPushButton(LoadResText(Text::ReminderOk + k), this); // 确定 ... 停止
        cb[k]->setObjectName(QStringLiteral("cb%1").arg(k));
    }
}

void FrmWzts::layOutControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txt0[0], 1);
    auto* closeRow = new QHBoxLayout;
    closeRow->addWidget(lb[LbCloseBefore]);
    closeRow->addWidget(co);
    closeRow->addWidget(lb[LbCloseAfter]);
    closeRow->addStretch();
    layout->addLayout(closeRow);
    auto* boxRow = new QHBoxLayout;
    for (QCheckBox* box : chk)
        boxRow->addWidget(box);
    boxRow->addStretch();
    layout->addLayout(boxRow);
    auto* soundRow = new QHBoxLayout;
    soundRow->addWidget(txt1, 1);
    for (int k = CbAddSound; k <= CbStopTest; ++k)
        soundRow->addWidget(cb[k]);
    layout->addLayout(soundRow);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    // On screen the order is Ok, Cancel, Apply, which is not the index order Ok, Apply, Cancel.
    buttonRow->addWidget(cb[CbOk]);
    buttonRow->addWidget(cb[CbCancel]);
    buttonRow->addWidget(cb[CbApply]);
    layout->addLayout(buttonRow);
}

void FrmWzts::connectControls()
{
    m_toolTip.Create(this, true);
    // The range CbOk..CbCancel covers indices 0 to 2, Apply included, each hinted by offset from
    // Text::HintOk.
    for (int k = CbOk; k <= CbCancel; ++k)
        m_toolTip.Add(cb[k], LoadResText(Text::HintOk + k));
    // The sound buttons' hints start again at Text::HintAddSound, so the offset is taken from
    // CbAddSound, not from 0.
    for (int k = CbAddSound; k <= CbStopTest; ++k)
        m_toolTip.Add(cb[k], LoadResText(Text::HintAddSound + k - CbAddSound));

    connect(cb[CbOk], &QPushButton::clicked, this, &FrmWzts::confirm);
    connect(cb[CbApply], &QPushButton::clicked, this, &FrmWzts::apply);
    connect(cb[CbCancel], &QPushButton::clicked, this, &QDialog::reject);
    // takeValues first, so that the model works on what is on screen, for instance a path just
    // typed into txt1.
    connect(cb[CbAddSound], &QPushButton::clicked, this, [this] {
        takeValues();
        m_model.add();
    });
    connect(cb[CbTestPlay], &QPushButton::clicked, this, [this] {
        takeValues();
        m_model.testPlay();
    });
    // Stopping needs none of the shown values, so the button calls the model directly.
    connect(cb[CbStopTest], &QPushButton::clicked, &m_model, &FrmWztsModel::stopTest);
    connect(chk[ChkPlaySound], &QCheckBox::toggled, this, &FrmWzts::enableSoundControls);
    // Only the path can change from inside the model, so only txt1 is refreshed; anything else
    // typed stays as it is.
    connect(&m_model, &FrmWztsModel::changed, this, [this] { txt1->setText(m_model.values.soundPath); });
}

void FrmWzts::applyRules()
{
    WindowRules rules;
    rules.defaultButton = cb[CbOk];
    rules.cancelButton = cb[CbCancel];
    rules.tabOrder = {txt0[0],        co,       chk[ChkOnTop],  chk[ChkPlaySound],
                      chk[ChkLoop],   txt1,     cb[CbAddSound], cb[CbTestPlay],
                      cb[CbStopTest], cb[CbOk], cb[CbCancel],   cb[CbApply]};
    rules.minimumTwips = QSize(WidthTwips, HeightTwips);
    rules.centreOnScreen = true;
    applyWindowRules(this, rules);
}

FrmWzts::~FrmWzts()
{
    m_toolTip.Destroy();
}

void FrmWzts::showValues()
{
    const TextReminderSettings& v = m_model.values;
    txt0[0]->setPlainText(v.text);
    // No further mapping is needed: the item at index n reads n.
    co->setCurrentIndex(v.autoClose);
    chk[ChkOnTop]->setChecked(v.onTop);
    chk[ChkPlaySound]->setChecked(v.playSound);
    chk[ChkLoop]->setChecked(v.loop);
    txt1->setText(v.soundPath);
    // Called directly because setChecked emits toggled only when the state changes, and the
    // enabled state must match even when it does not.
    enableSoundControls();
}

TextReminderSettings FrmWzts::shownValues() const
{
    TextReminderSettings v;
    v.text = txt0[0]->toPlainText();
    // currentIndex is -1 when nothing is selected; that reads as 0.
    v.autoClose = qMax(0, co->currentIndex());
    v.onTop = chk[ChkOnTop]->isChecked();
    v.playSound = chk[ChkPlaySound]->isChecked();
    v.loop = chk[ChkLoop]->isChecked();
    v.soundPath = txt1->text();
    return v;
}

void FrmWzts::takeValues()
{
    // Every value is replaced, not only the one a control changed.
    m_model.values = shownValues();
}

void FrmWzts::enableSoundControls()
{
    const bool on = chk[ChkPlaySound]->isChecked();
    chk[ChkLoop]->setEnabled(on);
    txt1->setEnabled(on);
    for (int k = CbAddSound; k <= CbStopTest; ++k)
        cb[k]->setEnabled(on);
}

void FrmWzts::confirm()
{
    takeValues();
    // apply refuses when play sound is on without a file and the PC speaker is not used; then the
    // dialog stays open.
    if (m_model.apply())
        accept();
}

void FrmWzts::apply()
{
    takeValues();
    // The result does not matter here: the dialog stays open either way.
    m_model.apply();
}

} // namespace tavrin
