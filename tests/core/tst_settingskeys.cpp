/*
 * Checks the table of setting keys against the names and defaults that stored files carry. The
 * first data-driven test pins each key's section, key name and default text. The second walks the
 * whole table and checks that names are present, that no section/name pair repeats, and that
 * packed defaults hold whole fields. The last test uses a SettingsFile in a temporary folder to
 * show that a typed read falls back to the key's default, and that a typed write lands under the
 * table's names.
 */
#include "core/SettingsFile.h"
#include "core/SettingsKeys.h"

#include <QSet>
#include <QTemporaryDir>
#include <QTest>

// The column type lets each row carry the address of a named key object, so the test reads the
// key's own accessors instead of a copy of its strings.
Q_DECLARE_METATYPE(const tavrin::SettingKey*)

using namespace tavrin;

// The names stored files carry: a key of the table that names another text would read and
// write a key no earlier file has.
class TestSettingsKeys : public QObject {
    Q_OBJECT
private slots:
    void namesAndDefaults_data()
    {
        QTest::addColumn<const SettingKey*>("key");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("fallback");
        // Each row turns its UTF-8 literals into QString so the Chinese names in the source
        // compare as text, and stores the key's address in the pointer column.
        const auto row = [](const char* tag, const SettingKey& key, const char* section, const char* name,
                            const char* fallback) {
            QTest::newRow(tag) << &key << QString::fromUtf8(section) << QString::fromUtf8(name)
                               << QString::fromUtf8(fallback);
        };
        using namespace Setting;
        row("main left", MainLeft, "主窗口", "左边距", "");
        row("main combos", MainCombos, "主窗口", "组合框", "0000005900005900000000");
        row("main tasks", MainTasks, "主窗口", "复选框", "000000000000");
        row("flags", OptionFlags, "设置", "复选框", "00000000011000000000000");
        row("prompt sound", PromptSound, "设置", "文本框0", "");
        row("half-hour chime", HalfHourChime, "设置", "文本框2", "");
        row("choices", OptionChoices, "设置", "组合框", "058000000000");
        row("opacity", Opacity, "设置", "水平滚动条", "255255");
        row("hotkeys", Hotkeys, "设置", "热键",
            "000065000066000067000068000069000070000071000072000073000074000075000076000077");
        row("log-on user", AutoLogonUser, "设置", "自动登录用户名", "");
        row("log-on password", AutoLogonPassword, "设置", "自动登录密码", "");
        row("float width", FloatWidth, "悬浮窗", "宽", "600");
        row("float shown", FloatShown, "悬浮窗", "显示悬浮窗", "1");
        row("float hide position", FloatHidePosition, "悬浮窗", "自动隐藏的位置", "0");
        row("float frame colour", FloatFrameColour, "悬浮窗", "边框颜色", "");
        row("float text colour", FloatTextColour, "悬浮窗", "字体颜色", "0");
        row("float picture", FloatPicture, "悬浮窗", "背景图片", "");
        row("float style", FloatStyle, "悬浮窗", "样式", "0");
        row("time server", TimeServer, "时间同步", "服务器地址", "time.nist.gov");
        row("server index", TimeServerIndex, "时间同步", "服务器索引", "0");
        // The default is 94 '0' characters. The temporary QByteArray lives until the end of the
        // full expression, so constData() stays valid through the row call, and its terminator
        // ends the text for fromUtf8.
        row("grid", GridBoxes, "定时多次(常规)", "复选框", QByteArray(94, '0').constData());
        row("schedule", ScheduleCode, "定时多次(高级)", "组合框", "");
        row("memory", MemoryCondition, "内存监测", "组合框", "00005900");
        row("cpu", CpuCondition, "CPU 监测", "组合框", "000000059000000");
        row("network", NetworkCondition, "网络监测", "组合框", "0000590000");
        row("program", ProgramCondition, "程序监测", "组合框", "00005900");
        row("program name", ProgramToMonitor, "程序监测", "文本框", "");
        row("reminder boxes", ReminderBoxes, "文字提示", "复选框", "100");
        row("reminder text", ReminderText, "文字提示", "文本框1", "");
        row("reminder sound", ReminderSound, "文字提示", "文本框2", "");
        row("reminder close", ReminderAutoClose, "文字提示", "组合框", "0");
        row("about", AboutCheckBox, "关于", "复选框", "0");
        row("notice", Notice, "注意", "注意", "");
    }

    // Runs once per row. A renamed section, key or default in the table fails here, because files
    // written earlier could not be read back under the new names.
    void namesAndDefaults()
    {
        QFETCH(const SettingKey*, key);
        QFETCH(QString, section);
        QFETCH(QString, name);
        QFETCH(QString, fallback);
        QCOMPARE(key->sectionName(), section);
        QCOMPARE(key->keyName(), name);
        QCOMPARE(key->defaultValue(), fallback);
    }

    // Builds "section/name" for every key and checks that both parts are non-empty and that no
    // pair appears twice, since two keys sharing a pair would overwrite each other in the file.
    void tableIsWhole()
    {
        QSet<QString> seen;
        for (const SettingKey* key : allSettingKeys()) {
            const QString where = key->sectionName() + u'/' + key->keyName();
            QVERIFY2(!key->sectionName().isEmpty() && !key->keyName().isEmpty(), qPrintable(where));
            QVERIFY2(!seen.contains(where), qPrintable(where + " twice"));
            seen.insert(where);
            // Only keys with a fixedLength() of zero or more are checked. For those, width must be
            // positive and fixedLength() must be a positive multiple of it: a length of 12 with
            // width 3 passes, and 13 fails.
            if (key->fixedLength() >= 0) {
                // Packed fields are cut from the left: the default must hold whole fields.
                QVERIFY2(key->width > 0 && key->fixedLength() > 0 && key->fixedLength() % key->width == 0,
                         qPrintable(where));
            }
        }
    }

    // The temporary folder is empty, so the settings file starts out with no entries.
    void readAndWriteByKey()
    {
        QTemporaryDir dir;
        SettingsFile file(dir.filePath(QStringLiteral("t.ini")));
        // Nothing has been written yet, so the typed read returns the key's default text.
        QCOMPARE(file.read(Setting::TimeServer), QStringLiteral("time.nist.gov"));
        QVERIFY(file.write(Setting::ReminderText, QStringLiteral("起来")));
        // Reading by explicit section and key name shows that the typed write used the table's
        // names.
        QCOMPARE(file.ReadSettingText(QStringLiteral("文字提示"), QStringLiteral("文本框1"), QString()),
                 QStringLiteral("起来"));
        QCOMPARE(file.read(Setting::ReminderText), QStringLiteral("起来"));
    }
};

// The tests need no widgets, so a QCoreApplication-based main is enough.
QTEST_GUILESS_MAIN(TestSettingsKeys)
#include "tst_settingskeys.moc"
