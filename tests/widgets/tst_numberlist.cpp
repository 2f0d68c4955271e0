/*
 * Compares NumberList, a drop-down of consecutive numbers, with a plain QComboBox filled with the
 * same numbers. Each row gives the first number, the count and a point size, where 0 keeps the
 * default font. The texts must match entry for entry, both size hints must be at least as wide as
 * the plain box's and no more than one '0' wider, and the heights must be equal.
 */
#include "widgets/NumberList.h"

#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QTest>

#include <utility>

using namespace tavrin;

// A number list must take at least the room a plain drop-down measuring every entry takes,
// so that no number is ever cut, and hardly more, so that the windows keep their layout.
class TestNumberList : public QObject {
    Q_OBJECT
private slots:
    void sizesAsEveryEntryMeasured_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("pointSize");
        QTest::newRow("hours") << 0 << 24 << 0;
        QTest::newRow("minutes") << 0 << 60 << 0;
        QTest::newRow("days of a month") << 1 << 31 << 0;
        QTest::newRow("a hundred") << 0 << 100 << 0;
        QTest::newRow("years") << 1990 << 120 << 0;
        QTest::newRow("one digit, large font") << 1 << 9 << 26;
        QTest::newRow("large font") << 0 << 60 << 26;
        // With no entries at all it must still size like an empty combo box.
        QTest::newRow("empty") << 0 << 0 << 0;
    }

    void sizesAsEveryEntryMeasured()
    {
        QFETCH(int, first);
        QFETCH(int, count);
        QFETCH(int, pointSize);
        NumberList list(first, count);
        QComboBox plain;
        for (int i = 0; i < count; ++i)
            plain.addItem(QString::number(first + i));
        // The font is set after both widgets are filled, so the hints checked below must follow a
        // font change.
        if (pointSize > 0) {
            QFont font = list.font();
            font.setPointSize(pointSize);
            list.setFont(font);
            plain.setFont(font);
        }
        QCOMPARE(list.count(), count);
        for (int i = 0; i < count; ++i)
            QCOMPARE(list.itemText(i), plain.itemText(i));

        // One digit's advance in the list's font is the slack: if a '0' is 7 pixels wide and the
        // plain box hints 40, the list may hint 40 to 47.
        const int slack = QFontMetrics(list.font()).horizontalAdvance(u'0');
        for (const auto& [ours, theirs] : {std::pair{list.sizeHint(), plain.sizeHint()},
                                           std::pair{list.minimumSizeHint(), plain.minimumSizeHint()}}) {
            QVERIFY2(ours.width() >= theirs.width(),
                     qPrintable(QStringLiteral("%1 < %2").arg(ours.width()).arg(theirs.width())));
            QVERIFY(ours.width() <= theirs.width() + slack);
            QCOMPARE(ours.height(), theirs.height());
        }
    }
};

QTEST_MAIN(TestNumberList)
#include "tst_numberlist.moc"
