/*
 * Checks blockersNote, which turns a list of held inhibitors and a selection of task kinds into a
 * note naming who holds back shut-down and who holds back standby and hibernation. One set of five
 * inhibitors is run through several selections, and the expected notes show which entries count
 * for each line. Per the rows, Firefox and Backup appear for shut-down and restart, Firefox and
 * Player for standby, and the idle and power-key holders never do.
 */
#include "core/StringTable.h"
#include "tasks/Blockers.h"

#include <QTest>

using namespace tavrin;

namespace {

// Builds a selection with 1 at each listed kind index and 0 everywhere else, so for example
// only({ShutDown, Hibernate}) marks just those two slots.
TaskSelection only(std::initializer_list<int> kinds)
{
    TaskSelection selection{};
    for (int kind : kinds)
        selection[size_t(kind)] = 1;
    return selection;
}

} // namespace

class TestBlockers : public QObject {
    Q_OBJECT
private slots:
    void namesWhoHoldsBack_data()
    {
        QTest::addColumn<QString>("tasks");
        QTest::addColumn<QString>("note");
        QTest::newRow("shut down") << "0"
                                   << "正在阻止关机：Firefox（正在下载）、Backup";
        QTest::newRow("restart") << "1"
                                 << "正在阻止关机：Firefox（正在下载）、Backup";
        QTest::newRow("standby") << "3"
                                 << "正在阻止待机和休眠：Firefox（正在下载）、Player（Playing）";
        QTest::newRow("both kinds") << "0,7"
                                    << "正在阻止关机：Firefox（正在下载）、Backup\n"
                                       "正在阻止待机和休眠：Firefox（正在下载）、Player（Playing）";
        // A lock selection gets an empty note, even though every inhibitor in the list is held.
        QTest::newRow("lock holds nothing back") << "4"
                                                 << "";
    }

    void namesWhoHoldsBack()
    {
        QFETCH(QString, tasks);
        QFETCH(QString, note);
        const std::vector<Inhibitor> held = {
            {"shutdown:sleep", "Firefox", "正在下载", "block", 10},
            {"sleep", "Player", "Playing", "delay", 11},
            {"idle", "Screen", "Film", "block", 12},
            {"shutdown", "Backup", "", "block-weak", 13},
            {"handle-power-key", "Desktop", "keys", "block", 14},
        };
        TaskSelection selection{};
        // A row such as "0,7" is split on commas and each number marks one kind, so that row
        // expects both lines of the note joined by a newline.
        for (const QString& kind : tasks.split(u','))
            selection[kind.toUInt()] = 1;
        QCOMPARE(blockersNote(held, selection), note);
    }

    void nothingHeldSaysNothing()
    {
        // With no inhibitors held the note is a null QString, not a heading with nobody under it.
        QCOMPARE(blockersNote(std::vector<Inhibitor>{}, only({ShutDown, Hibernate})), QString());
    }
};

QTEST_GUILESS_MAIN(TestBlockers)
#include "tst_blockers.moc"
