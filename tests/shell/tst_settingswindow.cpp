// The settings window: which controls are usable, the hotkey editor and its key box, the
// questions of 确定 and 应用 with their Yes, what is stored, the sound and music buttons, the
// restore, and the page that scrolls in its frame.
#include "core/PasswordStore.h"
#include "core/SettingsFile.h"
#include "core/SettingsKeys.h"
#include "core/StringTable.h"
#include "core/Types.h"
#include "lists/ListFixture.h"
#include "platform/fake/FakePlatform.h"
#include "shell/LogonSettings.h"
#include "shell/SettingsWindowModel.h"
#include "shell/frmSz.h"
#include "sound/Sounds.h"
#include "widgets/WindowRules.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <dlfcn.h>
#include <functional>
#include <memory>

using namespace tavrin;
using Model = SettingsWindowModel;

namespace {

// Stands in for the main window's side of the dialog and only records what it is asked to do, as
// "apply", "main" and "floating" in call order, so a test can check both which host steps ran and
// their sequence.
class RecordingHost final : public SettingsHost {
public:
    void ApplySettings() override
    {
        calls << QStringLiteral("apply");
        // Empty unless a test sets it; only the kill-point test wires it, so that apply also
        // rewrites the login marker within the same host call.
        if (applyLoginStep)
            applyLoginStep();
    }
    void restoreMainWindow() override { calls << QStringLiteral("main"); }
    void restoreFloatingWindow() override { calls << QStringLiteral("floating"); }
    QStringList calls;
    /// The login step of the real ApplySettings, where a test wants it.
    std::function<void()> applyLoginStep;
};

/// Called with its target before each rename this process makes: the state on disk then is
/// what a kill at that moment would leave.
std::function<void(const QString&)> beforeRename;

/// The window's parts on the fake backend, in a folder of their own.
struct Bench {
    // Members are built in declaration order, and sounds, links and the model take references to
    // the members above them, so these lines must stay in this order or those references would
    // point at members not yet constructed.
    test::ListFixture f;
    FakeSound sound;
    FakeClock clock;
    Sounds sounds{sound, clock, f.options, f.lists, f.ui};
    SettingsFile settings{f.path(QStringLiteral("tavrin.ini"))};
    PasswordStore passwords{f.path(PasswordStore::fileName())};
    FakeAutoLogon autoLogon;
    RecordingHost host;
    SettingsLinks links{f.options, settings, f.lists, f.ui, sounds, passwords, autoLogon, host};
    std::unique_ptr<Model> model;

    // The password store is read once, before any test stores a password or a marker through it.
    Bench() { passwords.load(); }
    // Each call builds a fresh model over the same links, so it sees what earlier models stored;
    // assigning to the unique_ptr destroys the previous model first, and that unload is what
    // closes a running test play.
    Model& load()
    {
        model = std::make_unique<Model>(links, f.picker);
        model->load();
        return *model;
    }
    QString stored(const char* key) const
    {
        return settings.ReadSettingText(QStringLiteral("设置"), QString::fromUtf8(key),
                                        QStringLiteral("<none>"));
    }
};

QString text(int id)
{
    return LoadResText(id);
}

/// The names of the dependent controls that are usable now.
QStringList usableControls(const Model& m)
{
    // Names come out in a fixed order, so each expected list in the data rows must follow it; a
    // path box counts as usable only when its row's button is usable too, and Btn9-10 only when
    // both the add and the play buttons are.
    QStringList names;
    const auto add = [&names](bool on, const char* name) {
        if (on)
            names << QString::fromLatin1(name);
    };
    add(m.isBoxEnabled(OptPromptSound), "chk1");
    add(m.isChoiceEnabled(ChoicePromptWait), "Cbo0");
    add(m.isSoundPathEnabled(Model::RowPromptSound) && m.isButtonEnabled(Model::BtnTestPromptSound), "Txt0");
    add(m.isSoundPathEnabled(Model::RowHourlyChime) && m.isButtonEnabled(Model::BtnStopHourlyChime), "Txt1");
    add(m.isSoundPathEnabled(Model::RowHalfHourChime) && m.isButtonEnabled(Model::BtnAddHalfHourChime),
        "Txt2");
    add(m.isBoxEnabled(OptBackgroundMusic), "chk5");
    add(m.isBoxEnabled(OptLoopMusic), "chk6");
    add(m.isButtonEnabled(Model::BtnAddMusic) && m.isButtonEnabled(Model::BtnPlayMusic), "Btn9-10");
    add(m.isButtonEnabled(Model::BtnStopMusic), "Btn11");
    add(m.isChoiceEnabled(ChoiceAutoHideEdge), "Cbo1");
    add(m.isBoxEnabled(OptAutoLogon), "chk20");
    add(m.isButtonEnabled(Model::BtnAutoLogon), "Btn15");
    add(m.isButtonEnabled(Model::BtnPassword), "Btn17");
    add(m.isKeyBoxEnabled(), "Txt3");
    return names;
}

// The file name comes from the string table; in the tests a line beginning with 1 is a checked
// entry and one beginning with 0 is unchecked, which is what the "nothing checked" question tells
// apart.
void writeMusicList(Bench& b, const QByteArray& content)
{
    b.f.write(text(Text::MusicListFile), content);
}

/// What a start after a kill would find: the settings file's boxes and lists, and the marker.
struct OnDisk {
    QString flags;
    QString choices;
    bool marker = false;
    bool operator==(const OnDisk&) const = default;
};

// Opens new readers on the two paths rather than using the bench's own objects, so the result
// holds only what has reached the disk.
OnDisk onDisk(const Bench& b)
{
    const SettingsFile file(b.settings.path());
    PasswordStore store(b.passwords.path());
    store.load();
    return {file.read(Setting::OptionFlags), file.read(Setting::OptionChoices), store.hasLoginMarker()};
}

} // namespace

// Defining rename in the test binary makes every rename call in this process land here; the real
// function is looked up once through RTLD_NEXT, and the hook runs before the real rename so it
// sees the disk exactly as a kill at that moment would leave it.
extern "C" int rename(const char* from, const char* to) noexcept
{
    using Rename = int (*)(const char*, const char*);
    static const auto real = reinterpret_cast<Rename>(::dlsym(RTLD_NEXT, "rename"));
    if (beforeRename)
        beforeRename(QFile::decodeName(to));
    return real(from, to);
}

class TestSettingsWindow : public QObject {
    Q_OBJECT
private slots:
    // Each row lists the boxes clicked in order, whether a playlist is already running, whether
    // the fake log-on is available, and the controls expected usable afterwards; with no boxes,
    // only chk5 and chk20 are usable.
    void enablingFollowsTheBoxes_data()
    {
        QTest::addColumn<QList<int>>("boxes");
        QTest::addColumn<bool>("musicPlaying");
        QTest::addColumn<bool>("autoLogon");
        QTest::addColumn<QStringList>("usable");
        const QStringList always{"chk5", "chk20"};
        QTest::newRow("first start") << QList<int>{} << false << true << always;
        QTest::newRow("prompt") << QList<int>{0} << false << true
                                << QStringList{"chk1", "Cbo0", "chk5", "chk20"};
        QTest::newRow("prompt with sound")
            << QList<int>{0, 1} << false << true << QStringList{"chk1", "Cbo0", "Txt0", "chk5", "chk20"};
        // The sound box on its own does not open its path: the prompt box has to be on as well.
        QTest::newRow("sound without the prompt") << QList<int>{1} << false << true << always;
        QTest::newRow("chimes") << QList<int>{2, 3} << false << true
                                << QStringList{"Txt1", "Txt2", "chk5", "chk20"};
        QTest::newRow("music") << QList<int>{5} << false << true
                               << QStringList{"chk5", "chk6", "Btn9-10", "Btn11", "chk20"};
        // While a playlist is running, the music boxes and play buttons stay off even though they
        // were clicked; only the stop button is usable.
        QTest::newRow("music playing") << QList<int>{5, 6} << true << true << QStringList{"Btn11", "chk20"};
        QTest::newRow("auto-hide") << QList<int>{15} << false << true << QStringList{"chk5", "Cbo1", "chk20"};
        QTest::newRow("log-on and password")
            << QList<int>{20, 22} << false << true << QStringList{"chk5", "chk20", "Btn15", "Btn17"};
        // With no auto log-on available, chk20 goes unusable even though it was clicked, and Btn15
        // stays off with it.
        QTest::newRow("no display manager") << QList<int>{20} << false << false << QStringList{"chk5"};
        QTest::newRow("a modifier") << QList<int>{Model::ChkAlt} << false << true
                                    << QStringList{"chk5", "chk20", "Txt3"};
    }
    void enablingFollowsTheBoxes()
    {
        QFETCH(QList<int>, boxes);
        QFETCH(bool, musicPlaying);
        QFETCH(bool, autoLogon);
        QFETCH(QStringList, usable);
        Bench b;
        b.autoLogon.available = autoLogon;
        // The playlist is started before the model loads, so the model finds it already running.
        if (musicPlaying) {
            writeMusicList(b, "1/m/a.mp3\r\n");
            b.sounds.music.StartBackgroundMusic();
        }
        Model& m = b.load();
        for (int k : boxes)
            m.clickBox(k, true);
        QCOMPARE(usableControls(m), usable);
    }

    // The widget is built on the same links as the model, so enabling in the window should mirror
    // the model; setCurrentIndex does not emit activated, so the test emits it itself to run the
    // handler a user's choice would run.
    void theWindowShowsWhatTheModelSays()
    {
        Bench b;
        frmSz w(b.links);
        QVERIFY(!w.Cbo[ChoicePromptWait]->isEnabled());
        w.chk[OptPromptBeforeTasks]->click();
        QVERIFY(w.Cbo[ChoicePromptWait]->isEnabled());
        QVERIFY(w.chk[OptPromptSound]->isEnabled());
        QVERIFY(!w.Txt[Model::RowPromptSound]->isEnabled());
        // The wait's unit follows the position: 59 seconds, then minutes.
        QCOMPARE(w.la[frmSz::LaWaitUnit]->text(), text(Text::SecondUnit));
        w.Cbo[ChoicePromptWait]->setCurrentIndex(59);
        emit w.Cbo[ChoicePromptWait]->activated(59);
        QCOMPARE(w.la[frmSz::LaWaitUnit]->text(), text(Text::MinuteUnit));
        QCOMPARE(w.Cbo[ChoicePromptWait]->itemText(59), QStringLiteral("1"));
        // 158 positions, the one at 59 reading "1" in minutes.
        QCOMPARE(w.Cbo[ChoicePromptWait]->count(), 158);
        QCOMPARE(w.Cbo[ChoiceHotkeySelector]->itemText(0), text(Text::HotkeyShowHideMainEntry));
        QCOMPARE(w.Cbo[ChoiceHotkeySelector]->itemText(12), text(Text::TaskTimeSync));
    }

    // An entry is six digits: three modifier flags in the order Ctrl, Alt, Shift (Ctrl alone is
    // 100, Ctrl and Shift 101, Alt 010), then a three-digit key number, 116 for F5 in the first
    // row.
    void keyBoxTakesKeysOfItsKinds_data()
    {
        QTest::addColumn<int>("selector");
        QTest::addColumn<QList<int>>("modifiers");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("shown");
        const QList<int> ctrl{Model::ChkCtrl};
        QTest::newRow("Ctrl and F5") << 1 << ctrl << int(Qt::Key_F5) << "100116"
                                     << "F5";
        QTest::newRow("Ctrl, Shift and q")
            << 2 << QList<int>{Model::ChkCtrl, Model::ChkShift} << int('q') << "101081"
            << "Q";
        QTest::newRow("F16") << 0 << ctrl << int(Qt::Key_F16) << "100127"
                             << "F16";
        QTest::newRow("a digit") << 12 << QList<int>{Model::ChkAlt} << int(Qt::Key_7) << "010055"
                                 << "7";
        // Dropped: the entry keeps its key (the default of selector 3 is D).
        for (const auto& [name, key] :
             {std::pair{"F17", Qt::Key_F17}, std::pair{"space", Qt::Key_Space},
              std::pair{"minus", Qt::Key_Minus}, std::pair{"delete", Qt::Key_Delete},
              std::pair{"left", Qt::Key_Left}, std::pair{"exclamation", Qt::Key_Exclam},
              std::pair{"backspace", Qt::Key_Backspace}})
            QTest::newRow(name) << 3 << ctrl << int(key) << "100068"
                                << "D";
    }
    void keyBoxTakesKeysOfItsKinds()
    {
        QFETCH(int, selector);
        QFETCH(QList<int>, modifiers);
        QFETCH(int, key);
        QFETCH(QString, entry);
        QFETCH(QString, shown);
        Bench b;
        frmSz w(b.links);
        // The window has to be shown and active, or keyClick and the focus checks would not reach
        // the key box.
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.Cbo[ChoiceHotkeySelector]->setCurrentIndex(selector);
        emit w.Cbo[ChoiceHotkeySelector]->activated(selector);
        QVERIFY(!w.Txt[frmSz::TxtKey]->isEnabled()); // every entry starts switched off
        for (int k : modifiers)
            w.chk[k]->click();
        QVERIFY(w.Txt[frmSz::TxtKey]->isEnabled());
        w.Txt[frmSz::TxtKey]->setFocus();
        // Through the box, as the keyboard gives it; a small letter is taken as its capital.
        if (key >= 'a' && key <= 'z')
            QTest::keyClick(w.Txt[frmSz::TxtKey], char(key));
        else
            QTest::keyClick(w.Txt[frmSz::TxtKey], Qt::Key(key));
        QCOMPARE(b.f.options.Hotkeys[selector], entry);
        QCOMPARE(w.Txt[frmSz::TxtKey]->text(), shown);
        // Taking a key leaves the focus in the box.
        QCOMPARE(w.Txt[frmSz::TxtKey]->hasFocus(), true);
        // Tab still moves on.
        QTest::keyClick(w.Txt[frmSz::TxtKey], Qt::Key_Tab);
        QVERIFY(!w.Txt[frmSz::TxtKey]->hasFocus());
    }

    // The window lives in its own scope so that it is destroyed before the checks; after 取消, the
    // hotkey and the loop box are already in the options while the hourly chime is not, yet
    // nothing reaches the settings file and the host is not called until an apply.
    void hotkeyEditsOutliveCancelAndTakeEffectAtTheNextApply()
    {
        Bench b;
        {
            frmSz w(b.links);
            w.model().choose(ChoiceHotkeySelector, Lock + 1);
            w.model().clickBox(Model::ChkCtrl, true);
            w.model().clickBox(Model::ChkAlt, true);
            w.model().pressKey(Qt::Key_L);
            w.model().clickBox(OptLoopMusic, true);
            w.model().clickBox(OptHourlyChime, true); // not kept: 取消 undoes it
            w.Btn[Model::BtnCancel]->click();
        }
        QCOMPARE(b.f.options.Hotkeys[Lock + 1], QStringLiteral("110076"));
        QCOMPARE(int(b.f.options.OptionFlags[OptLoopMusic]), 1);
        QCOMPARE(int(b.f.options.OptionFlags[OptHourlyChime]), 0);
        QCOMPARE(b.stored("热键"), QStringLiteral("<none>"));
        QVERIFY(b.host.calls.isEmpty());
        Model& m = b.load();
        QCOMPARE(m.choice(ChoiceHotkeySelector), 0); // the selector is kept only by 确定 and 应用
        QVERIFY(m.apply());
        // The stored 热键 value is the six-digit entries joined together, so entry i starts at
        // offset 6 × i.
        QCOMPARE(b.stored("热键").mid(6 * (Lock + 1), 6), QStringLiteral("110076"));
        QCOMPARE(b.host.calls, QStringList{"apply"});
    }

    // Only two identical entries that are switched on and of a known key form count as a clash;
    // entries with all modifiers off, different modifiers, or an unreadable key are let through.
    void repeatedHotkeysAreRefused_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("refused");
        QTest::newRow("two tasks on Ctrl+Alt+K") << "110075"
                                                 << "110075" << true;
        QTest::newRow("both switched off on A") << "000065"
                                                << "000065" << false;
        QTest::newRow("same key, other modifiers") << "110075"
                                                   << "100075" << false;
        QTest::newRow("both of an unknown form") << "100999"
                                                 << "100999" << false;
    }
    // Entries 3 and 7 are set before loading, and one box is changed so that apply has something
    // to store; a refusal leaves the file, the options and the host untouched.
    void repeatedHotkeysAreRefused()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, refused);
        Bench b;
        b.f.options.Hotkeys[3] = first;
        b.f.options.Hotkeys[7] = second;
        Model& m = b.load();
        m.clickBox(OptHideAtStart, true);
        QCOMPARE(m.apply(), !refused);
        QCOMPARE(b.f.ui.shown, refused ? QStringList{text(Text::HotkeysRepeated)} : QStringList{});
        // One digit per option flag: the defaults (digits 9 and 10 set) with the hide-at-start
        // digit added.
        QCOMPARE(b.stored("复选框"),
                 refused ? QStringLiteral("<none>") : QStringLiteral("00000000011001000000000"));
        QCOMPARE(b.f.options.flag(OptHideAtStart), !refused);
    }

    // Each row turns on boxes and fills the three sound paths; apply asks only the first failed
    // check, a Yes on a sound question runs 添加 on that row from the picker, and a Yes on a music
    // question opens the music list. A path of one space counts as empty.
    void eachCheckAsksAndItsYesActs_data()
    {
        QTest::addColumn<QList<int>>("boxes");
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QByteArray>("musicList");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("question");
        QTest::addColumn<int>("addedRow"); // the row 添加 filled, -1 for none
        QTest::addColumn<bool>("listOpened");
        const QStringList none{"", "", ""};
        const QList<int> all{0, 1, 2, 3};
        QTest::newRow("130 yes") << all << none << QByteArray() << true << text(Text::PromptSoundWithoutFile)
                                 << 0 << false;
        QTest::newRow("130 no") << all << none << QByteArray() << false << text(Text::PromptSoundWithoutFile)
                                << -1 << false;
        QTest::newRow("122 yes") << all << QStringList{"p", " ", ""} << QByteArray() << true
                                 << text(Text::HourlyChimeWithoutSound) << 1 << false;
        QTest::newRow("123 yes") << all << QStringList{"p", "h", " "} << QByteArray() << true
                                 << text(Text::HalfHourChimeWithoutSound) << 2 << false;
        // With box 4 also on, no sound-file question comes despite the empty paths, and the music
        // question is asked instead.
        QTest::newRow("the speaker asks for no file") << QList<int>{0, 1, 2, 3, 4, 5} << none << QByteArray()
                                                      << true << text(Text::MusicWithoutSounds) << -1 << true;
        QTest::newRow("128 no") << QList<int>{5} << none << QByteArray() << false
                                << text(Text::MusicWithoutSounds) << -1 << false;
        QTest::newRow("129 yes") << QList<int>{5} << none << QByteArray("0/m/a.mp3\r\n") << true
                                 << text(Text::MusicWithoutSelection) << -1 << true;
    }
    void eachCheckAsksAndItsYesActs()
    {
        QFETCH(QList<int>, boxes);
        QFETCH(QStringList, paths);
        QFETCH(QByteArray, musicList);
        QFETCH(bool, yes);
        QFETCH(QString, question);
        QFETCH(int, addedRow);
        QFETCH(bool, listOpened);
        Bench b;
        if (!musicList.isEmpty())
            writeMusicList(b, musicList);
        // One queued answer per question asked.
        b.f.ui.answers = {yes};
        b.f.picker.choices = {QStringList{QStringLiteral("/s/chosen.wav")}};
        Model& m = b.load();
        for (int k : boxes)
            m.clickBox(k, true);
        for (int row = 0; row < 3; ++row)
            m.setSoundPath(row, paths[row]);
        // apply fails in every row, even after a Yes, so nothing is stored and the host is never
        // called.
        QVERIFY(!m.apply());
        QCOMPARE(b.f.ui.shown, QStringList{question});
        for (int row = 0; row < 3; ++row)
            QCOMPARE(m.soundPath(row), row == addedRow ? QStringLiteral("/s/chosen.wav") : paths[row]);
        QCOMPARE(b.f.ui.opened,
                 listOpened ? QList<Ui::Window>{Ui::Window::BackgroundMusic} : QList<Ui::Window>{});
        QCOMPARE(b.stored("复选框"), QStringLiteral("<none>"));
        QVERIFY(b.host.calls.isEmpty());
    }

    // The four boxes are flipped from whatever they loaded as; the prompt path is trimmed on
    // storing, a path to a missing file is stored as it is, and the old log-on password key is
    // removed while the user name is written.
    void applyStoresSavesAndApplies()
    {
        Bench b;
        b.f.options.AutoLogonUser = QStringLiteral("tester");
        b.settings.WriteSetting(QStringLiteral("设置"), QStringLiteral("自动登录密码"),
                                QStringLiteral("old"));
        Model& m = b.load();
        for (int k : {OptPromptBeforeTasks, OptPromptSound, OptHourlyChime, OptTrayIcon})
            m.clickBox(k, !m.box(k));
        m.setSoundPath(Model::RowPromptSound, QStringLiteral("  /s/tip.wav "));
        m.setSoundPath(Model::RowHourlyChime, QStringLiteral("/gone/chime.wav"));
        m.choose(ChoicePromptWait, 2);
        m.choose(ChoiceAutoHideEdge, 3);
        m.choose(ChoiceRepeatCount, 99);
        m.setOpacity(0, 200);
        QVERIFY(m.apply());
        // The three boxes turned on give the leading 111; the tray box, on by default, flips off,
        // leaving only digit 10 of the defaults.
        QCOMPARE(b.stored("复选框"), QStringLiteral("11100000001000000000000"));
        QCOMPARE(b.stored("文本框0"), QStringLiteral("/s/tip.wav"));
        QCOMPARE(b.stored("文本框1"), QStringLiteral("/gone/chime.wav")); // kept though missing
        // Three digits per choice, for the four choices 2, 3, 0 and 99; the opacity pair is stored
        // the same way as 200 and 255.
        QCOMPARE(b.stored("组合框"), QStringLiteral("002003000099"));
        QCOMPARE(b.stored("水平滚动条"), QStringLiteral("200255"));
        QCOMPARE(b.stored("热键"), Setting::Hotkeys.defaultValue());
        QCOMPARE(b.stored("自动登录用户名"), QStringLiteral("tester"));
        QCOMPARE(b.stored("自动登录密码"), QStringLiteral("<none>"));
        QCOMPARE(b.f.options.SoundPaths[0], QStringLiteral("/s/tip.wav"));
        QCOMPARE(b.f.options.OptionChoices, (std::array<int, 4>{2, 3, 0, 99}));
        QCOMPARE(b.host.calls, QStringList{"apply"});
        QVERIFY(b.f.ui.shown.isEmpty());
    }

    // One 确定 or 恢复到初始设置 is one replacement of the settings file, and at every moment a
    // kill could come the file is whole and the login marker is on wherever the file says the
    // password is: a start never opens without asking while the option is on.
    void everyKillPointLeavesOneWholeStateAndTheMarker_data()
    {
        QTest::addColumn<bool>("passwordBefore");
        QTest::addColumn<bool>("restore");
        QTest::newRow("password switched on") << false << false;
        QTest::newRow("password switched off") << true << false;
        QTest::newRow("restore with the password on") << true << true;
    }

    // The state before is saved with the password flag and a repeat count of 7; the hook snapshots
    // the disk before each rename and counts the renames that target the settings file. Every
    // snapshot must match either the whole old state or the whole new one, with the marker on
    // whenever its flags say the password is on.
    void everyKillPointLeavesOneWholeStateAndTheMarker()
    {
        QFETCH(bool, passwordBefore);
        QFETCH(bool, restore);
        Bench b;
        b.host.applyLoginStep = [&b] { applyLoginMarker(b.f.options, b.passwords, b.f.ui); };
        b.f.options.OptionFlags[OptOpenPassword] = passwordBefore ? 1 : 0;
        // 7 before and 9 after make the choices differ, so a half-written file would show up as a
        // third value.
        b.f.options.OptionChoices[ChoiceRepeatCount] = 7;
        b.f.options.save(b.settings);
        QVERIFY(b.passwords.savePassword(QStringLiteral("pw")));
        QVERIFY(b.passwords.setLoginMarker(passwordBefore));
        Model& m = b.load();
        const OnDisk before = onDisk(b);
        QList<OnDisk> killedAt;
        int replacements = 0;
        beforeRename = [&](const QString& target) {
            killedAt << onDisk(b);
            // Renames of other files, such as the password store, are snapshotted too, but only
            // settings-file renames are counted.
            replacements += target == b.settings.path() ? 1 : 0;
        };
        b.f.ui.answers = {true};
        if (restore) {
            m.press(Model::BtnRestore);
        } else {
            m.clickBox(OptOpenPassword, !passwordBefore);
            m.choose(ChoiceRepeatCount, 9);
            QVERIFY(m.apply());
        }
        beforeRename = nullptr;
        const OnDisk after = onDisk(b);
        for (const OnDisk& state : std::as_const(killedAt)) {
            QVERIFY2(state.flags == before.flags || state.flags == after.flags, qPrintable(state.flags));
            QVERIFY2(state.choices == before.choices || state.choices == after.choices,
                     qPrintable(state.choices));
            // The flags text holds one character per option, so the option's number indexes its
            // own digit.
            QVERIFY(state.marker || state.flags[OptOpenPassword] == u'0');
        }
        QCOMPARE(replacements, 1);
        QCOMPARE(after.marker, after.flags[OptOpenPassword] == u'1');
        // Only switching the password on leaves the marker on; restoring switches the password
        // off.
        QCOMPARE(after.marker, !passwordBefore && !restore);
    }

    // The answers are No and then Yes: the first test press with an empty half-hour path asks and
    // does nothing, the second opens the picker once and fills the row; the third press plays
    // through the chime player's own watcher.
    void soundRowsPlayStopAndAdd()
    {
        Bench b;
        b.f.ui.answers = {false, true};
        b.f.picker.choices = {QStringList{QStringLiteral("/s/half.wav")}};
        Model& m = b.load();
        m.clickBox(OptHalfHourChime, true);
        m.press(Model::BtnTestHalfHourChime); // nothing to play: 133, No
        m.press(Model::BtnTestHalfHourChime); // again, Yes: 添加
        QCOMPARE(b.f.ui.shown, (QStringList{text(Text::NoSoundsToPlay), text(Text::NoSoundsToPlay)}));
        QCOMPARE(m.soundPath(Model::RowHalfHourChime), QStringLiteral("/s/half.wav"));
        QCOMPARE(b.f.picker.asked, QStringList{QStringLiteral("OpenOne %1").arg(Text::SoundFileFilter)});
        m.press(Model::BtnTestHalfHourChime);
        QVERIFY(b.sounds.chimes.isWatchingHalfHour()); // the chime's own watcher
        // The leading space is trimmed before playing, as the recorded "play TaskTip /s/tip.wav"
        // shows.
        m.setSoundPath(Model::RowPromptSound, QStringLiteral(" /s/tip.wav"));
        m.press(Model::BtnTestPromptSound);
        // The model watches its own test play until the sound finishes and the next tick sees it,
        // which closes TaskTip.
        QVERIFY(m.isWatchingTestPlay());
        b.sound.finish(QStringLiteral("TaskTip"));
        m.tickIsTaskTip();
        QVERIFY(!m.isWatchingTestPlay());
        m.press(Model::BtnStopHalfHourChime);
        QCOMPARE(b.sound.calls, (QStringList{"play BaoShi1 /s/half.wav", "play TaskTip /s/tip.wav",
                                             "close TaskTip", "close BaoShi1"}));
        // A file that is not there is told by the player, and the path stays as typed.
        const SoundError missing{SoundError::Kind::NotFound, {}};
        // The fake player is made to refuse this path, so the message shown is the player's own
        // failure text.
        b.sound.refuse(QStringLiteral("/gone/x.wav"), missing);
        m.setSoundPath(Model::RowHalfHourChime, QStringLiteral("/gone/x.wav"));
        m.press(Model::BtnTestHalfHourChime);
        QCOMPARE(b.f.ui.shown.last(), SoundPlayer::failureText(QStringLiteral("/gone/x.wav"), missing));
        QCOMPARE(m.soundPath(Model::RowHalfHourChime), QStringLiteral("/gone/x.wav"));
        b.model.reset(); // the unload closes the prompt sound's test play
        QCOMPARE(b.sound.calls.last(), QStringLiteral("close TaskTip"));
    }

    // The answers are No and then Yes: an empty list asks one question, a list whose only entry is
    // unchecked asks another, and its Yes opens the music list window.
    void musicButtonsWaitForThePlaylist()
    {
        Bench b;
        b.f.ui.answers = {false, true};
        Model& m = b.load();
        m.clickBox(OptBackgroundMusic, true);
        m.press(Model::BtnPlayMusic); // empty list: 133, No
        writeMusicList(b, "0/m/a.mp3\r\n");
        m.press(Model::BtnPlayMusic); // nothing checked: 134, Yes opens the list
        QCOMPARE(b.f.ui.shown, (QStringList{text(Text::NoSoundsToPlay), text(Text::NoSoundSelected)}));
        QCOMPARE(b.f.ui.opened, QList<Ui::Window>{Ui::Window::BackgroundMusic});
        writeMusicList(b, "1/m/a.mp3\r\n");
        m.press(Model::BtnPlayMusic);
        // Once the list plays, the model holds the music controls: the music box goes off and stop
        // stays usable until the list ends.
        QVERIFY(b.sounds.music.isRunning());
        QVERIFY(m.isMusicHeld());
        QVERIFY(!m.isBoxEnabled(OptBackgroundMusic));
        QVERIFY(m.isButtonEnabled(Model::BtnStopMusic));
        // The list ends without loop: the buttons come back.
        b.sound.finish(QStringLiteral("BackWave"));
        // The playlist advances on step and the model notices on its tick; with no loop the list
        // ends and the hold is released.
        b.sounds.music.step();
        m.tickIsBackWave();
        QVERIFY(!m.isMusicHeld());
        QVERIFY(m.isButtonEnabled(Model::BtnPlayMusic));
        // A playlist running when the window opens holds the buttons from the start.
        b.sounds.music.StartBackgroundMusic();
        QVERIFY(b.load().isMusicHeld());
        b.model->press(Model::BtnStopMusic);
        QVERIFY(!b.sounds.music.isRunning());
        QVERIFY(b.sounds.music.BackgroundMusicList.isEmpty());
    }

    // The first restore is answered No and must change nothing; the second runs the host steps in
    // the order main, apply, floating. The listed sections and files go, including the folder,
    // while 关于, 注意, unrelated files and the log-on user name stay and the marker is cleared.
    void restoreDefaultsResetsEverythingTheCommandNames()
    {
        Bench b;
        const QString ini = b.settings.path();
        const QStringList sections{"定时多次(常规)",   "内存监测历史纪录", "内存监测", "CPU 监测",
                                   "网络监测历史纪录", "网络监测",         "程序监测", "锁定图片",
                                   "定时多次(高级)",   "文字提示",         "时间同步"};
        for (const QString& section : sections)
            b.settings.WriteSetting(section, QStringLiteral("k"), QStringLiteral("1"));
        b.settings.WriteSetting(QStringLiteral("关于"), QStringLiteral("复选框"), QStringLiteral("1"));
        b.settings.WriteSetting(QStringLiteral("注意"), QStringLiteral("注意"), QStringLiteral("n"));
        const QStringList files{"背景音乐.txt", "打开文件.txt",       "锁定图片.txt",
                                "关闭程序.txt", "定时多次(高级).txt", "定时多次(高级)/temp/ABC-00001.txt"};
        for (const QString& file : files)
            b.f.write(file, "1x\r\n");
        b.f.write(QStringLiteral("keep.txt"), "x");
        QVERIFY(b.passwords.setLoginMarker(true));
        b.f.options.AutoLogonUser = QStringLiteral("tester");
        b.f.options.Hotkeys[1] = QStringLiteral("110075");
        b.f.options.OptionFlags[OptPromptBeforeTasks] = 1;
        b.f.options.Opacity = {100, 100};

        b.f.ui.answers = {false};
        Model& m = b.load();
        m.press(Model::BtnRestore);
        QVERIFY(b.host.calls.isEmpty()); // No: nothing happened
        QVERIFY(b.passwords.hasLoginMarker());

        m.press(Model::BtnRestore);
        QCOMPARE(b.f.ui.shown, QStringList(2, text(Text::ConfirmRestoreDefaults)));
        QCOMPARE(b.host.calls, (QStringList{"main", "apply", "floating"}));
        QCOMPARE(b.stored("复选框"), QStringLiteral("00000000011000000000000"));
        // Three digits per choice: the wait goes back to 58, the last position still counted in
        // seconds.
        QCOMPARE(b.stored("组合框"), QStringLiteral("058000000000"));
        // Both opacities go back to 255.
        QCOMPARE(b.stored("水平滚动条"), QStringLiteral("255255"));
        QCOMPARE(b.stored("热键"), Setting::Hotkeys.defaultValue());
        QCOMPARE(b.stored("自动登录用户名"), QStringLiteral("tester"));
        QVERIFY(!m.box(OptPromptBeforeTasks));
        for (const QString& section : sections)
            QCOMPARE(b.settings.ReadSettingText(section, QStringLiteral("k"), QStringLiteral("gone")),
                     QStringLiteral("gone"));
        QCOMPARE(b.settings.ReadSettingText(QStringLiteral("关于"), QStringLiteral("复选框"), {}),
                 QStringLiteral("1"));
        QCOMPARE(b.settings.ReadSettingText(QStringLiteral("注意"), QStringLiteral("注意"), {}),
                 QStringLiteral("n"));
        for (const QString& file : files)
            QVERIFY2(!QFileInfo::exists(b.f.path(file)), qPrintable(file));
        QVERIFY(!QFileInfo::exists(b.f.path(QStringLiteral("定时多次(高级)"))));
        QVERIFY(QFileInfo::exists(b.f.path(QStringLiteral("keep.txt"))));
        QVERIFY(!b.passwords.hasLoginMarker());
    }

    // The page is a child moved inside a fixed frame by the bar VS, one bar position being 120
    // twips: 23 positions put the page at −2760 twips and 2 at −240.
    void thePageScrollsInItsFrame()
    {
        Bench b;
        frmSz w(b.links);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(w.VS->minimum(), 0);
        QVERIFY(w.VS->maximum() >= frmSz::LeastScrollRange);
        QVERIFY(w.page->height() >= twipsToPixels(&w, frmSz::PageHeightTwips));
        QCOMPARE(w.pageFrame->height(), twipsToPixels(&w, frmSz::FrameHeightTwips));
        w.VS->setValue(23);
        QCOMPARE(w.page->y(), -twipsToPixels(&w, 2760));
        // At its end the bar shows the page's last frame whole.
        w.VS->setValue(w.VS->maximum());
        const QGroupBox* last = w.Fr[frmSz::FrRepeat];
        QVERIFY(last->mapTo(w.pageFrame, QPoint(0, last->height())).y() <= w.pageFrame->height());
        w.VS->setValue(0);
        // One notch towards the user: two positions down; away: back up, never below 0.
        const auto turn = [&w](int delta) {
            // The wheel goes to a frame inside the page rather than to the bar, so turning over
            // any part of the page scrolls it.
            const QPoint at = w.Fr[frmSz::FrTray]->rect().center();
            QWheelEvent wheel(at, w.Fr[frmSz::FrTray]->mapToGlobal(at), QPoint(), QPoint(0, delta),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(w.Fr[frmSz::FrTray], &wheel);
        };
        turn(-120);
        QCOMPARE(w.VS->value(), 2);
        QCOMPARE(w.page->y(), -twipsToPixels(&w, 240));
        // Two half notches add up to one notch, two more positions.
        turn(-60);
        turn(-60);
        QCOMPARE(w.VS->value(), 4);
        // Three notches back would go six positions up from 4; the bar stops at 0.
        turn(360);
        QCOMPARE(w.VS->value(), 0);
        // The control that takes the focus comes into view.
        w.Cbo[ChoiceRepeatCount]->setFocus(Qt::TabFocusReason);
        const QPoint place = w.Cbo[ChoiceRepeatCount]->mapTo(w.pageFrame, QPoint(0, 0));
        QVERIFY(place.y() >= 0);
        QVERIFY(place.y() + w.Cbo[ChoiceRepeatCount]->height() <= w.pageFrame->height());
    }
};

QTEST_MAIN(TestSettingsWindow)
#include "tst_settingswindow.moc"
