/*
 * Tests the about window frmRizuDo against a fake platform, a scripted UI that records each
 * message shown, and a settings file in a temporary folder. Each test builds a fresh window
 * through make(), which passes the settings, the fake machine, clock and desktop session, the
 * program name and two one-colour icons; init empties the file and the recorded calls before every
 * test. The tests cover the title and labels, how an activated link reaches the machine's opener
 * and how its failures are worded, the tab order over the links, the stored checkbox, closing, and
 * the icon blinking with the clock.
 */
#include "about/frmRizuDo.h"
#include "core/SecondTimer.h"
#include "core/SettingsFile.h"
#include "core/StringTable.h"
#include "platform/fake/FakePlatform.h"
#include "support/ScriptedUi.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace tavrin;

namespace {

// A one-colour icon, so the pixel at its centre tells which of the two icons is shown.
QIcon solid(Qt::GlobalColor colour)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

} // namespace

class TestAbout : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    FakePlatform m_fake;
    test::ScriptedUi m_ui;
    std::unique_ptr<SettingsFile> m_settings;

    // With a trailing slash; the link tests expect exactly this string in the fake machine's
    // recorded call.
    QString folder() const { return m_dir.path() + u'/'; }
    std::unique_ptr<frmRizuDo> make()
    {
        // White goes in as the first icon and red as the second; the blink test expects white at
        // first and red after one blink.
        return std::make_unique<frmRizuDo>(frmRizuDo::Links{*m_settings, m_fake.machine, m_ui, m_fake.clock,
                                                            m_fake.desktopSession, QStringLiteral("Tavrin"),
                                                            solid(Qt::white), solid(Qt::red), folder()});
    }
    QRgb iconColour(const frmRizuDo& w) const
    {
        // The centre pixel of a one-colour icon is that icon's colour, whatever scaling the label
        // applies.
        const QImage image = w.Im->pixmap().toImage();
        return image.pixel(image.width() / 2, image.height() / 2);
    }

private slots:
    void init()
    {
        // Removing the file before a new SettingsFile is made keeps a checkbox stored by one test
        // out of the next.
        QFile::remove(folder() + QStringLiteral("tavrin.ini"));
        m_settings = std::make_unique<SettingsFile>(folder() + QStringLiteral("tavrin.ini"));
        m_fake.machine.calls.clear();
        m_fake.machine.openResults.clear();
        m_ui.shown.clear();
    }

    void showsTheBuildsNameAndVersion()
    {
        // The version CMake's project() gives, through the generated header.
        const QStringList version = QStringLiteral(TAVRIN_TEST_VERSION).split(u'.');
        auto w = make();
        QCOMPARE(w->windowTitle(), QStringLiteral("关于"));
        QCOMPARE(w->lbl[frmRizuDo::LblName]->text(),
                 QStringLiteral("Tavrin V%1.%2").arg(version.value(0), version.value(1)));
        QVERIFY(!w->lbl[frmRizuDo::LblLegal]->text().isEmpty());
        QVERIFY(w->lbl[frmRizuDo::LblWeb]->text().contains(QStringLiteral("网站 ")));
        QVERIFY(w->lbl[frmRizuDo::LblMail]->text().contains(QStringLiteral("邮箱 ")));
    }

    void theLinksGoToTheOpener_data()
    {
        QTest::addColumn<int>("label");
        QTest::addColumn<QString>("link");
        QTest::newRow("mail") << int(frmRizuDo::LblMail) << LoadResText(Text::SupportAddress);
        QTest::newRow("web site") << int(frmRizuDo::LblWeb) << LoadResText(Text::WebSite);
    }
    void theLinksGoToTheOpener()
    {
        QFETCH(int, label);
        QFETCH(QString, link);
        // Guards the string table: both links must be mail or web addresses.
        QVERIFY(link.startsWith(QStringLiteral("mailto:")) || link.startsWith(QStringLiteral("https://")));
        auto w = make();
        // Emitting linkActivated stands in for a click; the fake machine records the opening, and
        // on success no message may be shown.
        emit w->lbl[label]->linkActivated(link);
        QCOMPARE(m_fake.machine.calls, QStringList{QStringLiteral("Link %1 in %2").arg(link, folder())});
        QVERIFY(m_ui.shown.isEmpty());
    }

    void aLinkThatDoesNotOpenIsToldInWords_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("told");
        QTest::newRow("no opener") << int(OpenResult::NoOpener) << 0 << QStringLiteral("请安装 xdg-utils");
        QTest::newRow("no program for links")
            << int(OpenResult::NoHandler) << 3 << QStringLiteral("：找不到打开链接的程序。");
        QTest::newRow("the program failed")
            << int(OpenResult::Failed) << 4 << QStringLiteral("：打开链接的程序没能打开它。");
    }
    void aLinkThatDoesNotOpenIsToldInWords()
    {
        QFETCH(int, status);
        QFETCH(int, exitCode);
        QFETCH(QString, told);
        const QString link = LoadResText(Text::WebSite);
        // openResults makes the fake machine answer this link with the given status and exit code,
        // so each failure wording can be checked.
        m_fake.machine.openResults.insert(link, {OpenResult::Status(status), exitCode});
        make()->openLink(frmRizuDo::LblWeb);
        QCOMPARE(m_ui.shown.size(), 1);
        QVERIFY2(m_ui.shown[0].contains(link) && m_ui.shown[0].contains(told), qPrintable(m_ui.shown[0]));
        // No exit code, and no word of files where the opener itself is there.
        QVERIFY(!m_ui.shown[0].contains(QStringLiteral("退出码")));
        // Only the missing-opener row may speak of files.
        QVERIFY(status == OpenResult::NoOpener || !m_ui.shown[0].contains(QStringLiteral("文件")));
    }

    void eachLinkIsOneMarkedTabStop()
    {
        auto w = make();
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        const auto press = [&](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
        // The focus starts on Command1, so Enter closes the window until a link takes the focus.
        QCOMPARE(QApplication::focusWidget(), w->Command1);
        // Each stop and where it lands; a link is marked as it takes the focus.
        QLabel* web = w->lbl[frmRizuDo::LblWeb];
        QLabel* mail = w->lbl[frmRizuDo::LblMail];
        // Tab goes web, mail, checkbox, and Backtab walks the same stops back to Command1.
        const QList<std::pair<Qt::Key, QWidget*>> stops = {
            {Qt::Key_Tab, web},      {Qt::Key_Tab, mail},    {Qt::Key_Tab, w->chk},
            {Qt::Key_Backtab, mail}, {Qt::Key_Backtab, web}, {Qt::Key_Backtab, w->Command1}};
        for (const auto& [key, to] : stops) {
            press(key);
            QCOMPARE(QApplication::focusWidget(), to);
            if (to == web || to == mail)
                QVERIFY(static_cast<QLabel*>(to)->hasSelectedText());
        }
        // Enter on a marked link opens it.
        press(Qt::Key_Tab);
        press(Qt::Key_Return);
        QCOMPARE(m_fake.machine.calls,
                 QStringList{QStringLiteral("Link %1 in %2").arg(LoadResText(Text::WebSite), folder())});
        // Opening a link leaves the window open.
        QVERIFY(w->isVisible());
    }

    void theCheckboxIsStoredAtEachClick()
    {
        auto w = make();
        QVERIFY(!w->chk->isChecked());
        w->chk->click();
        // The value is written at the click itself, before the window closes.
        QCOMPARE(m_settings->ReadSettingText(QStringLiteral("关于"), QStringLiteral("复选框"), {}),
                 QStringLiteral("1"));
        QVERIFY(make()->chk->isChecked()); // the next opening shows it
        w->chk->click();
        QCOMPARE(m_settings->ReadSettingText(QStringLiteral("关于"), QStringLiteral("复选框"), {}),
                 QStringLiteral("0"));
    }

    void escLeavesItOpenAndCloseClosesIt()
    {
        auto w = make();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // Escape, which a QDialog would take as reject, leaves the window visible.
        QTest::keyClick(w.get(), Qt::Key_Escape);
        QVERIFY(w->isVisible());
        QCOMPARE(w->focusWidget(), w->Command1); // Enter closes rather than following a link
        QTest::keyClick(w.get(), Qt::Key_Return);
        QVERIFY(!w->isVisible());
        // Enter on Command1 accepts the dialog.
        QCOMPARE(w->result(), int(QDialog::Accepted));
        // The close box closes it too.
        w->show();
        // True means nothing refused the close.
        QVERIFY(w->close());
        QVERIFY(!w->isVisible());
    }

    void theIconBlinksWithTheClockOnlyWhileShown()
    {
        // A fixed start lets each advanceSeconds(1) move the fake clock by exactly one second.
        m_fake.clock.setNow(QDateTime(QDate(2026, 12, 12), QTime(21, 0, 0)));
        auto w = make();
        // The timer runs only from show to close; a window made but not shown does not tick.
        QVERIFY(!w->ti->isActive());
        w->show();
        QVERIFY(w->ti->isActive());
        QCOMPARE(iconColour(*w), QColor(Qt::white).rgb());
        m_fake.clock.advanceSeconds(1);
        // blink is called directly after the clock moves, with no wait for the timer; each second
        // swaps the two icons.
        w->blink();
        QCOMPARE(iconColour(*w), QColor(Qt::red).rgb());
        m_fake.clock.advanceSeconds(1);
        w->blink();
        QCOMPARE(iconColour(*w), QColor(Qt::white).rgb());
        w->close();
        QVERIFY(!w->ti->isActive());
    }
};

QTEST_MAIN(TestAbout)
#include "tst_frmrizudo.moc"
