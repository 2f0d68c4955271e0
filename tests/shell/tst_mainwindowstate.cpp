/*
 * Tests how the main window's position and control values come back from the settings file.
 * restoredPosition reads the stored left and top and rounds them. It replaces a bad or missing
 * value with the centred one and reports bad values through the UI, then pulls the window back if
 * it would be lost off the screen. restoreControls unpacks the stored drop-down and check-box
 * strings into the model and keeps defaults for what it rejects. A final case saves through
 * saveMainWindowState and restores into a fresh Rig from the same file.
 */
#include "core/Failures.h"
#include "core/StringTable.h"
#include "shell/MainWindowState.h"
#include "support/Rig.h"

#include <QTest>

using namespace tavrin;
using tavrin::test::Rig;

namespace {
const QSize Screen(15360, 11520);
const QSize Window(6000, 4000);
// Centred is the space left by the window, halved: (15360 − 6000) / 2 = 4680 and (11520 − 4000) /
// 2 = 3760.
const QPoint Centred(4680, 3760);
} // namespace

class TestMainWindowState : public QObject {
    Q_OBJECT
private slots:
    void position_data()
    {
        QTest::addColumn<QString>("left"); // empty: not stored
        QTest::addColumn<QString>("top");
        QTest::addColumn<QPoint>("expected");
        QTest::addColumn<QStringList>("messages");
        const QStringList none;
        QTest::newRow("nothing stored is centred") << ""
                                                   << "" << Centred << none;
        QTest::newRow("stored edges") << "100"
                                      << "200" << QPoint(100, 200) << none;
        // 1.6 rounds to 2 and −0.4 to 0.
        QTest::newRow("fraction rounds") << "1.6"
                                         << "-0.4" << QPoint(2, 0) << none;
        // A bad value is replaced by the centred value for its own axis and reported, while the
        // other axis keeps its stored value.
        QTest::newRow("not a number is centred and told")
            << "abc"
            << "200" << QPoint(Centred.x(), 200) << QStringList{typeMismatchText("abc")};
        QTest::newRow("huge is centred and told")
            << "100"
            << "1e12" << QPoint(100, Centred.y()) << QStringList{invalidValueText("1e12")};
        // At (−5000, −3000) the window's right and bottom are at 1000, still on the screen, so it
        // stays.
        QTest::newRow("partly off stays") << "-5000"
                                          << "-3000" << QPoint(-5000, -3000) << none;
        // At (−6001, −4001) the window ends just before the screen, so it is moved to (0, 0)
        // rather than centred.
        QTest::newRow("wholly off left and top comes back") << "-6001"
                                                            << "-4001" << QPoint(0, 0) << none;
        // Off the right or bottom, or starting exactly at the far edge, the window is moved to
        // 15360 − 6000 = 9360 and 11520 − 4000 = 7520.
        QTest::newRow("wholly off right and bottom comes back") << "15361"
                                                                << "11521" << QPoint(9360, 7520) << none;
        QTest::newRow("right at the edge comes in") << "15360"
                                                    << "11520" << QPoint(9360, 7520) << none;
        // Past the right or bottom, even by one twip, the window is pulled in, while an overhang
        // on the left and top is kept as long as part of the window stays on screen.
        QTest::newRow("sticking out right and below is pulled in") << "9361"
                                                                   << "7600" << QPoint(9360, 7520) << none;
        QTest::newRow("touching the right and bottom edges stays") << "9360"
                                                                   << "7520" << QPoint(9360, 7520) << none;
        QTest::newRow("partly off left and top, inside right and below, stays")
            << "-100"
            << "-100" << QPoint(-100, -100) << none;
    }

    void position()
    {
        QFETCH(QString, left);
        QFETCH(QString, top);
        QFETCH(QPoint, expected);
        QFETCH(QStringList, messages);
        Rig rig;
        if (!left.isEmpty())
            rig.settings.WriteSetting(LoadResText(Text::SectionMainWindow), LoadResText(Text::KeyLeft), left);
        if (!top.isEmpty())
            rig.settings.WriteSetting(LoadResText(Text::SectionMainWindow), LoadResText(Text::KeyTop), top);
        QCOMPARE(restoredPosition(rig.settings, rig.ui, Screen, Window), expected);
        QCOMPARE(rig.ui.shown, messages);
    }

    void largerThanTheScreenKeepsItsCaptionOnIt()
    {
        Rig rig;
        rig.settings.WriteSetting(LoadResText(Text::SectionMainWindow), LoadResText(Text::KeyLeft),
                                  QStringLiteral("500"));
        rig.settings.WriteSetting(LoadResText(Text::SectionMainWindow), LoadResText(Text::KeyTop),
                                  QStringLiteral("300"));
        // On a 5000 × 3000 screen the right-and-bottom rule would give (−1000, −1000); the result
        // is (0, 0), so the top-left edge wins.
        QCOMPARE(restoredPosition(rig.settings, rig.ui, QSize(5000, 3000), Window), QPoint(0, 0));
    }

    void controls_data()
    {
        QTest::addColumn<QString>("combos");
        QTest::addColumn<QString>("tasks");
        QTest::addColumn<QString>("expectedCombos");
        QTest::addColumn<QString>("expectedTasks");
        QTest::addColumn<int>("messages");
        // The combo string holds two digits per field and the task string one character per check
        // box; the valid lengths in these rows are 22 and 12.
        const QString defaults = MainWindowModel::defaultPackedCombos();
        QTest::newRow("stored") << "0201020300000400150102"
                                << "000011000000"
                                << "0201020300000400150102"
                                << "000011000000" << 0;
        // A string of the wrong length is dropped as a whole: both fall back to defaults and no
        // message is shown.
        QTest::newRow("wrong length takes the defaults") << "0201"
                                                         << "0000110" << defaults << "000000000000" << 0;
        // 99 in the fourth field is rejected: that field comes back as 59, the others as stored,
        // and one message is shown.
        QTest::newRow("field out of range keeps its default") << "0201029900000400150102"
                                                              << "000000000000"
                                                              << "0201025900000400150102"
                                                              << "000000000000" << 1;
        // In the task string, 2 becomes 0 without a message, while the letter x becomes 0 and is
        // reported; the 1 after it stays.
        QTest::newRow("greyed is not checked, a letter is told")
            << defaults << "2000x1000000" << defaults << "000001000000" << 1;
    }

    void controls()
    {
        QFETCH(QString, combos);
        QFETCH(QString, tasks);
        QFETCH(QString, expectedCombos);
        QFETCH(QString, expectedTasks);
        QFETCH(int, messages);
        Rig rig;
        rig.settings.WriteSetting(LoadResText(Text::SectionMainWindow), LoadResText(Text::KeyComboBoxes),
                                  combos);
        rig.settings.WriteSetting(LoadResText(Text::SectionMainWindow), LoadResText(Text::KeyCheckBoxes),
                                  tasks);
        // restoreControls reads both keys of the main-window section written above.
        restoreControls(rig.settings, rig.model, rig.ui);
        QCOMPARE(rig.model.packedCombos(), expectedCombos);
        QCOMPARE(rig.model.packedTasks(), expectedTasks);
        QCOMPARE(rig.ui.shown.size(), messages);
    }

    void savedStateComesBack()
    {
        Rig saved;
        // The first Rig sets up a countdown with two tasks and saves a position partly off the
        // left.
        saved.countdown(1, 2, 3, {Lock, OpenFiles});
        saveMainWindowState(saved.settings, QPoint(-20, 300), saved.model);
        Rig restored;
        // The second Rig reads the same file by its path, so what the first one saved is what
        // comes back.
        restored.settings = SettingsFile(saved.folder.filePath(QStringLiteral("tavrin.ini")));
        restoreControls(restored.settings, restored.model, restored.ui);
        QCOMPARE(restored.model.packedCombos(), saved.model.packedCombos());
        QCOMPARE(restored.model.packedTasks(), saved.model.packedTasks());
        // (−20, 300) is kept, because an overhang on the left is allowed while part of the window
        // is on screen.
        QCOMPARE(restoredPosition(restored.settings, restored.ui, Screen, Window), QPoint(-20, 300));
        QVERIFY(restored.ui.shown.isEmpty());
    }
};

// Only a core application is created, since nothing here needs widgets.
QTEST_GUILESS_MAIN(TestMainWindowState)
#include "tst_mainwindowstate.moc"
