#pragma once

#include "timesync/ClassDuiShi.h"
#include "widgets/ToolTip.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace tavrin {

class Clock;
class ClockSetter;
class SecondTimer;
class SettingsFile;
class Ui;

/// The time sync window: the server the time-sync task uses, the server's time beside the
/// computer's own, and setting the clock from the server by hand.
///
/// Controls, top to bottom: fr(0) holding co; fr(1) holding te(0); fr(2) holding te(1),
/// cb(3) and cb(4); then cb(0), cb(2), cb(1).
class frmDs final : public QDialog {
    Q_OBJECT
public:
    enum FrameIndex { FrServers, FrLocalTime, FrServerTime };
    enum TextIndex { TeLocalTime, TeServerTime };
    enum ButtonIndex { CbOk, CbApply, CbCancel, CbGetServerTime, CbSyncClock };

    frmDs(SettingsFile& file, Ui& ui, const Clock& clock, ClockSetter& setter, TimeServerLink& link,
          QWidget* parent = nullptr);
    ~frmDs() override;

    /// 确定: saves the chosen server and closes.
    void confirm();
    /// 应用: saves the chosen server.
    void apply();
    /// Puts the computer's current date and time into te(0) (what ti runs every second).
    void showLocalTime();

    std::array<QGroupBox*, 3> fr{};
    QComboBox* co = nullptr;
    std::array<QLineEdit*, 2> te{};
    std::array<QPushButton*, 5> cb{};
    SecondTimer* ti = nullptr;

    /// The time client of the request now asked (a new one for each server asked while an
    /// earlier request still waits).
    ClassDuiShi& client() { return *m_clsDuiShi; }
    /// Runs \a setup on the client now and on every later one (tests point it at their server).
    void setClientSetup(std::function<void(ClassDuiShi&)> setup);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void createControls();
    void layOutControls();
    /// The hints, the buttons and the time client's answers.
    void connectControls();
    /// Picks the saved server; a saved index off the list leaves none picked, and says so.
    void showSavedServer();
    /// Starts ti, which keeps te(0) on the computer's time.
    void startLocalClock();
    void request(bool setClock);
    /// A new client in place of one whose request still waits: the old request is dropped.
    void replaceClient();
    void serverChanged();

    SettingsFile& m_file;
    Ui& m_ui;
    const Clock& m_clock;
    ClockSetter& m_setter;
    TimeServerLink& m_link;
    std::unique_ptr<ClassDuiShi> m_clsDuiShi;
    std::function<void(ClassDuiShi&)> m_clientSetup;
    QString m_askedServer; // the server of the request that waits
    bool m_askedSetClock = false;
    ToolTip m_toolTip;
};

} // namespace tavrin
