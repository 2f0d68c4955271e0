#pragma once

namespace tavrin {

class AutoLogon;
class PasswordStore;
class SettingsFile;
class Ui;
struct Options;

// The parts of applying and saving the settings that concern logging on: what the settings
// window's 确定, 应用 and 恢复到初始设置 call, besides opening the password window
// (Ui::Window::AutoLogonAccount and Ui::Window::OpenProgramPassword). Where
// Platform::autoLogon is not supported(), the frame of the automatic log-on is disabled with
// the hint Text::AutoLogonNoDisplayManager.

/// The automatic log-on step of applying the settings. With OptionFlags 20 on, the display
/// manager logs the account of the log-on window on (asking for the administrator's consent
/// only when that is not so already); switched off after it was on, the program's own user
/// is no longer logged on automatically. Where no supported display manager runs, nothing
/// happens. Refusals and failures are told through \a ui.
void applyAutoLogon(Options& options, AutoLogon& autoLogon, Ui& ui);

/// The login step of applying the settings: the login marker follows OptionFlags 22.
void applyLoginMarker(const Options& options, PasswordStore& store, Ui& ui);

/// Saves the account of the automatic log-on into section "设置". No log-on password is kept:
/// one left in the file by an older version is removed.
void saveAutoLogonAccount(SettingsFile& file, const Options& options);

/// What restoring the defaults does to the passwords: the login marker goes, and for the
/// rest of this run no password is asked; the stored one is back at the next start.
void restorePasswordDefaults(PasswordStore& store, Ui& ui);

} // namespace tavrin
