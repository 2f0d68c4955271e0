#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace tavrin::test {

/// A fixture tree from tests/fixtures.
inline QString fixture(const QString& name)
{
    return qEnvironmentVariable("TAVRIN_TEST_FIXTURES") + QLatin1Char('/') + name;
}

/// A scratch root folder holding the pseudo files a probe reads, rewritten between readings.
class ProcTree final {
public:
    ProcTree() { QVERIFY(m_dir.isValid()); }

    QString root() const { return m_dir.path(); }

    void write(const QString& relative, const QByteArray& content)
    {
        const QString path = m_dir.filePath(relative);
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(content), content.size());
    }

    void remove(const QString& relative) { QVERIFY(QFile::remove(m_dir.filePath(relative))); }

    /// Copies the regular files of a fixture tree in.
    void copyFixture(const QString& name)
    {
        const QDir source(fixture(name));
        QVERIFY(source.exists());
        QDirIterator it(source.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            write(source.relativeFilePath(path), file.readAll());
        }
    }

private:
    QTemporaryDir m_dir;
};

} // namespace tavrin::test
