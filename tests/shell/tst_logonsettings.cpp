/*
 * Qt Test cases that drive the shell's logon settings against fakes. A FakeAutoLogon records the
 * calls made to the display manager and can refuse them. A ScriptedUi collects the messages that
 * would be shown, and a PasswordStore or SettingsFile in a temporary folder holds what is written.
 * The auto-logon case is table-driven: each row sets the option, the earlier state and the fake's
 * state, then checks the calls, the messages and AutoLogonApplied, and applies a second time to
 * show the result is steady. Other cases check that the login marker follows the open-password
 * option, that a store that cannot be written reports its path, and that no logon password is kept
 * in the settings file.
 */
#include "core/Options.h"
#include "core/PasswordStore.h"
#include "core/SettingsFile.h"
#include "core/StringTable.h"
#include "platform/fake/FakeAutoLogon.h"
#include "shell/LogonSettings.h"
#include "support/ScriptedUi.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace tavrin;
using tavrin::test::ScriptedUi;

class TestLogonSettings : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the option, the earlier state and the fake display manager's state, then what
    // must follow: the calls the fake records, the messages shown and AutoLogonApplied afterwards.
    // In every row AutoLogonApplied afterwards equals the flag, even where the display manager
    // refused or is absent.
    void automaticLogOn_data()
    {
        QTest::addColumn<bool>("flag");       // OptionFlags 20
        QTest::addColumn<int>("applied");     // AutoLogonApplied before
        QTest::addColumn<QString>("account"); // AutoLogonUser
        QTest::addColumn<QString>("onFor");   // whom the display manager logs on before
        QTest::addColumn<bool>("supported");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("appliedAfter");
        // Both message texts come from the string table, so rows compare against exactly what the
        // code under test shows; the other-user text is formatted with tester before any row uses
        // it.
        const QString refused = LoadResText(Text::AutoLogonRefused);
        const QString other = LoadResText(Text::AutoLogonOtherUser).arg(QStringLiteral("tester"));
        const auto row = [](const char* name, bool flag, int applied, const char* account, const char* onFor,
                            bool supported, const QString& refusal, QStringList calls, QStringList messages,
                            int after) {
            QTest::newRow(name) << flag << applied << QString::fromUtf8(account) << QString::fromUtf8(onFor)
                                << supported << refusal << calls << messages << after;
        };
        // An account set and nothing logged on yet leads to one on call for that account.
        row("on: switched on for the account", true, 0, "tester", "", true, {}, {"on tester"}, {}, 1);
        // An empty AutoLogonUser still produces the call for tester.
        row("on without an account: the own user", true, 0, "", "", true, {}, {"on tester"}, {}, 1);
        // When the option was applied before and the fake already logs on the account, no call and
        // no message are made.
        row("on and on already: no question", true, 1, "tester", "tester", true, {}, {}, {}, 1);
        // Asking for root leaves the display manager alone and only shows the other-user text.
        row("on for another user: told, not asked", true, 0, "root", "", true, {}, {}, {other}, 1);
        // The fake's refusal string is what the user sees, and the call was still made.
        row("on, refused", true, 0, "tester", "", true, refused, {"on tester"}, {refused}, 1);
        // Switching off removes automatic logon only when the display manager logs on the same
        // account; when it logs on root, or when nothing was applied before, no call is made.
        row("off after on", false, 1, "tester", "tester", true, {}, {"off tester"}, {}, 0);
        row("off after on, someone else's stays", false, 1, "tester", "root", true, {}, {}, {}, 0);
        row("off and off before: nothing", false, 0, "tester", "tester", true, {}, {}, {}, 0);
        // With the fake unavailable nothing is called or shown, yet AutoLogonApplied still becomes
        // 1.
        row("no display manager: nothing", true, 0, "tester", "", false, {}, {}, {}, 1);
    }

    void automaticLogOn()
    {
        QFETCH(bool, flag);
        QFETCH(int, applied);
        QFETCH(QString, account);
        QFETCH(QString, onFor);
        QFETCH(bool, supported);
        QFETCH(QString, refusal);
        QFETCH(QStringList, calls);
        QFETCH(QStringList, messages);
        QFETCH(int, appliedAfter);
        // Only the three logon fields below differ from Options::defaults().
        Options options = Options::defaults();
        options.OptionFlags[OptAutoLogon] = flag ? 1 : 0;
        options.AutoLogonApplied = std::uint8_t(applied);
        options.AutoLogonUser = account;
        // The fake records each call as a string such as on tester, reports onFor as the account
        // it logs on, and refuses with its refusal text when that text is not empty.
        FakeAutoLogon autoLogon;
        autoLogon.onFor = onFor;
        autoLogon.available = supported;
        autoLogon.refusal = refusal;
        ScriptedUi ui;
        applyAutoLogon(options, autoLogon, ui);
        QCOMPARE(autoLogon.calls, calls);
        QCOMPARE(ui.shown, messages);
        QCOMPARE(int(options.AutoLogonApplied), appliedAfter);
        // A second pass with the same options and fake must add no calls, so the first pass left
        // the fake in a state applyAutoLogon treats as done; rows with a refusal skip this check.
        if (refusal.isEmpty()) {
            applyAutoLogon(options, autoLogon, ui); // applying twice gives the same result
            QCOMPARE(autoLogon.calls, calls);
        }
    }

    void theLoginMarkerFollowsTheOption()
    {
        QTemporaryDir dir;
        PasswordStore store(dir.filePath(PasswordStore::fileName()));
        // load must succeed although the file does not exist yet, since the folder is new.
        QVERIFY(store.load());
        QVERIFY(store.savePassword(QStringLiteral("pw")));
        Options options = Options::defaults();
        ScriptedUi ui;
        // With OptOpenPassword on, applyLoginMarker writes the marker; with it off, the marker is
        // removed without touching the saved password, as matches(pw) shows.
        options.OptionFlags[OptOpenPassword] = 1;
        applyLoginMarker(options, store, ui);
        QVERIFY(store.hasLoginMarker());
        options.OptionFlags[OptOpenPassword] = 0;
        applyLoginMarker(options, store, ui);
        QVERIFY(!store.hasLoginMarker());
        QVERIFY(store.matches(QStringLiteral("pw")));

        options.OptionFlags[OptOpenPassword] = 1;
        applyLoginMarker(options, store, ui);
        // restorePasswordDefaults clears the marker on disk but resets the password only in
        // memory: this store now matches an empty password, while a new store on the same path
        // still loads pw and no marker.
        restorePasswordDefaults(store, ui);
        QVERIFY(!store.hasLoginMarker());
        QVERIFY(store.matches(QString())); // for the rest of this run
        PasswordStore nextRun(store.path());
        QVERIFY(nextRun.load());
        QVERIFY(nextRun.matches(QStringLiteral("pw")) && !nextRun.hasLoginMarker());
        // None of these steps reports anything to the user.
        QVERIFY(ui.shown.isEmpty());
    }

    void aRefusedStoreIsToldWhenTheMarkerIsApplied()
    {
        QTemporaryDir dir;
        PasswordStore store(dir.filePath(PasswordStore::fileName()));
        // A folder created at the store's file path makes writing the store fail, so applying the
        // marker must report it.
        QVERIFY(QDir().mkdir(store.path()));
        Options options = Options::defaults();
        options.OptionFlags[OptOpenPassword] = 1;
        ScriptedUi ui;
        applyLoginMarker(options, store, ui);
        QCOMPARE(ui.shown.size(), 1);
        // The single message includes the store's path.
        QVERIFY(ui.shown[0].contains(store.path()));
    }

    void noLogOnPasswordIsKeptInTheSettingsFile()
    {
        QTemporaryDir dir;
        SettingsFile file(dir.filePath(QStringLiteral("tavrin.ini")));
        // An old clear-text password sits beside an unrelated setting that must survive the save.
        file.write(Setting::AutoLogonPassword, QStringLiteral("clear text from an old version"));
        file.write(Setting::Notice, QStringLiteral("kept"));
        ScriptedUi ui;
        Options options;
        // Loading ignores the stored password, so AutoLogonPassword stays empty.
        options.load(file, ui);
        QVERIFY(options.AutoLogonPassword.isEmpty());
        options.AutoLogonUser = QStringLiteral("tester");
        // Saving the account writes the user and drops the password key: reading that key with the
        // default missing returns the default, while Notice is untouched.
        saveAutoLogonAccount(file, options);
        QCOMPARE(file.read(Setting::AutoLogonUser), QStringLiteral("tester"));
        QCOMPARE(file.read(Setting::AutoLogonPassword, QStringLiteral("missing")), QStringLiteral("missing"));
        QCOMPARE(file.read(Setting::Notice), QStringLiteral("kept"));
    }
};

// Only a core application is created, since nothing here needs widgets.
QTEST_GUILESS_MAIN(TestLogonSettings)
#include "tst_logonsettings.moc"
