/*
 * Asks for the open-program password in a fixed-size dialog with a label, a masked field and the
 * 登录 and 取消 buttons. A wrong entry is told to the user, and a delay from the store can lock the
 * field and 登录 until a single-shot timer gives them back. Any close, whether accepted or rejected,
 * passes through done(), which empties the field.
 */
#include "shell/FrmDl.h"

#include "core/PasswordStore.h"
#include "core/StringTable.h"
#include "core/Ui.h"
#include "widgets/Topmost.h"
#include "widgets/WindowKinds.h"
#include "widgets/WindowRules.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>

namespace tavrin {

FrmDl::FrmDl(PasswordStore& store, Ui& ui, QWidget* parent)
    : QDialog(parent, windowKindFlags(WindowKind::NoControlBox, true)), m_store(store), m_ui(ui)
{
    setObjectName(QStringLiteral("FrmDl"));
    setWindowTitle(LoadResText(Text::LoginCaption));
    la = new QLabel(LoadResText(Text::LoginLabel), this);
    la->setObjectName(QStringLiteral("la"));
    te = new QLineEdit(this);
    te->setObjectName(QStringLiteral("te"));
    te->setEchoMode(QLineEdit::Password);
    te->setContextMenuPolicy(Qt::NoContextMenu);
    // Wide enough for about 28 average characters of the dialog's font, whatever the font size.
    te->setMinimumWidth(te->fontMetrics().averageCharWidth() * 28);
    la->setBuddy(te);
    // The screen-reader name is the label without a mnemonic such as "(&P)" and without the
    // full-width colon.
    te->setAccessibleName(la->text().remove(QRegularExpression(QStringLiteral("\\(&.\\)|："))));
    // The button captions come as one "|"-separated text in ButtonIndex order; a missing part
    // gives an empty caption rather than an out-of-range read.
    const QStringList captions = LoadResText(Text::LoginButtons).split(u'|');
    for (int k = CbLogin; k <= CbCancel; ++k) {
        cb[k] = new QPushButton(captions.value(k), this);
        cb[k]->setObjectName(QStringLiteral("cb%1").arg(k));
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cb[CbLogin]);
    buttons->addWidget(cb[CbCancel]);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(la);
    layout->addWidget(te);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Runs only after a wrong entry whose delay is above zero; on timeout the field comes back
    // focused and selected for the next try.
    m_hold = new QTimer(this);
    m_hold->setSingleShot(true);
    connect(m_hold, &QTimer::timeout, this, [this] {
        cb[CbLogin]->setEnabled(true);
        te->setEnabled(true);
        te->setFocus();
        te->selectAll();
    });
    connect(cb[CbLogin], &QPushButton::clicked, this, &FrmDl::login);
    connect(cb[CbCancel], &QPushButton::clicked, this, &QDialog::reject);

    WindowRules rules;
    rules.defaultButton = cb[CbLogin];
    rules.cancelButton = cb[CbCancel];
    rules.tabOrder = {te, cb[CbLogin], cb[CbCancel]};
    rules.centreOnScreen = true;
    applyWindowRules(this, rules);
}

void FrmDl::login()
{
    const bool right = m_store.matches(te->text());
    // Counted before wrongInARow() is read below, so the delay already takes this entry into
    // account.
    m_store.countEntry(right);
    if (right) {
        accept();
        return;
    }
    m_ui.information(LoadResText(Text::PasswordWrong));
    // Zero means no wait: focus just returns to the field.
    const int delay = PasswordStore::retryDelayMs(m_store.wrongInARow());
    if (delay > 0) {
        cb[CbLogin]->setEnabled(false);
        te->setEnabled(false);
        m_hold->start(delay);
        return;
    }
    te->setFocus();
    te->selectAll();
}

void FrmDl::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Before the main window exists, nothing else of the program can bring it forward.
    SetTopmost(true, this);
}

void FrmDl::done(int result)
{
    // Emptied on accept and on reject alike, so the typed password does not stay in the widget
    // once the dialog is closed.
    te->clear();
    QDialog::done(result);
}

} // namespace tavrin
