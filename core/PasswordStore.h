#pragma once

#include <QString>

namespace tavrin {

/// The open-program password and the login marker, in a file of their own in the settings
/// folder that only its owner may read or write. The file keeps a slow, salted hash of the
/// password (Argon2id), never the password, so a check compares against the hash and nothing
/// can read the password back. No password is kept as an empty hash, which an empty entry
/// matches. A file that is not what this class writes (a link, a folder, another owner, other
/// rights, damaged content) is refused: nothing is read from it and nothing matches.
class PasswordStore final {
public:
    explicit PasswordStore(QString path);

    /// The store's name in the settings folder.
    static QString fileName();

    const QString& path() const { return m_path; }

    /// Reads the file. A missing file holds no password and no marker. False when the file
    /// is refused; refusal() then says why, naming the file.
    bool load();

    bool isRefused() const { return !m_refusal.isEmpty(); }
    /// Why the file is refused, in the user's words, with what to do; empty when it is not.
    const QString& refusal() const { return m_refusal; }

    /// Whether start-up asks for the password.
    bool hasLoginMarker() const { return !isRefused() && m_marker; }
    /// Whether a password other than the empty one is in effect.
    bool hasPassword() const { return !isRefused() && !m_forgotten && !m_hash.isEmpty(); }

    /// Whether \a text is the password in effect: an empty text matches no password. Takes as
    /// long as the hash is slow (a tenth of a second), on purpose. Never true while refused.
    bool matches(const QString& text) const;

    /// Stores \a text's hash in place of the password (an empty text: no password); the
    /// marker stays. False when the file is refused or cannot be written; \a reason then
    /// says why.
    bool savePassword(const QString& text, QString* reason = nullptr);
    /// Sets or removes the login marker; the password stays.
    bool setLoginMarker(bool on, QString* reason = nullptr);

    /// The password in effect is the empty one until the next save, while the stored hash
    /// stays for the next run (what restoring the defaults does).
    void forgetForThisRun() { m_forgotten = true; }

    /// Wrong entries in a row; the next right one starts again from 0.
    int wrongInARow() const { return m_wrongInARow; }
    /// Counts a check of the user's entry (what a window calls after matches()).
    void countEntry(bool right) { m_wrongInARow = right ? 0 : m_wrongInARow + 1; }
    /// How long the next try waits after \a wrongInARow wrong entries: nothing for the first
    /// two, then one second doubling each time, up to half a minute.
    static int retryDelayMs(int wrongInARow);

private:
    bool write(const QString& hash, bool marker, QString* reason);

    QString m_path;
    QString m_refusal;
    QString m_hash;
    bool m_marker = false;
    bool m_forgotten = false;
    int m_wrongInARow = 0;
};

} // namespace tavrin
