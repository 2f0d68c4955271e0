#pragma once

#include <QString>

namespace tavrin {

/// Questions and notices to the user. The real one shows message boxes titled with the
/// program's title; tests use a scripted one that answers and records.
class Ui {
public:
    enum class Icon { Information, Question };
    /// Windows that a question's Yes (or a button) opens modally.
    enum class Window {
        ClosePrograms,
        OpenFiles,
        TextReminder,
        TimeSync,
        RegularSchedule,
        AdvancedSchedule,
        MemoryMonitor,
        CpuMonitor,
        NetworkMonitor,
        ProgramMonitor,
        /// The password window for the account of the automatic log-on (variant 2).
        AutoLogonAccount,
        /// The password window for the open-program password (variant 3).
        OpenProgramPassword,
        /// The background-music list, FrmBjyy.
        BackgroundMusic,
        /// The settings window, frmSz.
        Settings,
        /// "关于", the program's name, version and links.
        About,
    };

    virtual ~Ui() = default;

    /// A notice with OK and the information icon.
    virtual void information(const QString& text) = 0;
    /// The same notice without waiting for OK: for failures met on the way to something
    /// that must go on by itself (a countdown, a reminder), which the box must not hold.
    virtual void notice(const QString& text) { information(text); }
    /// A question with Yes and No; true for Yes.
    virtual bool askYesNo(const QString& text, Icon icon = Icon::Information) = 0;
    /// A question with OK and Cancel and the question icon; true for OK.
    virtual bool askOkCancel(const QString& text) = 0;
    /// Opens one of the program's windows modally; returns once it closed.
    virtual void openWindow(Window window) = 0;
};

} // namespace tavrin
