/*
 * Checks two helpers used when matching windows against the program monitor. programEntries reads
 * the stored program text only when the main window's method is ProgramMonitor, trims it, and
 * gives nothing when it is blank; entriesNotRunning keeps the entries missing from the running
 * names.
 */
#include "core/StringTable.h"
#include "core/Types.h"
#include "shell/TitleMatching.h"
#include "support/Rig.h"

#include <QTest>

using namespace tavrin;
using tavrin::test::Rig;

class TestTitleMatching : public QObject {
    Q_OBJECT
private slots:
    void programMonitorEntry_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("entries");
        // The stored text is written under the program monitor's own section whatever method is
        // chosen, so only the method decides the result.
        QTest::newRow("program monitor") << int(ProgramMonitor) << "  gedit " << QStringList{"gedit"};
        QTest::newRow("blank program") << int(ProgramMonitor) << "   " << QStringList{};
        QTest::newRow("another method") << int(Countdown) << "gedit" << QStringList{};
    }

    void programMonitorEntry()
    {
        QFETCH(int, method);
        QFETCH(QString, stored);
        QFETCH(QStringList, entries);
        Rig rig;
        rig.model.setCombo(MainWindowModel::CboMethod, method);
        rig.settings.WriteSetting(methodName(ProgramMonitor), LoadResText(Text::KeyTextBox), stored);
        QCOMPARE(programEntries(rig.model, rig.settings, rig.lists), entries);
    }

    void notRunning_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("running");
        QTest::addColumn<QStringList>("byTitle");
        // Matching is case-sensitive, each missing name appears once, and the order is that of its
        // first appearance.
        QTest::newRow("all running") << QStringList{"a", "b"} << QStringList{"b", "a"} << QStringList{};
        QTest::newRow("case counts") << QStringList{"Gedit"} << QStringList{"gedit"} << QStringList{"Gedit"};
        QTest::newRow("once each, in order")
            << QStringList{"x", "a", "x", "y"} << QStringList{"a"} << QStringList{"x", "y"};
    }

    void notRunning()
    {
        QFETCH(QStringList, entries);
        QFETCH(QStringList, running);
        QFETCH(QStringList, byTitle);
        QCOMPARE(entriesNotRunning(entries, running), byTitle);
    }
};

QTEST_GUILESS_MAIN(TestTitleMatching)
#include "tst_titlematching.moc"
