#include "core/Gbk.h"

#include <QTest>

using namespace tavrin;

class TestGbk : public QObject {
    Q_OBJECT
private slots:
    void vectors_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("关机") << "关机" << QByteArray("\xB9\xD8\xBB\xFA");
        QTest::newRow("schedule caption") << "定时多次(高级)"
                                          << QByteArray("\xB6\xA8\xCA\xB1\xB6\xE0\xB4\xCE\x28\xB8\xDF\xBC\xB6\x29");
        QTest::newRow("ASCII") << "C:\\a.exe" << QByteArray("C:\\a.exe");
        QTest::newRow("empty") << "" << QByteArray();
    }

    void vectors()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(toGbk(text), bytes);
        QCOMPARE(fromGbk(bytes), text);
    }

    void invalidBytesBecomeReplacementCharacters()
    {
        QCOMPARE(fromGbk(QByteArray("a\xFF" "b")), QStringLiteral("a\uFFFDb"));
        QCOMPARE(fromGbk(QByteArray("\xB9")), QStringLiteral("\uFFFD")); // a cut double-byte character
    }

    void longTextSurvivesTheRoundTrip()
    {
        const QString text = QString(5000, QChar(0x5173)) + QStringLiteral("end");
        QCOMPARE(fromGbk(toGbk(text)), text);
    }
};

QTEST_GUILESS_MAIN(TestGbk)
#include "tst_gbk.moc"
