/*
 * Checks parseCommandLine, which turns one line of Chinese keywords into a Command holding a kind,
 * task and method indices, comma-separated fields and any drive letters. It also checks infoText,
 * which answers --help and --version before any window opens. Each data row gives a line and every
 * expected member, with -1 where no task or method is found. The rows cover blanks or none,
 * full-width parentheses and commas, a lower-case method name, a program field that keeps its own
 * commas, and lines that are too short or unknown.
 */
#include "core/Types.h"
#include "shell/CommandLine.h"
#include "shell/Usage.h"

#include <QTest>

using namespace tavrin;
using Kind = Command::Kind;

// The metatype declaration lets Command::Kind serve as a QTest data column and be fetched with
// QFETCH.
Q_DECLARE_METATYPE(Command::Kind)

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("task");
        QTest::addColumn<int>("method");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("letters");

        const QStringList none;
        QTest::newRow("empty") << "   " << Kind::None << -1 << -1 << none << "";
        QTest::newRow("start") << "开始" << Kind::Start << -1 << -1 << none << "";
        QTest::newRow("open all") << "打开" << Kind::OpenAllDoors << -1 << -1 << none << "";
        QTest::newRow("close all") << " 关闭 " << Kind::CloseAllDoors << -1 << -1 << none << "";
        QTest::newRow("task now") << "关机" << Kind::RunTaskNow << 0 << -1 << none << "";
        // Task names that begin with 关闭 or 打开 win over the door commands: 关闭显示器 is task 9 and 打开文件
        // task 8, not a door move.
        QTest::newRow("five-character task now") << "关闭显示器" << Kind::RunTaskNow << 9 << -1 << none << "";
        QTest::newRow("open files now") << "打开文件" << Kind::RunTaskNow << 8 << -1 << none << "";
        QTest::newRow("countdown") << "关机 倒计时 1,30,0" << Kind::StartMethod << 0 << 0
                                   << QStringList{"1", "30", "0"} << "";
        // Task, method and fields need no blanks between them.
        QTest::newRow("no blanks, once") << "重启定时一次15,22,0,0" << Kind::StartMethod << 1 << 2
                                         << QStringList{"15", "22", "0", "0"} << "";
        QTest::newRow("memory") << "休眠 内存监测 小于,20000,0,0,30" << Kind::StartMethod << 7 << 5
                                << QStringList{"小于", "20000", "0", "0", "30"} << "";
        // The CPU method name matches in lower case when written with its blank; the next row
        // shows that without the blank only the task is selected.
        QTest::newRow("lower-case cpu") << "关机 cpu 监测 大于,50,0,0,10" << Kind::StartMethod << 0 << 6
                                        << QStringList{"大于", "50", "0", "0", "10"} << "";
        QTest::newRow("cpu without its blank names no method")
            << "关机 CPU监测 大于" << Kind::SelectTask << 0 << -1 << none << "";
        QTest::newRow("full-width parentheses") << "关机 定时多次（常规） 135,0812,0030" << Kind::StartMethod
                                                << 0 << 3 << QStringList{"135", "0812", "0030"} << "";
        QTest::newRow("advanced, no parameters")
            << "注销 定时多次(高级)" << Kind::StartMethod << 2 << 4 << none << "";
        // Full-width commas split fields just as ASCII commas do.
        QTest::newRow("full-width commas")
            << "关机 倒计时 1，30，0" << Kind::StartMethod << 0 << 0 << QStringList{"1", "30", "0"} << "";
        // Past the fourth field, the rest of the line stays one field, commas and blanks included.
        QTest::newRow("program name keeps its commas")
            << "锁定 程序监测 关闭后,0,0,2,a,b, c" << Kind::StartMethod << 4 << 8
            << QStringList{"关闭后", "0", "0", "2", "a,b, c"} << "";
        QTest::newRow("four-character task with method")
            << "关闭程序倒计时0,0,1" << Kind::StartMethod << 5 << 0 << QStringList{"0", "0", "1"} << "";
        QTest::newRow("monitor off with method")
            << "关闭显示器 倒计时 0,0,10" << Kind::StartMethod << 9 << 0 << QStringList{"0", "0", "10"} << "";
        QTest::newRow("task with garbage") << "锁定 abc" << Kind::SelectTask << 4 << -1 << none << "";
        QTest::newRow("method without fields") << "关机倒计时" << Kind::StartMethod << 0 << 0 << none << "";
        // Door letters are kept exactly as written after the keyword, blanks included, as the " e
        // f" row shows; a single letter after 打开 gives no command.
        QTest::newRow("doors EF") << "打开EF" << Kind::OpenDoors << -1 << -1 << none << "EF";
        QTest::newRow("close doors") << "关闭 e f" << Kind::CloseDoors << -1 << -1 << none << " e f";
        QTest::newRow("too short for doors") << "打开E" << Kind::None << -1 << -1 << none << "";
        QTest::newRow("garbage") << "hello world" << Kind::None << -1 << -1 << none << "";
        // 推迟 takes its number with or without a blank, and with no number it still parses as
        // Postpone with no fields.
        QTest::newRow("postpone") << "推迟 10" << Kind::Postpone << -1 << -1 << QStringList{"10"} << "";
        QTest::newRow("postpone, no blank")
            << "推迟15" << Kind::Postpone << -1 << -1 << QStringList{"15"} << "";
        QTest::newRow("postpone, nothing") << "推迟" << Kind::Postpone << -1 << -1 << none << "";
    }

    void parse()
    {
        QFETCH(QString, line);
        QFETCH(Kind, kind);
        QFETCH(int, task);
        QFETCH(int, method);
        QFETCH(QStringList, fields);
        QFETCH(QString, letters);
        // Every member of the Command is compared, so a row fails on any difference, not just on
        // the kind.
        const Command c = parseCommandLine(line);
        QCOMPARE(c.kind, kind);
        QCOMPARE(c.task, task);
        QCOMPARE(c.method, method);
        QCOMPARE(c.fields, fields);
        QCOMPARE(c.letters, letters);
    }

    void helpAndVersionAreAnsweredBeforeAnyWindow_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("starts");
        QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << QStringLiteral("用法：tavrin");
        QTest::newRow("-h") << QStringList{QStringLiteral("-h")} << QStringLiteral("用法：tavrin");
        QTest::newRow("--version") << QStringList{QStringLiteral("--version")}
                                   << QStringLiteral("Tavrin 9.8");
        // Anything else is the program's own command line.
        QTest::newRow("-h with more") << QStringList{QStringLiteral("-h"), QStringLiteral("x")} << QString();
        // Matching is case-sensitive: -H is not a help request.
        QTest::newRow("-H") << QStringList{QStringLiteral("-H")} << QString();
        QTest::newRow("a task") << QStringList{QStringLiteral("锁定")} << QString();
        QTest::newRow("none") << QStringList() << QString();
    }

    void helpAndVersionAreAnsweredBeforeAnyWindow()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, starts);
        // Only the start of the text is compared, so the version row holds for any text beginning
        // with Tavrin 9.8.
        const std::optional<QString> text = infoText(arguments, QStringLiteral("9.8.7"));
        // A text is returned exactly when the row expects one; otherwise nullopt leaves the
        // arguments to the program's command line.
        QCOMPARE(text.has_value(), !starts.isEmpty());
        if (text)
            QVERIFY2(text->startsWith(starts), qPrintable(*text));
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
