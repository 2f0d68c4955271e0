/*
 * Carries the log-on settings into the system and the settings file: the automatic log-on through
 * the display manager, the login marker of the password store, the saved log-on account, and the
 * password state after a restore of the defaults.
 */
#include "shell/LogonSettings.h"

#include "core/Options.h"
#include "core/PasswordStore.h"
#include "core/SettingsFile.h"
#include "core/StringTable.h"
#include "core/Ui.h"
#include "platform/AutoLogon.h"

namespace tavrin {

void applyAutoLogon(Options& options, AutoLogon& autoLogon, Ui& ui)
{
    const bool wanted = options.flag(OptAutoLogon);
    // Off and never applied: nothing to undo, so the display manager is not touched.
    if (!wanted && options.AutoLogonApplied == 0)
        return;
    // Recorded before the support check, so a switch-off is still remembered where the display
    // manager cannot be driven.
    options.AutoLogonApplied = wanted ? 1 : 0;
    if (!autoLogon.supported())
        return;
    const QString own = autoLogon.ownUser();
    // An empty account name, or a switch-off, means the program's own user.
    const QString user = wanted && !options.AutoLogonUser.isEmpty() ? options.AutoLogonUser : own;
    if (user != own) {
        // Only the program's own user can be set, so another account gets a message naming the own
        // user instead.
        ui.information(LoadResText(Text::AutoLogonOtherUser).arg(own));
        return;
    }
    // Each change asks for the administrator's consent: none when nothing would change.
    if (autoLogon.isOn(user) == wanted)
        return;
    const ActionResult result = autoLogon.set(wanted, user);
    if (!result.ok)
        ui.information(result.error);
}

void applyLoginMarker(const Options& options, PasswordStore& store, Ui& ui)
{
    QString reason;
    if (!store.setLoginMarker(options.flag(OptOpenPassword), &reason))
        ui.information(reason);
}

void saveAutoLogonAccount(SettingsFile& file, const Options& options)
{
    file.write(Setting::AutoLogonUser, options.AutoLogonUser);
    // Writing no value takes the log-on password out of the file, so none is kept there.
    file.write(Setting::AutoLogonPassword, std::nullopt);
}

void restorePasswordDefaults(PasswordStore& store, Ui& ui)
{
    // Called before the marker is cleared; a marker that cannot be cleared is told to the user,
    // but the passwords stay forgotten for this run.
    store.forgetForThisRun();
    QString reason;
    if (!store.setLoginMarker(false, &reason))
        ui.information(reason);
}

} // namespace tavrin
