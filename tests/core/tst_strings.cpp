/*
 * Checks the text lookups and number formatting helpers. LoadResText must return the table's text
 * for each id, keeping embedded line breaks, and an empty string for an unknown id. taskName takes
 * its names from the same table and gives an empty string for an out-of-range task. PadNumber pads
 * the digits of a signed 64-bit value with zeros up to a width, and ZeroDigits makes a run of
 * zeros.
 */
#include "core/StringTable.h"
#include "core/Types.h"

#include <QTest>

#include <limits>

using namespace tavrin;

class TestStrings : public QObject {
    Q_OBJECT
private slots:
    void loadResText_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("text");
        // In Qt 6, the const char* literals convert to QString as UTF-8 when streamed into the
        // QString column.
        QTest::newRow("103") << 103 << "程序正在计时，您确认退出？";
        QTest::newRow("119") << 119 << "您没有选择要执行的任务！";
        QTest::newRow("136") << 136
                             << "此文件是 Tavrin "
                                "程序的配置文件。程序所有的设置都保存于此。您尽量不要更改此文件。如果更改后程"
                                "序出现异常情况或想让程序恢复到初始状态，可以删除此文件。";
        QTest::newRow("144 two lines") << 144 << "您没有添加任何任务！\n现在是否添加？";
        QTest::newRow("170") << 170 << "关机";
        QTest::newRow("179") << 179 << "关闭显示器";
        QTest::newRow("181") << 181 << "时间同步";
        QTest::newRow("324 three lines")
            << 324 << "锁定系统\n右击此处添加锁定图片\n按住 Ctrl 键右击此处更改锁定密码";
        QTest::newRow("350") << 350 << "开始进入计时状态";
        QTest::newRow("620") << 620 << "主窗口";
        QTest::newRow("743") << 743
                             << "您添加的所有任务执行的时间均在当前时间之前，程序可能无法执行任何一项任务！";
        QTest::newRow("741 backslash") << 741 << "\\temp";
        QTest::newRow("805") << 805 << "WenZiTiShi1";
        QTest::newRow("1250") << 1250 << "显示或隐藏悬浮窗";
        QTest::newRow("1342")
            << 1342
            << "您选中了 文字提示 窗口中的 播放声音 复选框，但是您没有添加任何声音文件！现在是否添加？";
        // An id with no entry gives an empty string rather than failing.
        QTest::newRow("missing id") << 99999 << "";
    }

    void loadResText()
    {
        QFETCH(int, id);
        QFETCH(QString, text);
        QCOMPARE(LoadResText(id), text);
    }

    void taskNamesComeFromTheTable()
    {
        QCOMPARE(taskName(ShutDown), QStringLiteral("关机"));
        QCOMPARE(taskName(TimeSync), QStringLiteral("时间同步"));
        // 12 is not a task with a name, so the result is empty; QCOMPARE treats a null and an
        // empty QString as equal.
        QCOMPARE(taskName(12), QString());
    }

    void padNumber_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("text");
        QTest::newRow("5,3") << qint64(5) << 3 << "005";
        QTest::newRow("wide") << qint64(59000000) << 15 << "000000059000000";
        // A value with more digits than the width is never cut.
        QTest::newRow("longer than width") << qint64(1234) << 2 << "1234";
        // The width counts digits only, and the sign goes in front of the padding: -1 with width 2
        // gives "-01".
        QTest::newRow("negative") << qint64(-1) << 2 << "-01";
        // With width 0, zero still prints as the single digit "0".
        QTest::newRow("zero width") << qint64(0) << 0 << "0";
        // The magnitude of the smallest qint64 does not fit in a qint64. Its 19 digits padded to
        // 21 give "-00" followed by the digits, showing that the sign is handled without negating
        // the value.
        QTest::newRow("smallest") << std::numeric_limits<qint64>::min() << 21 << "-009223372036854775808";
        QTest::newRow("largest") << std::numeric_limits<qint64>::max() << 3 << "9223372036854775807";
    }

    void padNumber()
    {
        QFETCH(qint64, value);
        QFETCH(int, width);
        QFETCH(QString, text);
        QCOMPARE(PadNumber(value, width), text);
    }

    void zeroDigits()
    {
        QCOMPARE(ZeroDigits(0), QString());
        QCOMPARE(ZeroDigits(3), QStringLiteral("000"));
        // A negative count gives an empty string, the same as zero.
        QCOMPARE(ZeroDigits(-2), QString());
    }
};

QTEST_GUILESS_MAIN(TestStrings)
#include "tst_strings.moc"
