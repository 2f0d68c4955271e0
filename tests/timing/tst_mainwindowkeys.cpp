// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/StringTable.h"
#include "core/Types.h"
#include "support/Rig.h"
#include "timing/frmZhu.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QTest>

using namespace tavrin;

// The task boxes' windows from the keyboard, and the main window's lists as a screen reader
// names them (the system test keys.sh presses the same keys on X).
class TestMainWindowKeys : public QObject {
    Q_OBJECT
private:
    static void menuEvent(QWidget* box, QContextMenuEvent::Reason reason)
    {
        QContextMenuEvent event(reason, QPoint(2, 2), box->mapToGlobal(QPoint(2, 2)));
        QCoreApplication::sendEvent(box, &event);
    }

private slots:
    void theMenuKeysDoWhatTheRightButtonDoes_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QList<Ui::Window>>("opened");
        QTest::newRow("关闭程序") << int(ClosePrograms) << QList<Ui::Window>{Ui::Window::ClosePrograms};
        QTest::newRow("打开文件") << int(OpenFiles) << QList<Ui::Window>{Ui::Window::OpenFiles};
        QTest::newRow("文字提示") << int(TextReminder) << QList<Ui::Window>{Ui::Window::TextReminder};
        QTest::newRow("时间同步") << int(TimeSync) << QList<Ui::Window>{Ui::Window::TimeSync};
        QTest::newRow("锁定 has none") << int(Lock) << QList<Ui::Window>{};
    }
    void theMenuKeysDoWhatTheRightButtonDoes()
    {
        QFETCH(int, kind);
        QFETCH(QList<Ui::Window>, opened);
        test::Rig rig;
        frmZhu window(rig.model);
        QCheckBox* box = window.chk[kind];
        const auto once = [&](const char* how) {
            QVERIFY2(rig.ui.opened == opened, how);
            rig.ui.opened.clear();
        };
        // The right button: its release opens the window, the context menu that follows is
        // the same click.
        QTest::mouseRelease(box, Qt::RightButton);
        menuEvent(box, QContextMenuEvent::Mouse);
        once("right button");
        menuEvent(box, QContextMenuEvent::Keyboard); // the menu key
        once("menu key");
        QTest::keyClick(box, Qt::Key_F10, Qt::ShiftModifier);
        once("Shift+F10");
        QTest::keyClick(box, Qt::Key_F10);
        QTest::keyClick(box, Qt::Key_F10, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(rig.ui.opened.isEmpty());
        // The tooltip tells the keys where there is a window to open.
        QCOMPARE(box->toolTip().contains(LoadResText(Text::HintTaskMenuKey)), !opened.isEmpty());
    }

    void theNumberListsAreNamedByTheirUnits()
    {
        test::Rig rig;
        frmZhu window(rig.model);
        const QStringList units = {"小时", "分", "秒", "小时", "分", "秒", "日", "点", "分", "秒"};
        // Qt's own drop-down says its entry on Linux where a name is asked for.
        for (int k = MainWindowModel::CboCountdownHours; k < MainWindowModel::ComboCount; ++k) {
            QAccessibleInterface* list = QAccessible::queryAccessibleInterface(window.cbo[k]);
            QVERIFY(list);
            QCOMPARE(list->role(), QAccessible::ComboBox);
            QCOMPARE(list->text(QAccessible::Name), units.value(k - 1));
            QCOMPARE(list->text(QAccessible::Value), window.cbo[k]->currentText());
            QCOMPARE(list->childCount(), 1); // its entries
        }
    }
};

QTEST_MAIN(TestMainWindowKeys)
#include "tst_mainwindowkeys.moc"
