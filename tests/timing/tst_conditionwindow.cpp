/*
 * Checks three ConditionWindow subclasses against a settings file in a temporary directory, with a
 * scripted UI recording any messages. Each test seeds the file, builds a window, edits its combo
 * boxes or text box, and reads back what apply, OK, Cancel or confirm wrote. Together they cover
 * restoring a history list, rejecting non-numeric input, falling back to defaults when a packed
 * value has the wrong length, and trimming a program name.
 */
#include "core/SettingsFile.h"
#include "core/StringTable.h"
#include "support/ScriptedUi.h"
#include "timing/ConditionWindow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace tavrin;

class TestConditionWindow : public QObject {
    Q_OBJECT
private slots:
    void memoryWindowRestoresAndChecksItsNumber()
    {
        QTemporaryDir dir;
        SettingsFile file(dir.filePath("tavrin.ini"));
        // Entries 0 and 1 both hold 300, and the restored list has two items, so the duplicate is
        // merged.
        file.WriteSetting("内存监测历史纪录", "0", "300");
        file.WriteSetting("内存监测历史纪录", "1", "300");
        file.WriteSetting("内存监测历史纪录", "2", "100");
        file.WriteSetting("内存监测", "组合框", "01020301");
        test::ScriptedUi ui;
        FrmNcjc window(file, ui);
        QComboBox* number = window.Co[ConditionWindow::CoSecondField];
        QVERIFY(number);
        QCOMPARE(number->currentText(), QStringLiteral("300"));
        QCOMPARE(number->count(), 2);
        QCOMPARE(window.Co[ConditionWindow::CoChoice]->currentText(), QStringLiteral("小于"));

        // Text that is not a whole number makes Apply show exactly one message.
        number->setCurrentText("abc");
        window.cb[ConditionWindow::CbApply]->click(); // 应用
        QCOMPARE(ui.shown, QStringList{LoadResText(Text::EnterWholeNumberToMax)});
        QCOMPARE(file.ReadSettingText("内存监测历史纪录", "0", {}), QStringLiteral("0"));

        // OK with 4096 stores it at history entry 1, leaves 100 at entry 3, and keeps the packed
        // combo string unchanged.
        number->setCurrentText("4096");
        window.cb[ConditionWindow::CbOk]->click(); // 确定
        QCOMPARE(file.ReadSettingText("内存监测历史纪录", "1", {}), QStringLiteral("4096"));
        QCOMPARE(file.ReadSettingText("内存监测历史纪录", "3", {}), QStringLiteral("100"));
        QCOMPARE(file.ReadSettingText("内存监测", "组合框", {}), QStringLiteral("01020301"));
    }

    void cpuWindowWithAWrongLengthStartsAtTheDefault()
    {
        QTemporaryDir dir;
        SettingsFile file(dir.filePath("tavrin.ini"));
        // Four digits do not match the expected length, so the window starts from the defaults 0,
        // 0, 59, 0, 0.
        file.WriteSetting("CPU 监测", "组合框", "0001");
        test::ScriptedUi ui;
        FrmCPUjc window(file, ui);
        QCOMPARE(window.current().co, (std::vector<int>{0, 0, 59, 0, 0}));
        window.Co[ConditionWindow::CoSecondField]->setCurrentIndex(100);
        // Cancel leaves the seeded value in place. confirm then writes five fields of three digits
        // each.
        window.cb[ConditionWindow::CbCancel]->click(); // 取消 writes nothing
        QCOMPARE(file.ReadSettingText("CPU 监测", "组合框", {}), QStringLiteral("0001"));
        window.confirm();
        QCOMPARE(file.ReadSettingText("CPU 监测", "组合框", {}), QStringLiteral("000000059000100"));
    }

    void programWindowKeepsTheTrimmedName()
    {
        QTemporaryDir dir;
        SettingsFile file(dir.filePath("tavrin.ini"));
        test::ScriptedUi ui;
        FrmCxjc window(file, ui, nullptr);
        // The minutes list offers 100 entries.
        QCOMPARE(window.Co[ConditionWindow::CoMinutes]->count(), 100);
        window.te->setText("  gedit  ");
        // Apply strips the surrounding spaces and packs the combo boxes as four two-digit fields.
        window.apply();
        QCOMPARE(file.ReadSettingText("程序监测", "文本框", {}), QStringLiteral("gedit"));
        QCOMPARE(file.ReadSettingText("程序监测", "组合框", {}), QStringLiteral("00005900"));
    }
};

QTEST_MAIN(TestConditionWindow)
#include "tst_conditionwindow.moc"
