/*
 * Exercises Options::load and Options::save against a SettingsFile in a temporary folder, with a
 * test::ScriptedUi collecting every message load shows. Each case writes raw strings under the
 * "设置" section, loads them into a fresh Options and compares the packed fields with
 * Options::defaults() or with known values. A field of the wrong length is replaced whole by its
 * default without a message. A field of the right length with bad parts reports each bad part and
 * keeps the good ones.
 */
#include "core/Options.h"
#include "core/SettingsFile.h"
#include "support/ScriptedUi.h"

#include <QTemporaryDir>
#include <QTest>

using namespace tavrin;

class TestOptions : public QObject {
    Q_OBJECT
private:
    // One folder serves the whole class; each case uses its own file name in it. The rows of
    // wrongLengthFallsBackWhole share w.ini, so bad values from earlier rows stay in it, each of
    // them wrong too.
    QTemporaryDir m_dir;

private slots:
    void missingFileGivesDefaults()
    {
        SettingsFile file(m_dir.filePath("none.ini"));
        test::ScriptedUi ui;
        Options o;
        // Loading a file that does not exist shows no message and leaves the defaults checked
        // below.
        o.load(file, ui);
        QVERIFY(ui.shown.isEmpty());
        QVERIFY(o.flag(OptTrayIcon));
        QVERIFY(o.flag(OptAnimatedTray));
        QVERIFY(!o.flag(OptPromptBeforeTasks));
        QCOMPARE(o.OptionChoices, (std::array<int, 4>{58, 0, 0, 0}));
        QCOMPARE(o.Opacity, (std::array<int, 2>{255, 255}));
        // Only entries 0 and 12 of the default hotkey strings are checked here.
        QCOMPARE(o.Hotkeys[0], QStringLiteral("000065"));
        QCOMPARE(o.Hotkeys[12], QStringLiteral("000077"));
    }

    void wrongLengthFallsBackWhole_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // One character short of the 23 that storedValuesApply stores, so the whole flag field is
        // refused.
        QTest::newRow("flags 22") << "复选框"
                                  << "1111111111111111111111";
        // Choices are four numbers of three digits each, twelve characters in all; thirteen is
        // refused.
        QTest::newRow("choices 13") << "组合框"
                                    << "0010010010019";
        QTest::newRow("hotkeys 77") << "热键" << QString(77, u'1');
        QTest::newRow("opacity 5") << "水平滚动条"
                                   << "10010";
    }

    void wrongLengthFallsBackWhole()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        SettingsFile file(m_dir.filePath("w.ini"));
        // Only this one key is written, yet every field must equal its default below, and no
        // message may be shown.
        file.WriteSetting("设置", key, value);
        test::ScriptedUi ui;
        Options o;
        o.load(file, ui);
        const Options d = Options::defaults();
        QCOMPARE(o.OptionFlags, d.OptionFlags);
        QCOMPARE(o.OptionChoices, d.OptionChoices);
        QCOMPARE(o.Hotkeys, d.Hotkeys);
        QCOMPARE(o.Opacity, d.Opacity);
        QVERIFY(ui.shown.isEmpty());
    }

    void storedValuesApply()
    {
        SettingsFile file(m_dir.filePath("s.ini"));
        // These 23 characters are of the right length and apply; the flags checked below are among
        // the ones set.
        file.WriteSetting("设置", "复选框", "10000001011000000000001");
        // Split into three-digit parts, 010 003 012 002, this gives {10, 3, 12, 2}, as checked
        // below.
        file.WriteSetting("设置", "组合框", "010003012002");
        // The key ending in 1 fills SoundPaths[1].
        file.WriteSetting("设置", "文本框1", "/tmp/a.wav");
        file.WriteSetting("设置", "自动登录用户名", "user");
        test::ScriptedUi ui;
        Options o;
        o.load(file, ui);
        QVERIFY(o.flag(OptPromptBeforeTasks) && o.flag(OptExitAfterTasks) && o.flag(OptOpenPassword));
        QCOMPARE(o.OptionChoices, (std::array<int, 4>{10, 3, 12, 2}));
        QCOMPARE(o.SoundPaths[1], QStringLiteral("/tmp/a.wav"));
        QCOMPARE(o.AutoLogonUser, QStringLiteral("user"));
        // Loading a stored auto-logon user name leaves AutoLogonApplied at zero.
        QCOMPARE(o.AutoLogonApplied, std::uint8_t(0));
    }

    void savedStoresReadBackAsTheyWere()
    {
        SettingsFile file(m_dir.filePath("r.ini"));
        Options o = Options::defaults();
        o.OptionFlags[OptHourlyChime] = 1;
        o.OptionFlags[OptTrayIcon] = 0;
        o.SoundPaths = {"/s/tip.wav", "", "/s/半点.mp3"};
        o.OptionChoices = {157, 3, 12, 99};
        o.Opacity = {0, 254};
        o.Hotkeys[12] = QStringLiteral("x0077Z"); // kept as it stands, however odd
        o.save(file);
        // Each choice is written zero-padded to three digits, so 157, 3, 12 and 99 become
        // "157003012099". The 99 in the last field also reads back unchanged below.
        QCOMPARE(file.ReadSettingText("设置", "组合框", {}), QStringLiteral("157003012099"));
        test::ScriptedUi ui;
        Options back;
        back.load(file, ui);
        QVERIFY(ui.shown.isEmpty());
        QCOMPARE(back.OptionFlags, o.OptionFlags);
        QCOMPARE(back.SoundPaths, o.SoundPaths);
        QCOMPARE(back.OptionChoices, o.OptionChoices);
        QCOMPARE(back.Opacity, o.Opacity);
        QCOMPARE(back.Hotkeys, o.Hotkeys);
    }

    void badFieldIsReportedOthersApply()
    {
        SettingsFile file(m_dir.filePath("b.ini"));
        file.WriteSetting("设置", "组合框",
                          "010099x00004"); // wait 10, edge 99 out of range, selector "x00" not a number
        test::ScriptedUi ui;
        Options o;
        o.load(file, ui);
        // One message for each of the two bad parts.
        QCOMPARE(ui.shown.size(), 2);
        // The default for this field is 58, so 10 shows that the good part was applied.
        QCOMPARE(o.OptionChoices[0], 10);
        // The bad parts fall back to 0 while the good parts on either side of them apply.
        QCOMPARE(o.OptionChoices[1], 0);
        QCOMPARE(o.OptionChoices[2], 0);
        QCOMPARE(o.OptionChoices[3], 4);
    }
};

QTEST_GUILESS_MAIN(TestOptions)
#include "tst_options.moc"
