#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

namespace tavrin {

/// \a relative (such as "proc/meminfo") inside the root folder the probes read from; the root
/// is "/" on a real machine and a fixture tree in tests.
QString underRoot(const QString& root, const QString& relative);

/// The whole content of a small file such as a /proc entry, or nothing when it cannot be
/// read. Pseudo files report size 0, so this reads until the end instead of trusting stat.
std::optional<QByteArray> readWholeFile(const QString& path);

/// A small file read again and again, such as /proc/meminfo once a second. A /proc entry is
/// generated afresh by each read from its start, so its descriptor stays open between
/// readings and its path is not looked up again; any other file may be replaced in between
/// and is opened for each reading.
class KeptFile final {
public:
    explicit KeptFile(QString path);
    ~KeptFile();
    KeptFile(const KeptFile&) = delete;
    KeptFile& operator=(const KeptFile&) = delete;

    const QString& path() const { return m_path; }

    /// As readWholeFile; errno tells why when nothing is returned.
    std::optional<QByteArray> read();

private:
    void close();

    QString m_path;
    QByteArray m_encodedPath;
    bool m_keep;
    int m_fd = -1;
};

/// The lines of \a text without their line feeds; views into \a text.
QList<QByteArrayView> splitLines(QByteArrayView text);

/// The number after "\a key:" on a "Key:   value unit" line, as in /proc/meminfo and
/// /proc/PID/status; nothing when the key or its number is missing.
std::optional<qint64> keyedNumber(QByteArrayView text, QByteArrayView key);

} // namespace tavrin
