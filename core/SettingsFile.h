#pragma once

#include "core/SettingsKeys.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace tavrin {

class Ui;

/// Whether \a text holds a CR or an LF, which no settings value or list entry may hold:
/// the next write would make the text after it a line of its own.
bool hasLineBreak(const QString& text);
/// The message that refuses a text with a line break that the user gave for \a what
/// (a field's name, or the text itself).
QString lineBreakRefusedText(const QString& what);

/// The most a settings or list file may hold; a larger one is never read whole.
constexpr qint64 MaxTextFileBytes = qint64(10) * 1024 * 1024;

/// The settings file: an INI file of [section] and key=value lines in GB18030 with CR LF.
/// Every call opens, reads or changes and closes the file; there is no cache, so a value
/// written by one window is seen at once by any later read. Names match without regard to
/// the case of Latin letters. Writes take an advisory lock around reading, changing and
/// replacing the file, so two instances keep each other's keys, and replace it atomically.
class SettingsFile final {
public:
    explicit SettingsFile(QString path);

    const QString& path() const { return m_path; }

    /// Where refusals and failed writes are told; without one they are only logged. A write
    /// that fails is told once for the life of this object (one run of the program).
    void setUi(Ui* ui) { m_ui = ui; }

    /// Writes key=value into the section: an existing key is replaced where it stands, a new
    /// key goes to the end of its section, a new section to the end of the file. No value
    /// deletes the key; no key deletes the whole section. A section, key or value holding a
    /// line break is refused with a message and nothing is written. False when the file was
    /// not changed as asked.
    bool WriteSetting(const QString& section, const std::optional<QString>& key,
                      const std::optional<QString>& value);

    /// The value parsed as a decimal integer from its start ("1234.5" gives 1234, "abc" 0);
    /// the default when the key is missing or its value empty.
    int ReadSettingInt(const QString& section, const QString& key, int defaultValue) const;

    /// The value without surrounding blanks and one pair of enclosing quotes, cut at 1023
    /// bytes and at its first NUL; the default when the key is missing.
    QString ReadSettingText(const QString& section, const QString& key, const QString& defaultValue) const;

    /// The same three for a key of the table; a read without a default takes the table's.
    bool write(const SettingKey& key, const std::optional<QString>& value)
    {
        return WriteSetting(key.sectionName(), key.keyName(), value);
    }
    int readInt(const SettingKey& key, int defaultValue) const
    {
        return ReadSettingInt(key.sectionName(), key.keyName(), defaultValue);
    }
    QString read(const SettingKey& key) const { return read(key, key.defaultValue()); }
    QString read(const SettingKey& key, const QString& defaultValue) const
    {
        return ReadSettingText(key.sectionName(), key.keyName(), defaultValue);
    }

    /// Whether the last write reached the disk (for diagnostics and tests only).
    bool lastWriteOk() const { return m_lastWriteOk; }

    /// While a batch lives, the writes through this file are collected (each still checked
    /// for line breaks) and every read sees them; when the outermost batch ends they replace
    /// the file once, under the lock, on top of what the file holds then, so another
    /// instance's keys stay. A kill before that leaves the file as it was.
    class Batch final {
    public:
        explicit Batch(SettingsFile& file) : m_file(file) { ++m_file.m_batchDepth; }
        ~Batch()
        {
            if (--m_file.m_batchDepth == 0)
                m_file.flush();
        }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        SettingsFile& m_file;
    };

private:
    struct PendingWrite {
        QString section;
        std::optional<QString> key;
        std::optional<QString> value;
    };

    /// Puts the pending writes into the file in one replacement; false when that failed.
    bool flush();
    std::optional<QByteArray> rawValue(const QString& section, const QString& key) const;
    /// The file's lines; nothing when the file is missing or cannot be taken as a settings
    /// file (then \a failure says why).
    std::optional<QList<QByteArray>> readLines(QString* failure = nullptr) const;
    void reportWriteFailure(const QString& reason);

    QString m_path;
    Ui* m_ui = nullptr;
    bool m_lastWriteOk = true;
    bool m_failureReported = false;
    int m_batchDepth = 0;
    QList<PendingWrite> m_pending;
};

/// Compares two GB18030 names, ignoring the case of Latin letters only (never of trail bytes).
bool gbkNamesEqual(const QByteArray& a, const QByteArray& b);

} // namespace tavrin
