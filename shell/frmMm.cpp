/*
 * Builds a modal window in one of two variants: setting the account for automatic log-on, or
 * changing the open-program password. The constructor creates the labels, the three boxes and the
 * three buttons, lays them out, then connects OK, Apply and Cancel. apply picks applyAccount or
 * applyPassword by variant, and confirm closes the window only when apply returns true. The
 * account goes into Options only after its checks pass. The password goes through PasswordStore,
 * which counts every old-password attempt. done empties every box on any way of closing, then
 * hands activation back to the owner's window.
 */
#include "shell/frmMm.h"

#include "core/Options.h"
#include "core/PasswordStore.h"
#include "core/StringTable.h"
#include "core/Ui.h"
#include "platform/AutoLogon.h"
#include "widgets/WindowKinds.h"
#include "widgets/WindowRules.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace tavrin {

namespace {

/// The panel's top edge per variant, in twips: variant 3 leaves room for the red notice.
constexpr int AccountPanelTopTwips = 200;
// In the password variant the panel starts here, and the notice label fills the gap down from
// AccountPanelTopTwips.
constexpr int PasswordPanelTopTwips = 600;
// The minimum width of each box, counted in the font's average character widths.
constexpr int BoxWidthChars = 24;

// Turns a label caption into an accessible name: drops every mnemonic '&' and one trailing
// full-width or ASCII colon, so "&Old:" becomes "Old".
QString withoutColon(QString text)
{
    text.remove(u'&');
    if (text.endsWith(u'：') || text.endsWith(u':'))
        text.chop(1);
    return text;
}

} // namespace

// Any variant other than 2 falls back to the password variant, so 0 or 5 behave as 3. The controls
// must exist before the tooltips and connections below, which index co and te.
frmMm::frmMm(int PasswordWindowVariant, PasswordStore& store, Options& options, const AutoLogon& autoLogon,
             Ui& ui, QWidget* parent)
    : QDialog(parent, windowKindFlags(WindowKind::Dialog)),
      m_variant(PasswordWindowVariant == AutoLogonAccount ? AutoLogonAccount : OpenProgramPassword),
      m_store(store), m_options(options), m_autoLogon(autoLogon), m_ui(ui)
{
    setObjectName(QStringLiteral("frmMm"));
    setWindowTitle(LoadResText(Text::PasswordWindowCaption));
    createControls();
    layOutControls();

    m_toolTip.Create(this, true);
    // The hint texts come from consecutive string ids starting at HintOk, one per button index.
    for (int k = CoOk; k <= CoCancel; ++k)
        m_toolTip.Add(co[k], LoadResText(Text::HintOk + k)); // 440, 441, 442
    connect(co[CoOk], &QPushButton::clicked, this, &frmMm::confirm);
    connect(co[CoApply], &QPushButton::clicked, this, &frmMm::apply);
    connect(co[CoCancel], &QPushButton::clicked, this, &QDialog::reject);

    WindowRules rules;
    rules.defaultButton = co[CoOk];
    rules.cancelButton = co[CoCancel];
    // The tab order runs down the boxes, then follows the buttons as they appear on screen (OK,
    // Cancel, Apply) rather than their index order.
    rules.tabOrder = {te[TeOld], te[TeNew], te[TeConfirm], co[CoOk], co[CoCancel], co[CoApply]};
    rules.centreOnScreen = true;
    applyWindowRules(this, rules);
}

void frmMm::createControls()
{
    const QStringList labels = LoadResText(Text::PasswordLabels).split(u'|');
    panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("panel"));
    for (int k = LaOld; k <= LaLogonPassword; ++k) {
        // The notice is a child of the dialog, not of the panel, because layOutControls places it
        // above the panel in the dialog's own layout.
        la[k] = new QLabel(labels.value(k), k == LaOldEmpty ? static_cast<QWidget*>(this) : panel);
        la[k]->setObjectName(QStringLiteral("la%1").arg(k));
    }
    la[LaOldEmpty]->setStyleSheet(QStringLiteral("color: red;"));
    const QStringList buttons = LoadResText(Text::PasswordButtons).split(u'|');
    for (int k = CoOk; k <= CoCancel; ++k) {
        co[k] = new QPushButton(buttons.value(k), panel);
        co[k]->setObjectName(QStringLiteral("co%1").arg(k));
    }

    const bool account = m_variant == AutoLogonAccount;
    // The label each box sits beside depends on the variant; the confirmation label serves both.
    const std::array<QLabel*, BoxCount> beside = {la[account ? LaUser : LaOld],
                                                  la[account ? LaLogonPassword : LaNew], la[LaConfirm]};
    for (int k = 0; k < BoxCount; ++k) {
        te[k] = new QLineEdit(panel);
        te[k]->setObjectName(QStringLiteral("te%1").arg(k));
        // Nothing of a password leaves the box: no menu to copy from, only "*" for the
        // accessibility tree, and the buffer is cleared when the window closes.
        te[k]->setContextMenuPolicy(Qt::NoContextMenu);
        // Only the user-name box of the account variant shows its characters.
        te[k]->setEchoMode(account && k == TeUser ? QLineEdit::Normal : QLineEdit::Password);
        te[k]->setMinimumWidth(te[k]->fontMetrics().averageCharWidth() * BoxWidthChars);
        te[k]->setAccessibleName(withoutColon(beside[k]->text()));
        // With the label as buddy, the label's mnemonic moves the focus to its box.
        beside[k]->setBuddy(te[k]);
    }
    // The two label pairs share grid cells, and only the pair for this variant is shown.
    la[LaOld]->setVisible(!account);
    la[LaNew]->setVisible(!account);
    la[LaUser]->setVisible(account);
    la[LaLogonPassword]->setVisible(account);
    // The notice is only true while no password is set; its room stays, as the panel's place
    // is the same either way.
    QSizePolicy keepRoom = la[LaOldEmpty]->sizePolicy();
    // Only the password variant keeps the notice's room when it is hidden; the account variant
    // never puts the notice in a layout.
    keepRoom.setRetainSizeWhenHidden(!account);
    la[LaOldEmpty]->setSizePolicy(keepRoom);
    la[LaOldEmpty]->setVisible(!account && !m_store.hasPassword());
    // The user box starts with the saved user, or with autoLogon's own user when none is saved.
    if (account)
        te[TeUser]->setText(m_options.AutoLogonUser.isEmpty() ? m_autoLogon.ownUser()
                                                              : m_options.AutoLogonUser);
}

void frmMm::layOutControls()
{
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(la[LaOld], 0, 0);
    grid->addWidget(la[LaUser], 0, 0);
    grid->addWidget(la[LaNew], 1, 0);
    grid->addWidget(la[LaLogonPassword], 1, 0);
    grid->addWidget(la[LaConfirm], 2, 0);
    for (int k = 0; k < BoxCount; ++k)
        grid->addWidget(te[k], k, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (int k : {CoOk, CoCancel, CoApply})
        buttons->addWidget(co[k]);
    grid->addLayout(buttons, 3, 0, 1, 2);

    const bool account = m_variant == AutoLogonAccount;
    auto* layout = new QVBoxLayout(this);
    // The layout's default left margin is also used for the right and bottom edges.
    const int margin = layout->contentsMargins().left();
    const int panelTop = twipsToPixels(this, account ? AccountPanelTopTwips : PasswordPanelTopTwips);
    if (account) {
        layout->setContentsMargins(margin, panelTop, margin, margin);
    } else {
        const int top = twipsToPixels(this, AccountPanelTopTwips);
        layout->setContentsMargins(margin, top, margin, margin);
        // The notice's minimum height takes up the space from one panel top to the other, less the
        // spacing; it is clamped at 0 so a large spacing cannot give a negative height.
        la[LaOldEmpty]->setMinimumHeight(std::max(panelTop - top - layout->spacing(), 0));
        la[LaOldEmpty]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        layout->addWidget(la[LaOldEmpty]);
    }
    layout->addWidget(panel);
    // The window keeps the size of its layout and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

bool frmMm::apply()
{
    return m_variant == AutoLogonAccount ? applyAccount() : applyPassword();
}

void frmMm::confirm()
{
    if (apply())
        accept();
}

bool frmMm::applyAccount()
{
    // The log-on password is only compared with its confirmation; AutoLogonPassword is cleared
    // below and is never filled.
    if (te[TeLogonPassword]->text() != te[TeConfirm]->text()) {
        m_ui.information(LoadResText(Text::PasswordsDiffer));
        return false;
    }
    // The display manager logs on only the user it is asked for by that user.
    const QString own = m_autoLogon.ownUser();
    // Any name other than the own user is refused, an empty one included, with a message that
    // names the own user.
    if (te[TeUser]->text() != own) {
        m_ui.information(LoadResText(Text::AutoLogonOtherUser).arg(own));
        return false;
    }
    m_options.AutoLogonUser = te[TeUser]->text();
    m_options.AutoLogonPassword.clear();
    return true;
}

bool frmMm::applyPassword()
{
    // While the store refuses, its own reason is shown and no attempt is counted.
    if (m_store.isRefused()) {
        m_ui.information(m_store.refusal());
        return false;
    }
    const bool right = m_store.matches(te[TeOld]->text());
    // The attempt is counted whether it is right or wrong, before any other check, so wrongInARow
    // already includes it when holdAfterWrong reads it.
    m_store.countEntry(right);
    if (!right) {
        m_ui.information(LoadResText(Text::OldPasswordWrong));
        holdAfterWrong();
        return false;
    }
    // New and confirmation boxes are compared only after the old password matched, so a mismatch
    // here never counts as a wrong attempt.
    if (te[TeNew]->text() != te[TeConfirm]->text()) {
        m_ui.information(LoadResText(Text::PasswordsDiffer));
        return false;
    }
    QString reason;
    if (!m_store.savePassword(te[TeNew]->text(), &reason)) {
        m_ui.information(reason);
        return false;
    }
    // The notice follows whether the store now holds a password.
    la[LaOldEmpty]->setVisible(!m_store.hasPassword());
    m_ui.information(LoadResText(Text::PasswordChanged));
    return true;
}

void frmMm::holdAfterWrong()
{
    // The delay grows from the store's count of wrong attempts in a row; 0 or less means no wait.
    const int delay = PasswordStore::retryDelayMs(m_store.wrongInARow());
    if (delay <= 0)
        return;
    // The timer is made once and reused; its timeout enables both buttons again, and Cancel stays
    // usable throughout.
    if (!m_hold) {
        m_hold = new QTimer(this);
        m_hold->setSingleShot(true);
        connect(m_hold, &QTimer::timeout, this, [this] {
            co[CoOk]->setEnabled(true);
            co[CoApply]->setEnabled(true);
        });
    }
    co[CoOk]->setEnabled(false);
    co[CoApply]->setEnabled(false);
    m_hold->start(delay);
}

void frmMm::done(int result)
{
    // Every box is emptied on accept, reject and Escape alike, before the dialog closes.
    for (QLineEdit* box : te)
        box->clear();
    QDialog::done(result);
    // As "密码更改成功！" closes, the window manager may hand the focus to this window just as it
    // goes too, and then to no window at all: the owner takes it back itself.
    if (QWidget* owner = parentWidget()) {
        owner->window()->raise();
        owner->window()->activateWindow();
    }
}

} // namespace tavrin
