#include "widgets/StatusBox.h"

#include <QAccessible>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace tavrin;

class TestStatusBox : public QObject {
    Q_OBJECT
private slots:
    void sitsInALayoutAsAFramelessLineEdit()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* box = new StatusBox(&window);
        auto* edit = new QLineEdit(&window);
        edit->setFrame(false);
        layout->addWidget(box);
        layout->addWidget(edit);
        QCOMPARE(box->sizeHint(), edit->sizeHint());
        QCOMPARE(box->minimumSizeHint(), edit->minimumSizeHint());
        QCOMPARE(box->sizePolicy(), edit->sizePolicy());

        QFont big = window.font();
        big.setPointSize(big.pointSize() * 2);
        box->setFont(big);
        edit->setFont(big);
        QCOMPARE(box->sizeHint(), edit->sizeHint()); // measured again for the new font
    }

    void drawsItsTextCentredOnTheBase()
    {
        StatusBox box;
        box.resize(240, box.sizeHint().height());
        const QRgb base = box.palette().color(QPalette::Base).rgb();
        const QImage empty = box.grab().toImage();
        for (int x = 0; x < empty.width(); x += 7)
            QCOMPARE(empty.pixel(x, empty.height() / 2), base);

        box.setText(QStringLiteral("还剩时间：0天,0小时,4分,59秒"));
        QCOMPARE(box.text(), QStringLiteral("还剩时间：0天,0小时,4分,59秒"));
        const QImage drawn = box.grab().toImage();
        int left = drawn.width();
        int right = -1;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                if (drawn.pixel(x, y) != base) {
                    left = qMin(left, x);
                    right = qMax(right, x);
                }
            }
        }
        QVERIFY(right > left);
        QVERIFY(qAbs(left - (drawn.width() - 1 - right)) <= 3); // as much room on either side
    }

    void readsAsAReadOnlyTextBox()
    {
        StatusBox box;
        box.setAccessibleName(QStringLiteral("状态2"));
        box.setText(QStringLiteral("已过秒数：5秒"));
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&box);
        QVERIFY(a);
        QCOMPARE(a->role(), QAccessible::EditableText);
        QVERIFY(a->state().readOnly);
        QCOMPARE(a->text(QAccessible::Name), QStringLiteral("状态2"));
        QCOMPARE(a->text(QAccessible::Value), QStringLiteral("已过秒数：5秒"));
        QAccessibleTextInterface* text = a->textInterface();
        QVERIFY(text);
        QCOMPARE(text->characterCount(), 7);
        QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("已过秒数：5秒"));
        QCOMPARE(text->text(5, 6), QStringLiteral("5"));
        box.setText(QStringLiteral("已过秒数：6秒"));
        QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("已过秒数：6秒"));
    }
};

QTEST_MAIN(TestStatusBox)
#include "tst_statusbox.moc"
