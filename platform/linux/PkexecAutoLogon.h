#pragma once

#include "platform/AutoLogon.h"

namespace tavrin {

/// The display manager's auto-login (GDM, LightDM or SDDM, whichever systemd starts), changed
/// by the program's helper run through pkexec, so that polkit asks for the administrator's
/// consent. Reading the current setting needs no rights.
class PkexecAutoLogon final : public AutoLogon {
public:
    bool supported() const override;
    QString ownUser() const override;
    bool isOn(const QString& user) const override;
    ActionResult set(bool on, const QString& user) override;

    /// Where the display manager and its files are looked for; tests point it at a fixture.
    QString root = QStringLiteral("/");
    /// The program that asks for the rights; tests put a stand-in here.
    QString pkexec = QStringLiteral("pkexec");
    /// The helper; empty: the installed one, else the one beside the executable.
    QString helper;

private:
    QString helperPath() const;
};

} // namespace tavrin
