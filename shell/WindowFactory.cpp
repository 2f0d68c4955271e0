/*
 * Creates each modal window by kind from the services it was given and runs it with exec(). The
 * window is destroyed when openWindow returns. Every window is parented by modalOwner, so one
 * opened from inside another modal window stacks on that one. ModalOpen also counts any Qt modal
 * widget, and the prompt host shares the m_ModalOpen flag.
 */
#include "shell/WindowFactory.h"

#include "about/frmRizuDo.h"
#include "core/Options.h"
#include "core/SettingsFile.h"
#include "lists/FrmGbcx.h"
#include "lists/ListContext.h"
#include "lists/ListWindow.h"
#include "lists/frmProc.h"
#include "platform/Platform.h"
#include "shell/Tray.h"
#include "shell/frmMm.h"
#include "sound/SoundPlayer.h"
#include "tasks/Blockers.h"
#include "tasks/FrmWzts.h"
#include "timesync/frmDs.h"
#include "timing/ConditionWindow.h"
#include "timing/FrmDsdc2.h"
#include "timing/frmDsdc1.h"
#include "timing/frmTx.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>

namespace tavrin {

WindowFactory::WindowFactory(Platform& platform, Ui& ui, SettingsFile& settings, ListContext& lists,
                             Options& options, SoundPlayer& sound, QWidget& mainWindow)
    : m_platform(platform), m_ui(ui), m_settings(settings), m_lists(lists), m_options(options),
      m_sound(sound), m_mainWindow(mainWindow),
      m_prompt(std::make_unique<PromptWindowHost>(options, sound, m_ModalOpen))
{
    // The prompt host gets its blockers note from the power service for the chosen tasks.
    m_prompt->blockers = [this](const TaskSelection& tasks) { return blockersNote(m_platform.power, tasks); };
}

WindowFactory::~WindowFactory() = default;

void WindowFactory::openWindow(Ui::Window window)
{
    // makeWindow returns nothing for an unknown kind, for missing passwords or for an unset
    // settings maker, and then nothing opens.
    std::unique_ptr<QDialog> dialog = makeWindow(window);
    if (!dialog)
        return;
    // Declared after the dialog, the scope lasts through exec() and ends before the dialog is
    // destroyed.
    const ModalScope modal(*this);
    dialog->exec();
}

bool WindowFactory::ModalOpen() const
{
    // Message boxes and the login window are not opened here, yet wait for the user as well.
    return m_ModalOpen || QApplication::activeModalWidget();
}

bool WindowFactory::raiseModalWindow()
{
    QWidget* modal = QApplication::activeModalWidget();
    // false tells the caller that no modal window was there to bring forward.
    if (!modal)
        return false;
    modal->raise();
    modal->activateWindow();
    return true;
}

QWidget* WindowFactory::modalOwner() const
{
    // A window opened from inside a modal window (an entry's reminder from the schedule)
    // belongs to that one: owned by the main window it would bring that one over it.
    QWidget* modal = QApplication::activeModalWidget();
    return modal ? modal : &m_mainWindow;
}

std::unique_ptr<QDialog> WindowFactory::makeWindow(Ui::Window window)
{
    // The owner is taken at creation time, so a window opened while the schedule is open belongs
    // to the schedule.
    switch (window) {
    case Ui::Window::ClosePrograms:
        return std::make_unique<FrmGbcx>(m_lists, m_options, m_ui, m_platform.windows, modalOwner());
    case Ui::Window::OpenFiles:
        return std::make_unique<FrmDkwj>(m_lists, m_options, m_ui, modalOwner());
    case Ui::Window::MemoryMonitor:
        return std::make_unique<FrmNcjc>(m_settings, m_ui, modalOwner());
    case Ui::Window::CpuMonitor:
        return std::make_unique<FrmCPUjc>(m_settings, m_ui, modalOwner());
    case Ui::Window::NetworkMonitor:
        return std::make_unique<FrmWljc>(m_settings, m_ui, modalOwner());
    case Ui::Window::ProgramMonitor:
        return makeProgramMonitor();
    case Ui::Window::TextReminder:
        return std::make_unique<FrmWzts>(m_settings, m_lists, m_options, m_ui, m_sound, modalOwner());
    case Ui::Window::RegularSchedule:
        return std::make_unique<frmDsdc1>(m_settings, modalOwner());
    case Ui::Window::AdvancedSchedule:
        return makeAdvancedSchedule();
    case Ui::Window::TimeSync:
        return std::make_unique<frmDs>(m_settings, m_ui, m_platform.clock, m_platform.clockSetter,
                                       m_platform.timeServers, modalOwner());
    case Ui::Window::AutoLogonAccount:
    case Ui::Window::OpenProgramPassword:
        // Both password windows share the passwords store and cannot be made without it.
        if (!m_passwords)
            return nullptr;
        return std::make_unique<frmMm>(window == Ui::Window::AutoLogonAccount ? frmMm::AutoLogonAccount
                                                                              : frmMm::OpenProgramPassword,
                                       *m_passwords, m_options, m_platform.autoLogon, m_ui, modalOwner());
    case Ui::Window::BackgroundMusic:
        return std::make_unique<FrmBjyy>(m_lists, m_options, m_ui, modalOwner());
    case Ui::Window::Settings:
        // The settings window comes from an injected maker; until one is set, Settings opens
        // nothing.
        return m_makeSettings ? m_makeSettings(modalOwner()) : nullptr;
    case Ui::Window::About:
        // The about window shows the main window's current title and icon together with the
        // alternate tray picture.
        return std::make_unique<frmRizuDo>(
            frmRizuDo::Links{m_settings, m_platform.launcher, m_ui, m_platform.clock,
                             m_platform.desktopSession, m_mainWindow.windowTitle(), m_mainWindow.windowIcon(),
                             Tray::alternateIcon(), m_lists.programFolder},
            modalOwner());
    default:
        return nullptr;
    }
}

std::unique_ptr<QDialog> WindowFactory::makeProgramMonitor()
{
    // The process picker lives on the stack, owned by the condition window. Its chosen name is
    // written into that window's te field, and the connection ends when the picker is destroyed.
    auto program = std::make_unique<FrmCxjc>(m_settings, m_ui, &m_platform.windows, modalOwner());
    program->pickProcess = [](ConditionWindow& owner) {
        frmProc picker(1, &owner);
        QObject::connect(&picker, &frmProc::namePicked, owner.te, &QLineEdit::setText);
        picker.exec();
    };
    return program;
}

std::unique_ptr<QDialog> WindowFactory::makeAdvancedSchedule()
{
    // The schedule window receives the clock's time once, when it is built.
    auto schedule = std::make_unique<FrmDsdc2>(m_settings, m_lists, m_options, m_ui, m_platform.clock.now(),
                                               modalOwner());
    // An entry's list is edited in the task's own list window, in entry mode.
    schedule->editor().openListWindow = [this, owner = schedule.get()](int kind) {
        // The list window is owned by the schedule window, so it opens over it and not over the
        // main window.
        openEntryList(kind, owner);
    };
    return schedule;
}

void WindowFactory::openEntryList(int kind, QWidget* owner)
{
    std::unique_ptr<QDialog> list;
    // Close-programs, open-files and lock get their own list window over the owner. A text
    // reminder goes through openWindow, which parents it to the active modal window. Any other
    // kind opens nothing.
    if (kind == ClosePrograms)
        list = std::make_unique<FrmGbcx>(m_lists, m_options, m_ui, m_platform.windows, owner);
    else if (kind == OpenFiles)
        list = std::make_unique<FrmDkwj>(m_lists, m_options, m_ui, owner);
    else if (kind == Lock)
        list = std::make_unique<FrmSdtp>(m_lists, m_options, m_ui, owner);
    if (list)
        list->exec();
    else if (kind == TextReminder)
        m_ui.openWindow(Ui::Window::TextReminder); // the text reminder's settings, in entry mode
}

} // namespace tavrin
