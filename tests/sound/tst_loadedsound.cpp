#include "platform/linux/LoadedSound.h"

#include <QTemporaryDir>
#include <QTest>

using namespace tavrin;

// The module is loaded on the first sound and everything goes through it; without it the
// program keeps running silent and says why.
class TestLoadedSound : public QObject {
    Q_OBJECT
private slots:
    void firstSoundLoadsTheModule_data()
    {
        QTest::addColumn<bool>("moduleThere");
        QTest::addColumn<int>("kind");
        QTest::newRow("module next to the program") << true << int(SoundError::Kind::NotFound);
        QTest::newRow("module missing") << false << int(SoundError::Kind::Device);
    }
    void firstSoundLoadsTheModule()
    {
        QFETCH(bool, moduleThere);
        QFETCH(int, kind);
        QTemporaryDir empty;
        LoadedSound sound(moduleThere ? QStringLiteral(TAVRIN_SOUND_MODULE_DIR) : empty.path());
        // Nothing before the first sound needs the module.
        sound.close(QStringLiteral("a"));
        QCOMPARE(sound.state(QStringLiteral("a")), SoundOutput::State::Closed);

        const auto error = sound.play(QStringLiteral("a"), empty.filePath(QStringLiteral("none.wav")));
        QVERIFY(error);
        QCOMPARE(int(error->kind), kind);
        QCOMPARE(error->detail.isEmpty(), false);
        QCOMPARE(sound.state(QStringLiteral("a")), SoundOutput::State::Closed);
        // The second sound finds the module loaded, or missing, as the first left it.
        const auto again = sound.play(QStringLiteral("b"), QString());
        QVERIFY(again);
        QCOMPARE(int(again->kind), kind);
    }
};

QTEST_GUILESS_MAIN(TestLoadedSound)
#include "tst_loadedsound.moc"
