#pragma once

#include "shell/ModalWindows.h"

#include <functional>
#include <memory>

class QDialog;
class QWidget;

namespace tavrin {

class PasswordStore;
class PromptWindowHost;
class SettingsFile;
class SoundPlayer;
class Ui;
struct ListContext;
struct Options;
struct Platform;

/// Builds the program's windows and opens them modally, one over the other; knows whether
/// one of them is open.
class WindowFactory final : public ModalWindows {
public:
    /// The windows belong to \a mainWindow unless opened from inside another one.
    WindowFactory(Platform& platform, Ui& ui, SettingsFile& settings, ListContext& lists, Options& options,
                  SoundPlayer& sound, QWidget& mainWindow);
    ~WindowFactory() override;
    WindowFactory(const WindowFactory&) = delete;
    WindowFactory& operator=(const WindowFactory&) = delete;

    bool ModalOpen() const override;
    bool raiseModalWindow() override;
    void openWindow(Ui::Window window) override;

    /// The prompt before tasks run, which counts as a modal window while it is open.
    PromptWindowHost& prompt() { return *m_prompt; }
    /// The store the open-program password window changes; without one it does not open.
    void setPasswords(PasswordStore* store) { m_passwords = store; }
    /// Builds the settings window for its owner; without it the window does not open.
    using SettingsWindowMaker = std::function<std::unique_ptr<QDialog>(QWidget* owner)>;
    void setSettingsWindow(SettingsWindowMaker make) { m_makeSettings = std::move(make); }

    /// Counts a modal window as open for as long as it lives.
    class ModalScope final {
    public:
        explicit ModalScope(WindowFactory& windows) : m_windows(windows), m_before(windows.m_ModalOpen)
        {
            m_windows.m_ModalOpen = true;
        }
        // A window opened from inside another leaves that one counted when it closes.
        ~ModalScope() { m_windows.m_ModalOpen = m_before; }
        ModalScope(const ModalScope&) = delete;
        ModalScope& operator=(const ModalScope&) = delete;

    private:
        WindowFactory& m_windows;
        bool m_before;
    };

private:
    /// The window a new modal window belongs to: the modal window open now, else the main one.
    QWidget* modalOwner() const;
    std::unique_ptr<QDialog> makeWindow(Ui::Window window);
    std::unique_ptr<QDialog> makeProgramMonitor();
    std::unique_ptr<QDialog> makeAdvancedSchedule();
    void openEntryList(int kind, QWidget* owner);

    Platform& m_platform;
    Ui& m_ui;
    SettingsFile& m_settings;
    ListContext& m_lists;
    Options& m_options;
    PasswordStore* m_passwords = nullptr;
    SoundPlayer& m_sound;
    QWidget& m_mainWindow;
    bool m_ModalOpen = false;
    std::unique_ptr<PromptWindowHost> m_prompt;
    SettingsWindowMaker m_makeSettings;
};

} // namespace tavrin
