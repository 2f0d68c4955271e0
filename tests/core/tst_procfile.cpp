/*
 * Tests KeptFile and readWholeFile, which read a file's whole content into an optional QByteArray.
 * KeptFile holds a descriptor open on a /proc entry and reads it again from the start each time.
 * For other paths it opens the file anew at each read, so replacements and removals show. An
 * absent optional means the read failed, with errno left as the failure set it; an empty file
 * gives an empty but present array.
 */
#include "core/ProcFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstdio>
#include <sys/prctl.h>

using namespace tavrin;

class TestProcFile : public QObject {
    Q_OBJECT
private slots:
    void keptProcEntryReadsTheLatestContent()
    {
        // The kernel regenerates a /proc entry at each read from its start, so a kept
        // descriptor must show a change made after it was opened.
        KeptFile comm(QStringLiteral("/proc/self/comm"));
        // PR_SET_NAME renames the calling thread, and /proc/self/comm shows the name followed by a
        // newline.
        QVERIFY(prctl(PR_SET_NAME, "tavrin-one") == 0);
        QCOMPARE(comm.read().value_or(QByteArray()), QByteArray("tavrin-one\n"));
        QVERIFY(prctl(PR_SET_NAME, "tavrin-two") == 0);
        QCOMPARE(comm.read().value_or(QByteArray()), QByteArray("tavrin-two\n"));
    }

    void keptProcEntryLongerThanOneBuffer()
    {
        // The maps of a Qt program run over several pages.
        KeptFile maps(QStringLiteral("/proc/self/maps"));
        const std::optional<QByteArray> first = maps.read();
        // More than 4096 bytes shows the read goes on past one buffer.
        QVERIFY(first && first->size() > 4096);
        const std::optional<QByteArray> again = maps.read();
        QVERIFY(again && again->endsWith('\n'));
        // Line counts are compared rather than bytes, because the content can differ from one
        // reading to the next.
        QCOMPARE(again->count('\n'), readWholeFile(QStringLiteral("/proc/self/maps"))->count('\n'));
    }

    void otherFilesAreOpenedForEachReading()
    {
        // A fixture file replaced or removed between readings is seen as it is now.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("meminfo"));
        // On failure QVERIFY returns from the lambda only.
        const auto write = [](const QString& to, const QByteArray& content) {
            QFile file(to);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        };
        write(path, "first\n");
        KeptFile kept(path);
        QCOMPARE(kept.read().value_or(QByteArray()), QByteArray("first\n"));

        const QString replacement = dir.filePath(QStringLiteral("new"));
        write(replacement, "second\n");
        // rename puts a new inode at the same path; a descriptor kept from before would still read
        // "first".
        QVERIFY(std::rename(QFile::encodeName(replacement).constData(),
                            QFile::encodeName(path).constData()) == 0);
        QCOMPARE(kept.read().value_or(QByteArray()), QByteArray("second\n"));

        QVERIFY(QFile::remove(path));
        // errno is cleared first, so the check below sees only what this read set.
        errno = 0;
        QVERIFY(!kept.read());
        QCOMPARE(errno, ENOENT);
        QVERIFY(!readWholeFile(path));
        QCOMPARE(errno, ENOENT);
    }

    void emptyFileIsEmptyNotMissing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("empty"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const std::optional<QByteArray> content = readWholeFile(path);
        // Present and empty, so a caller can tell an empty file from a failed read.
        QVERIFY(content && content->isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestProcFile)
#include "tst_procfile.moc"
