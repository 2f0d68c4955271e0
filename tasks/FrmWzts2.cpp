#include "tasks/FrmWzts2.h"

#include "core/StringTable.h"
#include "tasks/FrmWzts.h"
#include "widgets/Topmost.h"
#include "widgets/WindowKinds.h"
#include "widgets/WindowRules.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

namespace {

constexpr int WidthTwips = 6135;
constexpr int HeightTwips = 4515;

QString firstLine(const QString& text)
{
    return text.section(u'\n', 0, 0).trimmed();
}

} // namespace

FrmWzts2::FrmWzts2(TextReminderSettings settings, const Options& options, SoundPlayer& sound, QWidget* parent)
    // A tool window has no taskbar entry and shows even while the main window is hidden.
    : QDialog(parent, windowKindFlags(WindowKind::ToolDialog, settings.onTop)),
      m_model(std::move(settings), options, sound)
{
    setObjectName(QStringLiteral("FrmWzts2"));
    setWindowTitle(LoadResText(Text::TaskTextReminder));

    txt = new QPlainTextEdit(this);
    txt->setObjectName(QStringLiteral("txt"));
    txt->setReadOnly(true);
    txt->setLineWrapMode(QPlainTextEdit::NoWrap);
    txt->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txt->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txt->setTabChangesFocus(true);
    txt->setPlainText(m_model.text());
    // What a screen reader announces first: the reminder's own words.
    txt->setAccessibleName(LoadResText(Text::ReminderTextLabel));
    txt->setAccessibleDescription(firstLine(m_model.text()));
    cb = new QPushButton(m_model.caption(), this);
    cb->setObjectName(QStringLiteral("cb"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txt, 1);
    layout->addWidget(cb, 0, Qt::AlignHCenter);

    connect(cb, &QPushButton::clicked, this, &QDialog::reject);
    connect(&m_model, &FrmWzts2Model::captionChanged, this, [this] { cb->setText(m_model.caption()); });
    connect(&m_model, &FrmWzts2Model::closeRequested, this, &QDialog::reject);

    WindowRules rules;
    rules.defaultButton = cb;
    rules.cancelButton = cb;
    rules.tabOrder = {txt, cb};
    rules.minimumTwips = QSize(WidthTwips, HeightTwips);
    rules.centreOnScreen = true;
    applyWindowRules(this, rules);

    m_model.load();
    cb->setText(m_model.caption());
}

void FrmWzts2::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Enter and Esc answer at once: the reader of a reminder only ever wants it gone.
    cb->setFocus(Qt::OtherFocusReason);
    if (m_model.onTop())
        SetTopmost(true, this);
}

void FrmWzts2::done(int result)
{
    m_model.unload();
    QDialog::done(result);
}

FrmWzts2* showFrmWzts2(const TextReminderSettings& settings, const Options& options, SoundPlayer& sound)
{
    TextReminderSettings shown = settings;
    // A settings window open at this moment is where the reminder's values are read: the
    // reminder shows what the user sees there, and the window closes without saving.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* open = qobject_cast<FrmWzts*>(widget); open && open->isVisible()) {
            shown = open->shownValues();
            open->reject();
        }
    }
    auto* window = new FrmWzts2(shown, options, sound);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // A list window or any other modal window of the program may be open: the reminder
    // still answers at once.
    keepAnswerable(window);
    window->show();
    return window;
}

} // namespace tavrin
