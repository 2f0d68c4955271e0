/*
 * Tests the text conversions of core/Gbk.h: toGbk and fromGbk, toGb18030 and fromGb18030 for
 * characters beyond GBK, and fromUtf8Strict with its validity flag. Fixed byte vectors check both
 * directions, and one test walks the whole GBK double-byte range through the system's iconv to
 * show that GB18030 reads and writes back each code unchanged. Bytes that cannot be read decode to
 * U+FFFD, and the optional bool reports it.
 */
#include "core/Gbk.h"

#include <QTest>

#include <iconv.h>

using namespace tavrin;

class TestGbk : public QObject {
    Q_OBJECT
private slots:
    void vectors_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        // Each row must encode to exactly these bytes and decode back to the same text; the empty
        // row checks that empty text gives an empty array.
        QTest::newRow("关机") << "关机" << QByteArray("\xB9\xD8\xBB\xFA");
        QTest::newRow("schedule caption")
            << "定时多次(高级)" << QByteArray("\xB6\xA8\xCA\xB1\xB6\xE0\xB4\xCE\x28\xB8\xDF\xBC\xB6\x29");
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
        // An invalid byte becomes one replacement character while the bytes around it still
        // decode.
        QCOMPARE(fromGbk(QByteArray("a\xFF"
                                    "b")),
                 QStringLiteral("a\uFFFDb"));
        // A lead byte at the end of the input with no trail byte is replaced, not dropped.
        QCOMPARE(fromGbk(QByteArray("\xB9")), QStringLiteral("\uFFFD")); // a cut double-byte character
    }

    void charactersGbkLacksSurvive_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        // These characters have no two-byte GBK code; GB18030 gives each a four-byte sequence,
        // which the rows fix exactly.
        QTest::newRow("ñ") << "Mañana"
                           << QByteArray("Ma\x81\x30\x8A\x39"
                                         "ana");
        QTest::newRow("ç") << "ç" << QByteArray("\x81\x30\x8A\x34");
        QTest::newRow("ß") << "ß" << QByteArray("\x81\x30\x89\x38");
        QTest::newRow("•") << "•" << QByteArray("\x81\x36\xA6\x31");
        QTest::newRow("™") << "™" << QByteArray("\x81\x36\xBE\x34");
        QTest::newRow("Hangul") << "한국어" << QByteArray("\x83\x36\x84\x33\x82\x37\xF4\x30\x83\x32\xEB\x35");
        QTest::newRow("emoji") << "😀" << QByteArray("\x94\x39\xFC\x36");
    }

    void charactersGbkLacksSurvive()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        const QByteArray encoded = toGb18030(text);
        // toGb18030 may not fall back to '?' for any character; the hex dump in the message shows
        // what it made.
        QVERIFY2(!encoded.contains('?'), encoded.toHex(' ').constData());
        QCOMPARE(encoded, bytes);
        bool valid = false;
        QCOMPARE(fromGb18030(encoded, &valid), text);
        QVERIFY(valid);
    }

    void euroKeepsTheCodePage936Byte()
    {
        // The euro sign encodes as the single byte 0x80, as in code page 936, and that byte reads
        // back as the euro sign.
        QCOMPARE(toGb18030(QStringLiteral("€5")), QByteArray("\x80"
                                                             "5"));
        QCOMPARE(fromGb18030(QByteArray("\x80"
                                        "5")),
                 QStringLiteral("€5"));
    }

    // Every double-byte character of a file written on Windows reads and writes back as the
    // same two bytes.
    void everyGbkCharacterKeepsItsBytes()
    {
        // iconv's own GBK table decides which codes are characters, so the list does not come from
        // Gbk.h itself.
        iconv_t gbk = iconv_open("UTF-16LE", "GBK");
        QVERIFY(gbk != reinterpret_cast<iconv_t>(-1));
        int checked = 0;
        QStringList changed;
        // Lead bytes 0x81 to 0xFE and trail bytes 0x40 to 0xFE without 0x7F make up the GBK
        // double-byte range.
        for (int lead = 0x81; lead <= 0xFE; ++lead) {
            for (int trail = 0x40; trail <= 0xFE; ++trail) {
                if (trail == 0x7F)
                    continue;
                char in[2] = {char(lead), char(trail)};
                char out[8];
                char* inPtr = in;
                char* outPtr = out;
                size_t inLeft = 2, outLeft = sizeof out;
                // Resets the converter's state so that a failed code cannot affect the next one.
                iconv(gbk, nullptr, nullptr, nullptr, nullptr);
                if (iconv(gbk, &inPtr, &inLeft, &outPtr, &outLeft) == size_t(-1))
                    continue; // not a character of GBK
                ++checked;
                const QByteArray bytes(in, 2);
                bool valid = false;
                const QString text = fromGb18030(bytes, &valid);
                // A code counts as changed when GB18030 calls it invalid or writes it back as
                // other bytes.
                if (!valid || toGb18030(text) != bytes)
                    changed << QString::fromLatin1(bytes.toHex());
            }
        }
        iconv_close(gbk);
        // Guards against an iconv that accepts almost no codes, which would let the test pass with
        // nothing checked.
        QVERIFY(checked > 21000);
        // Only the first 20 changed codes are printed, to keep the failure message short.
        QVERIFY2(changed.isEmpty(), qPrintable(changed.mid(0, 20).join(u' ')));
    }

    void validity()
    {
        bool valid = true;
        fromGb18030(QByteArray("a\xFF"), &valid);
        QVERIFY(!valid);
        // The UTF-8 byte order mark is dropped, and the rest decodes with valid set.
        QCOMPARE(fromUtf8Strict(QByteArray("\xEF\xBB\xBF"
                                           "Ma\xC3\xB1"
                                           "ana"),
                                &valid),
                 QStringLiteral("Mañana"));
        QVERIFY(valid);
        fromUtf8Strict(QByteArray("\xB9\xD8\xBB\xFA"), &valid); // 关机 in GBK
        QVERIFY(!valid);
    }

    void longTextSurvivesTheRoundTrip()
    {
        // 5000 copies of one double-byte character, then ASCII, check that the round trip does not
        // cut long input.
        const QString text = QString(5000, QChar(0x5173)) + QStringLiteral("end");
        QCOMPARE(fromGbk(toGbk(text)), text);
    }
};

QTEST_GUILESS_MAIN(TestGbk)
#include "tst_gbk.moc"
