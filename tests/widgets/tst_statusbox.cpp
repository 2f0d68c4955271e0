/*
 * Tests StatusBox, a read-only status line, and StatusPanel, which lays several of them out and
 * draws their text itself. The checks compare pixels grabbed from the widgets: inkSpan finds the
 * columns that differ from the palette's Base colour, which is how centring, emptiness and
 * agreement with a lone box are judged, and PaintLog gathers the regions repainted after a change.
 * Other tests check that a box sizes like a frameless QLineEdit and that accessibility tools see
 * it as read-only editable text.
 */
#include "widgets/LineGlyphs.h"
#include "widgets/StatusBox.h"

#include <QAccessible>
#include <QImage>
#include <QLayout>
#include <QLineEdit>
#include <QPaintEvent>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

using namespace tavrin;

namespace {

/// The leftmost and rightmost columns of \a area that differ from \a base; right < left when none.
std::pair<int, int> inkSpan(const QImage& image, const QRect& area, QRgb base)
{
    // Starting left past the right edge and right before the left edge means an area with no
    // differing pixel returns right < left, which callers read as nothing drawn.
    int left = area.right() + 1;
    int right = area.left() - 1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            // Any colour other than base counts, anti-aliased edges included.
            if (image.pixel(x, y) != base) {
                left = qMin(left, x);
                right = qMax(right, x);
            }
        }
    }
    return {left, right};
}

/// Records the region each paint event of a widget covers.
class PaintLog final : public QObject {
public:
    QRegion painted;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        // Returning false lets the paint event go on to the widget; the filter only watches.
        return false;
    }
};

} // namespace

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
        // Equal hints and size policy let a StatusBox take a frameless QLineEdit's place in a
        // layout without moving anything.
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
        // Every seventh pixel of the middle row is checked, which is enough to show an empty box
        // draws only its base.
        for (int x = 0; x < empty.width(); x += 7)
            QCOMPARE(empty.pixel(x, empty.height() / 2), base);

        box.setText(QStringLiteral("还剩时间：0天,0小时,4分,59秒"));
        QCOMPARE(box.text(), QStringLiteral("还剩时间：0天,0小时,4分,59秒"));
        const QImage drawn = box.grab().toImage();
        const auto [left, right] = inkSpan(drawn, drawn.rect(), base);
        QVERIFY(right > left);
        // The left and right margins of the ink may differ by at most 3 pixels.
        QVERIFY(qAbs(left - (drawn.width() - 1 - right)) <= 3); // as much room on either side
    }

    void panelDrawsItsLinesAndRepaintsAChangedOne()
    {
        StatusPanel panel;
        StatusBox* first = panel.addLine();
        StatusBox* second = panel.addLine();
        panel.resize(260, panel.sizeHint().height());
        // activate places the lines now, so their geometry is valid before the grab.
        panel.layout()->activate();
        first->setText(QStringLiteral("还剩时间：0天,0小时,4分,59秒"));
        const QRgb base = first->palette().color(QPalette::Base).rgb();
        const QImage drawn = panel.grab().toImage();
        // Only the first line's rectangle is searched, and its margins are measured from that
        // rectangle's own edges.
        const auto [left, right] = inkSpan(drawn, first->geometry(), base);
        QVERIFY(right > left);
        QVERIFY(qAbs((left - first->x()) - (first->geometry().right() - right)) <= 3);
        const auto [emptyLeft, emptyRight] = inkSpan(drawn, second->geometry(), base);
        // The second line has no text and must show no ink.
        QVERIFY(emptyRight < emptyLeft);

        // A line's change must reach the panel, which does the drawing.
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        PaintLog log;
        panel.installEventFilter(&log);
        second->setText(QStringLiteral("已过秒数：6秒"));
        // QTRY_VERIFY processes events and retries until a paint covering the second line's
        // rectangle has reached the panel.
        QTRY_VERIFY(log.painted.contains(second->geometry()));
        const QImage changed = panel.grab().toImage();
        const auto [newLeft, newRight] = inkSpan(changed, second->geometry(), base);
        QVERIFY(newRight > newLeft);
    }

    // The panel draws from glyphs looked up once per character; what it draws must stand
    // where the ordinary text drawing of a lone box puts it.
    void panelTextStandsWhereOrdinaryTextDoes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("byGlyphs");
        QTest::newRow("Han, digits, punctuation") << QStringLiteral("还剩时间：0天,0小时,4分,59秒") << true;
        QTest::newRow("Latin") << QStringLiteral("12,345 KB (12 MB) Wi-Fi") << true;
        QTest::newRow("joining script") << QStringLiteral("برنامج 12") << false;
        QTest::newRow("combining mark") << QStringLiteral("e\u0301 12") << false;
    }
    void panelTextStandsWhereOrdinaryTextDoes()
    {
        QFETCH(QString, text);
        QFETCH(bool, byGlyphs);
        // width() has no value for the joining script or the combining mark, so those rows cover
        // text the glyph lookup does not handle; in either case the ink must match the lone box
        // within one pixel.
        QCOMPARE(LineGlyphs(QFont()).width(text).has_value(), byGlyphs);

        StatusPanel panel;
        StatusBox* line = panel.addLine();
        panel.resize(300, panel.sizeHint().height());
        panel.layout()->activate();
        line->setText(text);
        StatusBox lone;
        lone.resize(line->size());
        lone.setText(text);
        const QRgb base = line->palette().color(QPalette::Base).rgb();
        // Grabbing just the line's rectangle gives an image the size of the lone box, so both
        // spans are measured from x = 0.
        const QImage inPanel = panel.grab(line->geometry()).toImage();
        const QImage alone = lone.grab().toImage();
        const auto [left, right] = inkSpan(inPanel, inPanel.rect(), base);
        const auto [aloneLeft, aloneRight] = inkSpan(alone, alone.rect(), base);
        QVERIFY(right > left);
        QVERIFY2(
            qAbs(left - aloneLeft) <= 1 && qAbs(right - aloneRight) <= 1,
            qPrintable(
                QStringLiteral("%1-%2 against %3-%4").arg(left).arg(right).arg(aloneLeft).arg(aloneRight)));
    }

    // A tick that changes a digit draws only its columns again; what is on the screen then
    // is what a whole new paint gives.
    void aChangedDigitRepaintsOnlyItsColumns()
    {
        StatusPanel panel;
        StatusBox* line = panel.addLine();
        panel.resize(300, panel.sizeHint().height());
        line->setText(QStringLiteral("还剩时间：0天,0小时,59分,57秒"));
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        PaintLog log;
        panel.installEventFilter(&log);
        line->setText(QStringLiteral("还剩时间：0天,0小时,59分,56秒"));
        QTRY_VERIFY(!log.painted.isEmpty());
        const QRect painted = log.painted.boundingRect();
        // Going from 57 to 56 alters one digit, so the repainted area must be narrower than a
        // quarter of the line.
        QVERIFY2(painted.width() < line->width() / 4, qPrintable(QString::number(painted.width())));
        QVERIFY(painted.intersects(line->geometry()));
        // The screen grab shows what the partial repaint left behind, and it must equal a fresh
        // full paint of the panel.
        const QImage onScreen = panel.screen()->grabWindow(panel.winId()).toImage();
        const QImage whole = panel.grab().toImage();
        QCOMPARE(onScreen.convertToFormat(QImage::Format_RGB32), whole.convertToFormat(QImage::Format_RGB32));
    }

    void readsAsAReadOnlyTextBox()
    {
        StatusBox box;
        box.setAccessibleName(QStringLiteral("状态2"));
        box.setText(QStringLiteral("已过秒数：5秒"));
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&box);
        QVERIFY(a);
        // The box reports the EditableText role with the read-only state, as a read-only line edit
        // does.
        QCOMPARE(a->role(), QAccessible::EditableText);
        QVERIFY(a->state().readOnly);
        QCOMPARE(a->text(QAccessible::Name), QStringLiteral("状态2"));
        QCOMPARE(a->text(QAccessible::Value), QStringLiteral("已过秒数：5秒"));
        QAccessibleTextInterface* text = a->textInterface();
        QVERIFY(text);
        // Seven characters: four Han characters, the full-width colon, the digit and the final
        // character, so the digit sits at index 5.
        QCOMPARE(text->characterCount(), 7);
        QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("已过秒数：5秒"));
        QCOMPARE(text->text(5, 6), QStringLiteral("5"));
        box.setText(QStringLiteral("已过秒数：6秒"));
        // The interface queried earlier gives the new text after setText, so it reads the box's
        // current text each time.
        QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("已过秒数：6秒"));
    }
};

QTEST_MAIN(TestStatusBox)
#include "tst_statusbox.moc"
