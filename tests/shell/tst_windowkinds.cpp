// What every window offers the window manager, what a screen reader reads of its labels, and
// which window a box or a reminder belongs to while a modal window is open.
#include "core/PasswordStore.h"
#include "core/StringTable.h"
#include "lists/FrmGbcx.h"
#include "lists/ListWindow.h"
#include "lists/frmProc.h"
#include "platform/fake/FakePlatform.h"
#include "shell/Application.h"
#include "shell/QtUi.h"
#include "shell/WindowFactory.h"
#include "shell/frmSz.h"
#include "sound/SoundPlayer.h"
#include "sound/Sounds.h"
#include "support/Rig.h"
#include "tasks/FrmWzts.h"
#include "tasks/FrmWzts2.h"
#include "timesync/frmDs.h"
#include "timing/ConditionWindow.h"
#include "timing/FrmDsdc2.h"
#include "timing/PromptModel.h"
#include "timing/frmDsdc1.h"
#include "timing/frmTx.h"
#include "timing/frmZhu.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>

using namespace tavrin;

namespace {

// A SettingsHost whose callbacks do nothing, so the settings window can be built without a running
// application.
class NoHost final : public SettingsHost {
    void ApplySettings() override {}
    void restoreMainWindow() override {}
    void restoreFloatingWindow() override {}
};

// Bundles a Rig with every service the windows' constructors need. Members are initialised in
// declaration order, so each one may only use those above it: player from rig, prompt from player,
// settingsLinks from nearly all of them.
struct Windows {
    test::Rig rig;
    SoundPlayer player{rig.fake.sound, rig.ui};
    // The list folder is the rig's folder with a trailing slash.
    ListContext lists{rig.folder.path() + u'/', {}, false, false};
    // A prompt model over the rig's options and the player, used by frmTx.
    PromptModel prompt{rig.options, player, nullptr, 0, TaskSelection{1}};
    Sounds sounds{rig.fake.sound, rig.fake.clock, rig.options, lists, rig.ui};
    PasswordStore passwords{rig.folder.filePath(PasswordStore::fileName())};
    NoHost host;
    SettingsLinks settingsLinks{rig.options, rig.settings,       lists, rig.ui, sounds,
                                passwords,   rig.fake.autoLogon, host};

    /// Every window of the program by its object name, built fresh.
    std::vector<std::pair<QString, std::function<std::unique_ptr<QWidget>()>>> all()
    {
        // Each entry builds a fresh window when called, so a test owns and destroys every window
        // itself. The lambdas capture this, so the Windows object must outlive every call; frmProc
        // needs no services.
        return {
            {"frmZhu", [this] { return std::make_unique<frmZhu>(rig.model); }},
            {"frmTx", [this] { return std::make_unique<frmTx>(prompt, false); }},
            {"FrmWzts",
             [this] { return std::make_unique<FrmWzts>(rig.settings, lists, rig.options, rig.ui, player); }},
            {"FrmWzts2",
             [this] { return std::make_unique<FrmWzts2>(TextReminderSettings{}, rig.options, player); }},
            {"frmDsdc1", [this] { return std::make_unique<frmDsdc1>(rig.settings); }},
            {"FrmDsdc2",
             [this] {
                 return std::make_unique<FrmDsdc2>(rig.settings, lists, rig.options, rig.ui,
                                                   QDateTime::currentDateTime());
             }},
            {"FrmNcjc", [this] { return std::make_unique<FrmNcjc>(rig.settings, rig.ui); }},
            {"FrmCPUjc", [this] { return std::make_unique<FrmCPUjc>(rig.settings, rig.ui); }},
            {"FrmWljc", [this] { return std::make_unique<FrmWljc>(rig.settings, rig.ui); }},
            {"FrmCxjc",
             [this] { return std::make_unique<FrmCxjc>(rig.settings, rig.ui, &rig.fake.windows); }},
            {"FrmGbcx",
             [this] { return std::make_unique<FrmGbcx>(lists, rig.options, rig.ui, rig.fake.windows); }},
            {"FrmDkwj", [this] { return std::make_unique<FrmDkwj>(lists, rig.options, rig.ui); }},
            {"FrmSdtp", [this] { return std::make_unique<FrmSdtp>(lists, rig.options, rig.ui); }},
            {"frmProc", [] { return std::make_unique<frmProc>(2); }},
            {"frmSz", [this] { return std::make_unique<frmSz>(settingsLinks); }},
            {"frmDs",
             [this] {
                 return std::make_unique<frmDs>(rig.settings, rig.ui, rig.fake.clock, rig.fake.clockSetter,
                                                rig.fake.timeServers);
             }},
        };
    }
};

/// Runs \a body once a modal window is open, from inside its loop.
void whenModal(const std::function<void(QWidget*)>& body)
{
    // exec() blocks, so the body has to run from a timer inside the modal window's own loop. The
    // timer polls every 20 ms until an active modal widget is visible and exposed. It stops and
    // deletes itself before calling the body, so a body that opens a nested modal loop does not
    // see it fire again.
    auto* poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, body] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || !modal->windowHandle() || !modal->windowHandle()->isExposed())
            return;
        poll->stop();
        poll->deleteLater();
        body(modal);
    });
    poll->start();
}

// Finds a shown message box among the top-level widgets by its exact text, or returns null.
QMessageBox* visibleBox(const QString& text)
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible() && box->text() == text)
            return box;
    }
    return nullptr;
}

} // namespace

class TestWindowKinds : public QObject {
    Q_OBJECT
private slots:
    // Builds every window and checks which frame buttons its flags ask for.
    void framesOfferWhatTheWindowHas()
    {
        Windows w;
        for (const auto& [name, make] : w.all()) {
            const std::unique_ptr<QWidget> window = make();
            const Qt::WindowFlags flags = window->windowFlags();
            const bool main = name == QStringLiteral("frmZhu");
            const bool prompt = name == QStringLiteral("frmTx");
            QVERIFY2(flags & Qt::CustomizeWindowHint, qPrintable(name)); // nothing Qt adds by itself
            QVERIFY2(!(flags & Qt::WindowMaximizeButtonHint), qPrintable(name));
            // Only the main window may be minimised.
            QCOMPARE(bool(flags & Qt::WindowMinimizeButtonHint), main);
            // Only the prompt has no close button and no system menu.
            QCOMPARE(bool(flags & Qt::WindowCloseButtonHint), !prompt);
            QCOMPARE(bool(flags & Qt::WindowSystemMenuHint), !prompt);
            QVERIFY2(flags & Qt::WindowTitleHint, qPrintable(name));
        }
    }

    void whatTheFrameLacksCannotBeDone()
    {
        // A window manager may draw the buttons anyway; what they do is undone.
        Windows w;
        frmZhu main(w.rig.model);
        frmDsdc1 dialog(w.rig.settings);
        frmTx prompt(w.prompt, false);
        for (QWidget* window :
             {static_cast<QWidget*>(&main), static_cast<QWidget*>(&dialog), static_cast<QWidget*>(&prompt)}) {
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window));
            // Maximising is undone for all three windows, since none of them offers the button.
            window->setWindowState(Qt::WindowMaximized);
            QTRY_COMPARE(window->windowState(), Qt::WindowNoState);
        }
        // The dialog's minimise is undone too.
        dialog.setWindowState(Qt::WindowMinimized);
        QTRY_COMPARE(dialog.windowState(), Qt::WindowNoState);
        main.setWindowState(Qt::WindowMinimized);
        // A fixed wait, since this checks that nothing changes: the main window offers minimise,
        // so it stays minimised.
        QTest::qWait(50);
        QCOMPARE(main.windowState(), Qt::WindowMinimized);
        w.prompt.press(PromptCancel);
    }

    void labelsAreReadByTheirText()
    {
        // Walks each window's accessibility tree as a screen reader would: every label it
        // meets is read by the text it shows (a name of its own would replace the text).
        Windows w;
        for (const auto& [name, make] : w.all()) {
            const std::unique_ptr<QWidget> window = make();
            window->show();
            int labels = 0;
            QStringList hidden;
            std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
                // Hidden nodes are skipped, as a screen reader would skip them.
                if (!node || node->state().invisible)
                    return;
                if (auto* label = qobject_cast<QLabel*>(node->object()); label && !label->text().isEmpty()) {
                    ++labels;
                    QString shown = label->text();
                    // Removes each & that is not followed by another, so "退出(&X)" reads "退出(X)"
                    // and "&&" becomes "&".
                    shown.remove(QRegularExpression(QStringLiteral("&(?!&)")));
                    if (node->text(QAccessible::Name) != shown)
                        hidden << node->text(QAccessible::Name) + QStringLiteral(" hides ") + shown;
                }
                for (int i = 0; i < node->childCount(); ++i)
                    walk(node->child(i));
            };
            walk(QAccessible::queryAccessibleInterface(window.get()));
            QVERIFY2(hidden.isEmpty(),
                     qPrintable(name + QStringLiteral(": ") + hidden.join(QStringLiteral("; "))));
            // The prompt must show exactly three non-empty labels, so the walk cannot pass by
            // finding no labels at all.
            if (name == QStringLiteral("frmTx"))
                QCOMPARE(labels, 3);
            window->close();
        }
    }

    // The list dialog is modal through exec(), and the reminder is opened from inside its loop.
    void aReminderAnswersOverAModalWindow()
    {
        Windows w;
        FrmDkwj list(w.lists, w.rig.options, w.rig.ui);
        QPointer<FrmWzts2> reminder;
        bool closed = false;
        bool listStillOpen = false;
        whenModal([&](QWidget*) {
            TextReminderSettings s;
            s.text = QStringLiteral("到点了");
            reminder = showFrmWzts2(s, w.rig.options, w.player);
            if (QTest::qWaitForWindowExposed(reminder)) {
                // Through the window, as the window system delivers it: a blocked window
                // drops it.
                QTest::mouseClick(reminder->windowHandle(), Qt::LeftButton, {},
                                  reminder->cb->mapTo(reminder.data(), reminder->cb->rect().center()));
                // Waits up to 2 s for the reminder to be destroyed, which turns the QPointer null.
                closed = QTest::qWaitFor([&] { return !reminder; }, 2000);
            }
            // The click closed only the reminder; the list dialog stays open until rejected here.
            listStillOpen = list.isVisible();
            list.reject();
        });
        list.exec();
        // Cleans up the reminder if the click left it alive; deleting a null QPointer does
        // nothing.
        delete reminder;
        QVERIFY(closed);
        QVERIFY(listStillOpen);
    }

    void aReminderTakesWhatAnOpenSettingsWindowShows()
    {
        Windows w;
        FrmWzts settings(w.rig.settings, w.lists, w.rig.options, w.rig.ui, w.player);
        QPointer<FrmWzts2> reminder;
        whenModal([&](QWidget*) {
            // Text typed into the open settings window but never saved.
            settings.txt0[0]->setPlainText(QStringLiteral("还没保存"));
            reminder = showFrmWzts2(TextReminderSettings{}, w.rig.options, w.player);
        });
        settings.exec();
        // The reminder still exists after the settings window's exec() has returned.
        QVERIFY(reminder);
        QCOMPARE(reminder->txt->toPlainText(), QStringLiteral("还没保存"));
        QCOMPARE(settings.result(), int(QDialog::Rejected));
        // Nothing was written to the settings file, so the reminder took its text from the open
        // window, not from saved settings.
        QVERIFY(
            w.rig.settings.ReadSettingText(LoadResText(Text::TaskTextReminder), QStringLiteral("文本框1"), {})
                .isEmpty());
        reminder->close();
    }

    void aWindowOpenedFromAModalWindowBelongsToIt()
    {
        // The reminder's settings opened from inside another modal window (the schedule
        // editing an entry) stay above that one instead of bringing the main window over it.
        QTemporaryDir dir;
        FakePlatform fake;
        Platform platform = fake.platform();
        test::ScriptedUi ui;
        // Constructed without startup(), which is enough to have a main window and the window
        // factory.
        Application app(platform, ui, dir.path() + u'/', QStringLiteral("tavrin.ini"));
        // A dialog owned by the main window stands in as the outer modal window.
        QDialog outer(app.mainWindow());
        QWidget* owner = nullptr;
        whenModal([&](QWidget*) {
            // Registered before openWindow, because openWindow blocks in the reminder settings
            // window's own loop. The inner body records the window's parent and closes it.
            whenModal([&](QWidget* inner) {
                owner = inner->parentWidget();
                inner->close();
            });
            app.windows().openWindow(Ui::Window::TextReminder);
            // Runs once openWindow returns and ends the outer loop.
            outer.reject();
        });
        outer.exec();
        QCOMPARE(owner, static_cast<QWidget*>(&outer));
    }

    void boxesBelongToTheModalWindow()
    {
        Windows w;
        QtUi ui;
        frmZhu main(w.rig.model);
        // Boxes default to the main window as owner; the test checks that an open modal window
        // takes precedence.
        ui.setOwner(&main);
        frmTx prompt(w.prompt, false);
        QWidget* owner = nullptr;
        QWindow* noticeOwner = nullptr;
        whenModal([&](QWidget*) {
            // Message 168 over the prompt belongs to the prompt: owned by the main window it
            // would bring that one up over the prompt.
            whenModal([&](QWidget* box) {
                owner = box->parentWidget();
                box->close();
            });
            // information() blocks until the inner whenModal closes the box.
            ui.information(LoadResText(Text::CloseWindowFirst));
            // A notice that nothing waits for answers over the prompt too.
            ui.notice(QStringLiteral("声音"));
            QMessageBox* notice = nullptr;
            QTRY_VERIFY((notice = visibleBox(QStringLiteral("声音"))));
            // The notice's owner is read from its native window's transient parent.
            noticeOwner = notice->windowHandle()->transientParent();
            notice->close();
            // Cancelling through the prompt model ends prompt.exec() so the checks below can run.
            w.prompt.press(PromptCancel);
        });
        prompt.exec();
        QCOMPARE(owner, static_cast<QWidget*>(&prompt));
        QCOMPARE(noticeOwner, prompt.windowHandle());
    }
};

QTEST_MAIN(TestWindowKinds)
#include "tst_windowkinds.moc"
