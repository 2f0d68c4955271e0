#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace tavrin {

/// The settings file: an INI file of [section] and key=value lines in GBK with CR LF.
/// Every call opens, reads or changes and closes the file; there is no cache, so a value
/// written by one window is seen at once by any later read. Names match without regard to
/// the case of Latin letters. Writes replace the file atomically and fail silently.
class SettingsFile final {
public:
    explicit SettingsFile(QString path);

    const QString& path() const { return m_path; }

    /// Writes key=value into the section: an existing key is replaced where it stands, a new
    /// key goes to the end of its section, a new section to the end of the file. No value
    /// deletes the key; no key deletes the whole section.
    void WriteSetting(const QString& section, const std::optional<QString>& key,
                      const std::optional<QString>& value);

    /// The value parsed as a decimal integer from its start ("1234.5" gives 1234, "abc" 0);
    /// the default when the key is missing or its value empty.
    int ReadSettingInt(const QString& section, const QString& key, int defaultValue) const;

    /// The value without surrounding blanks and one pair of enclosing quotes, cut at 1023
    /// bytes and at its first NUL; the default when the key is missing.
    QString ReadSettingText(const QString& section, const QString& key, const QString& defaultValue) const;

    /// Whether the last write reached the disk (for diagnostics and tests only).
    bool lastWriteOk() const { return m_lastWriteOk; }

private:
    std::optional<QByteArray> rawValue(const QString& section, const QString& key) const;
    QList<QByteArray> readLines() const;

    QString m_path;
    bool m_lastWriteOk = true;
};

/// Compares two GBK names, ignoring the case of Latin letters only (never of trail bytes).
bool gbkNamesEqual(const QByteArray& a, const QByteArray& b);

} // namespace tavrin
