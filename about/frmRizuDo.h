#pragma once

#include <QDialog>
#include <QIcon>

#include <array>

class QCheckBox;
class QLabel;
class QPushButton;

namespace tavrin {

class Clock;
class DesktopSession;
class Launcher;
class SecondTimer;
class SettingsFile;
class Ui;

/// "关于": the program's name and version, its legal notice, a blinking icon and two links, the
/// web site and a mail to the support address, opened by the desktop's opener. Its checkbox
/// is stored at each click; 关闭 and the close box close it, Esc does not.
///
/// Controls: Im, the icon, at the left; beside it lbl(0) the name and version, lbl(3) the
/// legal notice, lbl(2) the web site and lbl(1) the mail address; below, chk and Command1.
class frmRizuDo final : public QDialog {
    Q_OBJECT
public:
    enum LabelIndex { LblName = 0, LblMail = 1, LblWeb = 2, LblLegal = 3 };

    /// What the window shows and reaches.
    struct Links {
        SettingsFile& settings;
        Launcher& launcher;
        Ui& ui;
        const Clock& clock;
        DesktopSession& session;
        /// The main window's caption and icon, and the tray's other picture.
        QString caption;
        QIcon icon;
        QIcon trayIcon;
        /// Where the links' opener starts, ending in "/".
        QString programFolder;
    };

    explicit frmRizuDo(const Links& links, QWidget* parent = nullptr);
    ~frmRizuDo() override;

    /// Opens lbl(1)'s (\a label LblMail) or lbl(2)'s link; a link that cannot be opened is
    /// told to the user.
    void openLink(int label);
    /// What ti runs every second: the tray's picture in odd seconds of the clock, the
    /// program's in even ones.
    void blink();

    QLabel* Im = nullptr;
    std::array<QLabel*, 4> lbl{};
    QCheckBox* chk = nullptr;
    QPushButton* Command1 = nullptr;
    SecondTimer* ti = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build();
    void showIcon(const QIcon& icon);
    /// The link of lbl(1) or lbl(2).
    static QString link(int label);

    SettingsFile& m_settings;
    Launcher& m_launcher;
    Ui& m_ui;
    const Clock& m_clock;
    DesktopSession& m_session;
    QIcon m_icon;
    QIcon m_trayIcon;
    QString m_programFolder;
    /// Which picture Im shows: the tray's (true) or the program's.
    bool m_trayShown = false;
};

} // namespace tavrin
