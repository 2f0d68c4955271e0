/*
 * Tests the two password windows and the start-up login that the password store can require. frmMm
 * is checked in its account variant (2) and its open-program-password variant (3), and FrmDl is
 * the login window. Bench gives each window test a store in a fresh temporary folder, default
 * options, a fake auto-logon and a ScriptedUi that records each message in `shown` instead of
 * opening a box. StartingProgram wires an Application to a fake platform and records the end
 * status instead of ending the process. Modal windows are driven through whenModal, which must be
 * armed before the call that opens them.
 */
#include "core/Options.h"
#include "core/PasswordStore.h"
#include "core/SettingsFile.h"
#include "core/StringTable.h"
#include "platform/fake/FakePlatform.h"
#include "shell/Application.h"
#include "shell/FrmDl.h"
#include "shell/frmMm.h"
#include "support/ScriptedUi.h"
#include "timing/frmZhu.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <functional>

using namespace tavrin;
using tavrin::test::ScriptedUi;

namespace {

// Returns a whole resource text. Tests compare these texts with what ScriptedUi recorded in
// `shown`.
QString text(int id)
{
    return LoadResText(id);
}

// Returns one of several texts kept in a single resource and separated by '|'. QStringList::value
// returns an empty string for an index past the end, so a missing part compares as empty instead
// of failing on the index.
QString part(int id, int index)
{
    return LoadResText(id).split(u'|').value(index);
}

// Members are built in declaration order, so `dir` exists before `store` takes a path inside it.
// Do not reorder them.
struct Bench {
    QTemporaryDir dir;
    PasswordStore store{dir.filePath(PasswordStore::fileName())};
    Options options = Options::defaults();
    FakeAutoLogon autoLogon;
    ScriptedUi ui;

    // Loads the store before saving anything. With an empty `password` nothing is saved, so no
    // store file is written. theAccountIsTakenButNoPasswordKept depends on that when it checks
    // that the file does not exist.
    explicit Bench(const QString& password = {})
    {
        store.load();
        if (!password.isEmpty())
            store.savePassword(password);
    }
};

/// Runs \a act on the modal window once it is open (the window's own loop runs meanwhile).
void whenModal(std::function<void(QWidget*)> act)
{
    // The zero-delay timer queues the action. The caller can then enter the modal window's exec(),
    // and the action runs inside that loop. QTRY_VERIFY_WITH_TIMEOUT processes events for up to 10
    // s until a modal widget is active. If none appears, the verify fails and returns from the
    // lambda before `act` runs.
    QTimer::singleShot(0, [act = std::move(act)] {
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeModalWidget(), 10000);
        act(QApplication::activeModalWidget());
    });
}

/// A program in \a folder on the fake platform, whose end at once is recorded, not carried out.
struct StartingProgram {
    // `program` is declared after `platform` and `ui`, so both are already built when it takes
    // them here.
    explicit StartingProgram(const QString& folder)
        : program(platform, ui, folder, QStringLiteral("tavrin.ini"))
    {
        // The end is replaced so the test can look at the status afterwards. -1 in `ended` means
        // the program never asked to end.
        program.endAtOnce = [this](int status) { ended = status; };
    }
    FakePlatform fake;
    Platform platform = fake.platform();
    ScriptedUi ui;
    Application program;
    int ended = -1;
};

} // namespace

class TestPasswordWindows : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the variant, the stored password, the label expected beside each box from top
    // to bottom, whether the empty-old-password notice shows, and whether the first box shows
    // plain text.
    void eachVariantShowsItsFields_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<bool>("notice");
        QTest::addColumn<bool>("plainFirstBox");
        // Variant 2 takes parts 4, 5 and 2 of the label resource. Variant 3 takes parts 0, 1 and
        // 2, so only the last label is shared.
        QTest::newRow("2: the account")
            << 2 << QString()
            << QStringList{part(Text::PasswordLabels, 4), part(Text::PasswordLabels, 5),
                           part(Text::PasswordLabels, 2)}
            << false << true;
        // Only variant 3 without a stored password shows the notice. The next row has a stored
        // password and hides it.
        QTest::newRow("3 without a password")
            << 3 << QString()
            << QStringList{part(Text::PasswordLabels, 0), part(Text::PasswordLabels, 1),
                           part(Text::PasswordLabels, 2)}
            << true << false;
        QTest::newRow("3 with a password")
            << 3 << QStringLiteral("pw")
            << QStringList{part(Text::PasswordLabels, 0), part(Text::PasswordLabels, 1),
                           part(Text::PasswordLabels, 2)}
            << false << false;
    }

    void eachVariantShowsItsFields()
    {
        QFETCH(int, variant);
        QFETCH(QString, stored);
        QFETCH(QStringList, labels);
        QFETCH(bool, notice);
        QFETCH(bool, plainFirstBox);
        Bench b(stored);
        frmMm w(variant, b.store, b.options, b.autoLogon, b.ui);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("设置密码"));
        // Each box has its label on its row, one row below the other; the other labels are hidden.
        QStringList shown;
        // For each box, a label counts only when it is visible and its buddy is that box. Its
        // vertical centre must lie within 4 px of the box's centre, and each box must sit below
        // the one before it.
        for (int k = 0; k < frmMm::BoxCount; ++k) {
            for (QLabel* label : w.la) {
                if (label->isVisible() && label->buddy() == w.te[k]) {
                    shown << label->text();
                    QVERIFY(qAbs(label->geometry().center().y() - w.te[k]->geometry().center().y()) < 4);
                }
            }
            if (k > 0)
                QVERIFY(w.te[k]->y() > w.te[k - 1]->y());
        }
        QCOMPARE(shown, labels);
        int visibleLabels = 0;
        for (QLabel* label : w.la)
            visibleLabels += label->isVisible() ? 1 : 0;
        // There are three labels, one per box, plus the notice when it shows. Any other visible
        // label fails this count.
        QCOMPARE(visibleLabels, 3 + (notice ? 1 : 0));
        QCOMPARE(w.la[frmMm::LaOldEmpty]->isVisible(), notice);
        QCOMPARE(w.la[frmMm::LaOldEmpty]->text(), QStringLiteral("原来的密码为空，不需要输入。"));
        // Only the account variant shows its first box in plain text, because that box holds the
        // auto-logon user name and not a password.
        QCOMPARE(w.te[frmMm::TeUser]->echoMode(), plainFirstBox ? QLineEdit::Normal : QLineEdit::Password);
        QCOMPARE(w.te[frmMm::TeNew]->echoMode(), QLineEdit::Password);
        QCOMPARE(w.te[frmMm::TeConfirm]->echoMode(), QLineEdit::Password);
        QCOMPARE(w.te[frmMm::TeUser]->text(), plainFirstBox ? b.autoLogon.user : QString());
        QCOMPARE(w.co[frmMm::CoOk]->text(), QStringLiteral("确定(&A)"));
        QCOMPARE(w.co[frmMm::CoApply]->text(), QStringLiteral("应用(&C)"));
        QCOMPARE(w.co[frmMm::CoCancel]->text(), QStringLiteral("取消(&B)"));
        QCOMPARE(w.co[frmMm::CoOk]->toolTip(), QStringLiteral("保存此次更改并关闭窗口"));
        QCOMPARE(w.co[frmMm::CoApply]->toolTip(), QStringLiteral("保存此次更改"));
        QCOMPARE(w.co[frmMm::CoCancel]->toolTip(), QStringLiteral("放弃此次更改并关闭窗口"));
        // The OK button is the default, which is what lets Return on a box accept the window in
        // keysAndWhatLeavesTheBoxes.
        QVERIFY(w.co[frmMm::CoOk]->isDefault());
        QVERIFY(!w.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!w.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    }

    // Compares the two variants shown side by side. The account variant's panel sits higher and
    // its window is lower.
    void theAccountVariantIsLowerWithItsPanelHigher()
    {
        Bench b;
        frmMm account(frmMm::AutoLogonAccount, b.store, b.options, b.autoLogon, b.ui);
        frmMm password(frmMm::OpenProgramPassword, b.store, b.options, b.autoLogon, b.ui);
        account.show();
        password.show();
        QVERIFY(QTest::qWaitForWindowExposed(&account) && QTest::qWaitForWindowExposed(&password));
        QVERIFY(account.panel->y() < password.panel->y());
        QVERIFY(account.height() < password.height());
        // Variant 3 keeps its panel where it is whether the notice shows or not.
        b.store.savePassword(QStringLiteral("pw"));
        frmMm withPassword(frmMm::OpenProgramPassword, b.store, b.options, b.autoLogon, b.ui);
        withPassword.show();
        QVERIFY(QTest::qWaitForWindowExposed(&withPassword));
        QCOMPARE(withPassword.panel->y(), password.panel->y());
    }

    // `message` is the resource id of the single text expected in `shown`. `inEffect` is the
    // password the store must match afterwards, in memory and on disk. `result` is
    // QDialog::Accepted when the window closed and 0 when it stayed open.
    void changingTheOpenProgramPassword_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("entries"); // te(0), te(1), te(2)
        QTest::addColumn<bool>("ok");             // 确定, else 应用
        QTest::addColumn<int>("message");
        QTest::addColumn<QString>("inEffect"); // what the store matches afterwards
        QTest::addColumn<int>("result");
        const int closed = QDialog::Accepted;
        const auto row = [](const char* name, const char* stored, QStringList entries, bool ok, int message,
                            const char* inEffect, int result) {
            QTest::newRow(name) << QString::fromUtf8(stored) << entries << ok << message
                                << QString::fromUtf8(inEffect) << result;
        };
        // With nothing stored, only an empty old password is accepted. The next row shows that any
        // other old entry is refused.
        row("no password: an empty old one", "", {"", "new", "new"}, true, Text::PasswordChanged, "new",
            closed);
        row("no password: anything else is wrong", "", {"x", "new", "new"}, true, Text::OldPasswordWrong, "",
            0);
        // "Old" against the stored "old" is refused, so the comparison is case-sensitive.
        row("wrong old password", "old", {"Old", "n", "n"}, true, Text::OldPasswordWrong, "old", 0);
        row("an empty old password is wrong too", "old", {"", "n", "n"}, true, Text::OldPasswordWrong, "old",
            0);
        row("the new ones differ", "old", {"old", "a", "b"}, true, Text::PasswordsDiffer, "old", 0);
        // 应用 saves the new password but leaves the window open, so the result stays 0 while the
        // store already matches "n".
        row("应用 stays open", "old", {"old", "n", "n"}, false, Text::PasswordChanged, "n", 0);
        // An empty new password and an empty confirmation remove the stored password, after which
        // only an empty entry matches.
        row("an empty new one removes it", "old", {"old", "", ""}, true, Text::PasswordChanged, "", closed);
    }

    void changingTheOpenProgramPassword()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, entries);
        QFETCH(bool, ok);
        QFETCH(int, message);
        QFETCH(QString, inEffect);
        QFETCH(int, result);
        Bench b(stored);
        frmMm w(frmMm::OpenProgramPassword, b.store, b.options, b.autoLogon, b.ui);
        w.show();
        for (int k = 0; k < frmMm::BoxCount; ++k)
            w.te[k]->setText(entries[k]);
        // `ok` picks 确定, which closes the window on success, or 应用, which saves and stays open.
        w.co[ok ? frmMm::CoOk : frmMm::CoApply]->click();
        QCOMPARE(b.ui.shown, QStringList{text(message)});
        QCOMPARE(w.result(), result);
        QCOMPARE(w.isVisible(), result == 0);
        // When a check stops the save, the window stays open and keeps what was typed, so the user
        // can correct a single box.
        if (result == 0) // a stopped check keeps the window and its texts
            QCOMPARE(w.te[frmMm::TeNew]->text(), entries[frmMm::TeNew]);
        QVERIFY(b.store.matches(inEffect));
        // A second store reads the same file, which proves the change was written to disk and not
        // only held in memory.
        PasswordStore reread(b.store.path());
        QVERIFY(reread.load());
        QVERIFY(reread.matches(inEffect));
    }

    // Each account row gives the user, password and confirmation typed. An empty `message` means
    // the entries are taken and the window closes.
    void theAccountIsTakenButNoPasswordKept_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("user"); // AutoLogonUser afterwards
        QTest::newRow("taken") << QStringList{"tester", "pw", "pw"} << QString() << QStringLiteral("tester");
        QTest::newRow("passwords differ")
            << QStringList{"tester", "pw", "pW"} << text(Text::PasswordsDiffer) << QString();
        // "root" is refused, and the expected message is the resource text with "tester" as its
        // argument.
        QTest::newRow("another user")
            << QStringList{"root", "", ""} << text(Text::AutoLogonOtherUser).arg(QStringLiteral("tester"))
            << QString();
    }

    void theAccountIsTakenButNoPasswordKept()
    {
        QFETCH(QStringList, entries);
        QFETCH(QString, message);
        QFETCH(QString, user);
        Bench b;
        // A leftover value is preset here. After a successful OK it must be empty, because the
        // password typed is not kept.
        b.options.AutoLogonPassword = QStringLiteral("from an old file");
        frmMm w(frmMm::AutoLogonAccount, b.store, b.options, b.autoLogon, b.ui);
        w.show();
        for (int k = 0; k < frmMm::BoxCount; ++k)
            w.te[k]->setText(entries[k]);
        w.co[frmMm::CoOk]->click();
        QCOMPARE(w.isVisible(), !message.isEmpty());
        QCOMPARE(b.ui.shown, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(b.options.AutoLogonUser, user);
        QCOMPARE(w.result(), message.isEmpty() ? int(QDialog::Accepted) : 0);
        if (message.isEmpty())
            QVERIFY(b.options.AutoLogonPassword.isEmpty());
        // Bench saved no password and the account variant never writes to the store, so the store
        // file must still not exist.
        QVERIFY(!QFile::exists(b.store.path())); // nothing of the account reaches the store
    }

    void keysAndWhatLeavesTheBoxes()
    {
        Bench b(QStringLiteral("old"));
        frmMm w(frmMm::OpenProgramPassword, b.store, b.options, b.autoLogon, b.ui);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Focus starts on the old-password box, and Tab then moves on to the new-password box.
        QCOMPARE(QApplication::focusWidget(), w.te[frmMm::TeOld]); // reading order starts at the old password
        QTest::keyClicks(w.te[frmMm::TeOld], QStringLiteral("old"));
        QTest::keyClick(w.te[frmMm::TeOld], Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w.te[frmMm::TeNew]);
        QTest::keyClicks(w.te[frmMm::TeNew], QStringLiteral("s3cret"));
        QTest::keyClick(w.te[frmMm::TeNew], Qt::Key_Tab);
        QTest::keyClicks(w.te[frmMm::TeConfirm], QStringLiteral("s3cret"));
        // Each box must block the context menu, must not reveal its typed text through the
        // accessibility Value, and must still have an accessible Name.
        for (QLineEdit* box : w.te) {
            QCOMPARE(box->contextMenuPolicy(), Qt::NoContextMenu);
            QAccessibleInterface* a11y = QAccessible::queryAccessibleInterface(box);
            QVERIFY(a11y);
            QVERIFY(!a11y->text(QAccessible::Value).contains(u"s3cret"));
            QVERIFY(!a11y->text(QAccessible::Value).contains(u"old"));
            QVERIFY(!a11y->text(QAccessible::Name).isEmpty());
        }
        // Return in the confirmation box triggers the default button, so the entries are checked
        // exactly as if 确定 were clicked.
        QTest::keyClick(w.te[frmMm::TeConfirm], Qt::Key_Return); // 确定 answers Enter
        QCOMPARE(b.ui.shown, QStringList{text(Text::PasswordChanged)});
        QCOMPARE(w.result(), int(QDialog::Accepted));
        // After acceptance every box is empty, so no typed password remains in the closed window.
        for (QLineEdit* box : w.te)
            QVERIFY(box->text().isEmpty()); // the buffers go with the window

        frmMm again(frmMm::OpenProgramPassword, b.store, b.options, b.autoLogon, b.ui);
        again.show();
        QVERIFY(QTest::qWaitForWindowActive(&again));
        again.te[frmMm::TeOld]->setText(QStringLiteral("anything"));
        QSignalSpy rejected(&again, &QDialog::rejected);
        // Escape rejects at once without a check. No second message appears, and the password
        // saved above stays in effect.
        QTest::keyClick(&again, Qt::Key_Escape); // 取消 answers Esc, without a check
        QCOMPARE(rejected.count(), 1);
        QVERIFY(!again.isVisible());
        QCOMPARE(b.ui.shown.size(), 1);
        QVERIFY(b.store.matches(QStringLiteral("s3cret")));
    }

    void theLoginWindow()
    {
        Bench b(QStringLiteral("pw"));
        FrmDl w(b.store, b.ui);
        QCOMPARE(w.windowTitle(), QStringLiteral("Tavrin 登录"));
        QCOMPARE(w.la->text(), QStringLiteral("请输入登陆密码(&A)："));
        QCOMPARE(w.la->buddy(), w.te);
        QCOMPARE(w.cb[FrmDl::CbLogin]->text(), QStringLiteral("登录(&B)"));
        QCOMPARE(w.cb[FrmDl::CbCancel]->text(), QStringLiteral("取消(&C)"));
        QCOMPARE(w.te->echoMode(), QLineEdit::Password);
        // The login window has no close button and stays on top of other windows.
        QVERIFY(!w.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(QApplication::focusWidget(), w.te);

        // "PW" against the stored "pw" is wrong. The window stays open with its login button
        // enabled, ready for another try.
        QTest::keyClicks(w.te, QStringLiteral("PW"));
        QTest::keyClick(w.te, Qt::Key_Return);
        QCOMPARE(b.ui.shown, QStringList{text(Text::PasswordWrong)});
        QVERIFY(w.isVisible());
        QVERIFY(w.cb[FrmDl::CbLogin]->isEnabled());
        w.te->setText(QStringLiteral("pw"));
        w.cb[FrmDl::CbLogin]->click();
        QCOMPARE(w.result(), int(QDialog::Accepted));
        // After acceptance the box is empty, so the typed password does not remain in the window.
        QVERIFY(w.te->text().isEmpty());
    }

    // After three wrong entries the login button is disabled. Within 20 s it is enabled again, the
    // right entry then succeeds, and the store's wrong-entry count goes back to 0.
    void threeWrongEntriesMakeLoginWait()
    {
        Bench b(QStringLiteral("pw"));
        FrmDl w(b.store, b.ui);
        w.show();
        for (int i = 1; i <= 3; ++i) {
            QVERIFY(w.cb[FrmDl::CbLogin]->isEnabled());
            w.te->setText(QStringLiteral("wrong"));
            w.cb[FrmDl::CbLogin]->click();
        }
        QCOMPARE(b.ui.shown.size(), 3);
        QVERIFY(!w.cb[FrmDl::CbLogin]->isEnabled());
        // Return has no effect while the button is disabled, so the message count stays at 3.
        QTest::keyClick(&w, Qt::Key_Return); // Enter does nothing while it waits
        QCOMPARE(b.ui.shown.size(), 3);
        QTRY_VERIFY_WITH_TIMEOUT(w.cb[FrmDl::CbLogin]->isEnabled(), 20000);
        w.te->setText(QStringLiteral("pw"));
        w.cb[FrmDl::CbLogin]->click();
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(b.store.wrongInARow(), 0);
    }

    void theLoginWindowEndsByEscOrItsFrame()
    {
        // The window is ended once by Escape and once by close(). Each must reject exactly once
        // and show no message.
        for (const bool byFrame : {false, true}) {
            Bench b;
            FrmDl w(b.store, b.ui);
            w.show();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            QSignalSpy rejected(&w, &QDialog::rejected);
            if (byFrame)
                w.close(); // what the window manager's close asks
            else
                QTest::keyClick(&w, Qt::Key_Escape);
            QCOMPARE(rejected.count(), 1);
            QVERIFY(!w.isVisible());
            QVERIFY(b.ui.shown.isEmpty());
        }
    }

    // The `store` column is read as text: the first space-separated word is the password, and a
    // trailing "marker" sets the login marker. For example, " marker" gives an empty password with
    // the marker set. In `typed`, '|' separates entries, and 取消 presses Cancel.
    void startUpAsksWhenTheMarkerIsSet_data()
    {
        QTest::addColumn<QByteArray>("store"); // "" for none, else "password" or "password marker"
        QTest::addColumn<QString>("typed");    // into the login window; "取消" presses 取消
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("no store: no login") << QByteArray() << QString() << true << QStringList();
        QTest::newRow("a password without marker: no login")
            << QByteArray("pw") << QString() << true << QStringList();
        QTest::newRow("marker, the right password")
            << QByteArray("pw marker") << QStringLiteral("pw") << true << QStringList();
        QTest::newRow("marker, no password: an empty entry")
            << QByteArray(" marker") << QString() << true << QStringList();
        QTest::newRow("marker, wrong then 取消") << QByteArray("pw marker") << QStringLiteral("x|取消")
                                                 << false << QStringList{text(Text::PasswordWrong)};
    }

    void startUpAsksWhenTheMarkerIsSet()
    {
        QFETCH(QByteArray, store);
        QFETCH(QString, typed);
        QFETCH(bool, opens);
        QFETCH(QStringList, messages);
        QTemporaryDir dir;
        const QString folder = dir.path() + u'/';
        // The store is written before the Application exists, so start-up reads it as it finds it
        // on disk.
        if (!store.isEmpty()) {
            PasswordStore saved(folder + PasswordStore::fileName());
            saved.load();
            // For " marker", split(' ') yields an empty first part, so an empty password is saved.
            saved.savePassword(QString::fromLatin1(store.split(' ').value(0)));
            saved.setLoginMarker(store.endsWith("marker"));
        }
        StartingProgram start(folder);
        Application& program = start.program;
        const ScriptedUi& ui = start.ui;
        const int& ended = start.ended;
        const bool asked = store.endsWith("marker");
        // The modal action is armed only when a login is expected. Without one, no modal window
        // appears and the wait inside whenModal would fail after 10 s.
        if (asked) {
            whenModal([typed](QWidget* window) {
                auto* login = qobject_cast<FrmDl*>(window);
                QVERIFY(login);
                // Each entry is typed and Login is clicked. 取消 clicks Cancel and stops, so entries
                // after it are never used.
                for (const QString& entry : typed.split(u'|')) {
                    if (entry == u"取消") {
                        login->cb[FrmDl::CbCancel]->click();
                        return;
                    }
                    login->te->setText(entry);
                    login->cb[FrmDl::CbLogin]->click();
                }
            });
        }
        // startup() blocks inside the login window's loop while the queued action types the
        // entries.
        program.startup(QString());
        // An end requested through Cancel records status 0. A start that goes on never calls
        // endAtOnce, which leaves -1.
        QCOMPARE(ended, opens ? -1 : 0); // 取消 is no failure
        QCOMPARE(ui.shown, messages);
        QCOMPARE(program.mainWindow()->isVisible(), opens);
        // 取消 ends before anything is written; a start that went on writes its notice once the
        // window is up.
        if (opens)
            QTRY_VERIFY(QFile::exists(folder + QStringLiteral("tavrin.ini")));
        else
            QVERIFY(!QFile::exists(folder + QStringLiteral("tavrin.ini")));
        // The settings window shows the option on when the login was asked, whatever the file says.
        if (opens)
            QCOMPARE(program.options().flag(OptOpenPassword), asked);
    }

    // Seeds a GB18030-encoded settings file with CRLF line ends. The program is then ended from
    // inside the login window, and the file must come back byte for byte.
    void anEndDuringTheLoginLeavesTheSettingsAsTheyWere()
    {
        // What a log-out sends while the login waits: the window was never restored, so the
        // shut-down must not save it over the user's settings.
        QTemporaryDir dir;
        const QString folder = dir.path() + u'/';
        PasswordStore saved(folder + PasswordStore::fileName());
        saved.load();
        saved.savePassword(QStringLiteral("pw"));
        saved.setLoginMarker(true);
        const QByteArray before = QStringEncoder("GB18030").encode(
            QStringLiteral("[主窗口]\r\n左边距=3000\r\n上边距=2400\r\n计时方式=3\r\n"));
        QFile settings(folder + QStringLiteral("tavrin.ini"));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write(before);
        settings.close();
        StartingProgram start(folder);
        Application& program = start.program;
        const int& ended = start.ended;
        whenModal([&program](QWidget* window) {
            QVERIFY(qobject_cast<FrmDl*>(window));
            // endOnRequest runs inside the login window's own loop, as an end request arriving
            // during the login would.
            program.endOnRequest();
        });
        program.startup(QString());
        QCOMPARE(ended, 0);
        QVERIFY(settings.open(QIODevice::ReadOnly));
        // A byte comparison also catches a change of encoding or line ends, not only a change of
        // values.
        QCOMPARE(settings.readAll(), before);
    }

    // The store file is written by hand with the other-readable bit set. Start-up must end with
    // status 1 and show one message naming the file, with no window shown and no settings file
    // written.
    void aStoreNotOfOurMakingKeepsTheProgramClosed()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + u'/';
        QFile file(folder + PasswordStore::fileName());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("password=\nlogin\n");
        file.close();
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
        StartingProgram start(folder);
        Application& program = start.program;
        const ScriptedUi& ui = start.ui;
        const int& ended = start.ended;
        program.startup(QString());
        QCOMPARE(ended, 1);
        QCOMPARE(ui.shown.size(), 1);
        QVERIFY(ui.shown[0].contains(file.fileName()));
        QVERIFY(!program.mainWindow()->isVisible());
        QVERIFY(!QFile::exists(folder + QStringLiteral("tavrin.ini")));
    }
};

// QTEST_MAIN creates the QApplication that the widgets need, then runs each private slot. The moc
// include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestPasswordWindows)
#include "tst_passwordwindows.moc"
