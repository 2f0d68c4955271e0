/*
 * Checks the status line texts against a data table in which each row names a kind of text, gives
 * its numbers and states the exact string expected. statusText turns a row into one string by
 * calling the matching formatting functions and joining their lines with '|', so the single
 * comparison in texts covers every line and suffix. idleReadingFailed stands apart because a
 * failed idle reading has no fixed text, only fixed prefixes.
 */
#include "timing/StatusTexts.h"

#include <QTest>

using namespace tavrin;

namespace {

// One status text from its name and its numbers, so the table below covers every function.
QString statusText(const QString& kind, const QList<qint64>& n)
{
    // QList::value gives 0 past the end, so a row lists only the numbers its kind reads and the
    // rest count as zero; the "unknown" row passes none at all.
    const auto at = [&n](int i) { return n.value(i); };
    // Both readings are built from the same numbers for every row, and only the one the kind asks
    // for is looked at.
    const MemoryReading memory{int(at(0)), at(1), at(2), at(3), at(4)};
    const NetReading net{at(0), at(1)};
    if (kind == u"grouped")
        return groupedThousands(at(0));
    if (kind == u"elapsed")
        return elapsedTimeLine(at(0), at(1), at(2), at(3)) + u'|' + elapsedSecondsLine(at(4));
    if (kind == u"remaining")
        return remainingTimeLine(at(0), at(1), at(2), at(3)) + u'|' + remainingSecondsLine(at(4));
    if (kind == u"unknown")
        return remainingUnknownLines().at(0) + u'|' + remainingUnknownLines().at(1);
    if (kind == u"idle") {
        const std::array<QString, 2> lines = idleLines(int(at(0)));
        return lines[0] + u'|' + lines[1];
    }
    if (kind == u"memory") {
        const std::array<QString, 4> lines = memoryLines(memory);
        return QStringList(lines.begin(), lines.end()).join(u'|');
    }
    if (kind == u"memorySuffixes")
        return memorySuffixes(memory).at(0) + u'|' + memorySuffixes(memory).at(1);
    if (kind == u"cpu")
        return cpuLine(int(at(0))) + u'|' + cpuSuffix(int(at(0)));
    if (kind == u"net")
        return netLines(net).at(0) + u'|' + netLines(net).at(1) + u'|' + netSuffixes(net).at(0) + u'|' +
               netSuffixes(net).at(1);
    if (kind == u"uptime")
        return uptimeLine(at(0));
    return {};
}

} // namespace

class TestStatusTexts : public QObject {
    Q_OBJECT
private slots:
    void texts_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QList<qint64>>("numbers");
        QTest::addColumn<QString>("expected");

        // groupedThousands turns 0 into an empty string rather than "0"; the memory row below
        // shows this as " KB" with nothing before it.
        QTest::newRow("0 shows as nothing") << "grouped" << QList<qint64>{0} << "";
        QTest::newRow("three digits") << "grouped" << QList<qint64>{999} << "999";
        QTest::newRow("thousands") << "grouped" << QList<qint64>{1234567} << "1,234,567";
        QTest::newRow("negative") << "grouped" << QList<qint64>{-1234} << "-1,234";
        // 93784 seconds is 86400 + 7200 + 180 + 4, the same 1 day, 2 hours, 3 minutes and 4
        // seconds as the four parts, which are passed to the functions separately from the
        // seconds.
        QTest::newRow("elapsed") << "elapsed" << QList<qint64>{1, 2, 3, 4, 93784}
                                 << "已过时间：1天,2小时,3分,4秒|已过秒数：93784秒";
        QTest::newRow("remaining") << "remaining" << QList<qint64>{0, 0, 59, 0, 3540}
                                   << "还剩时间：0天,0小时,59分,0秒|还剩秒数：3540秒";
        QTest::newRow("schedule has no end")
            << "unknown" << QList<qint64>{} << "还剩时间：未知|还剩秒数：未知";
        QTest::newRow("idle over a day")
            << "idle" << QList<qint64>{90061} << "空闲时间：1天,1小时,1分,1秒|空闲秒数：90061秒";
        // The percentage printed is 100 minus the first number (25 gives 75%); KB values are
        // grouped and divided by 1024 for MB, so 8,388,608 KB gives 8192 MB, and the zero
        // available virtual memory shows an empty KB figure but 0 MB.
        QTest::newRow("memory")
            << "memory" << QList<qint64>{25, 8388608, 2097152, 1024, 0}
            << "全部物理内存：8,388,608 KB(8192 MB)|可用物理内存：2,097,152 KB(2048 MB)(75%)|"
               "全部虚拟内存：1,024 KB(1 MB)|可用虚拟内存： KB(0 MB)";
        // The suffixes read the third number: 3145728 / 1024 = 3072, which here is grouped as
        // 3,072, unlike the MB figures in the lines above; 40 gives 60%.
        QTest::newRow("memory suffixes")
            << "memorySuffixes" << QList<qint64>{40, 0, 3145728} << "(3,145,728 KB)|(3,072 MB)(60%)";
        QTest::newRow("cpu") << "cpu" << QList<qint64>{37} << "CPU 占用率：37%|(CPU 占用率：37%)";
        QTest::newRow("net")
            << "net" << QList<qint64>{120, 8}
            << "下载流量(KB/s)：120|上传流量(KB/s)：8|(下载流量(KB/s)：120)|(上传流量(KB/s)：8)";
        // The uptime is in milliseconds: 100 hours, 2 minutes, 3 seconds and 999 ms prints as
        // 100:2:3, so leftover milliseconds are dropped, hours are not folded into days and fields
        // are not zero-padded.
        QTest::newRow("uptime") << "uptime" << QList<qint64>{(100 * 3600 + 2 * 60 + 3) * 1000 + 999}
                                << "系统已经运行时间：100:2:3";
    }

    void texts()
    {
        QFETCH(QString, kind);
        QFETCH(QList<qint64>, numbers);
        QFETCH(QString, expected);
        QCOMPARE(statusText(kind, numbers), expected);
    }

    void idleReadingFailed()
    {
        // std::nullopt stands for an idle time that could not be read; the lines keep their usual
        // labels and something must follow them, though its wording is not fixed by this test.
        const std::array<QString, 2> lines = idleLines(std::nullopt);
        QVERIFY(lines[0].startsWith(QStringLiteral("空闲时间：")));
        QVERIFY(lines[1].startsWith(QStringLiteral("空闲秒数：")));
        QVERIFY(lines[0].size() > QStringLiteral("空闲时间：").size());
    }
};

QTEST_GUILESS_MAIN(TestStatusTexts)
#include "tst_statustexts.moc"
