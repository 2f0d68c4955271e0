/*
 * Keeps the open-program password's hash and the login marker in a small private file. load()
 * opens the file without following links and checks it through fstat on that same descriptor: a
 * regular file, owned by the effective user, with mode 0600 and at most 4096 bytes. It then reads
 * the file and parses it strictly; any failure sets m_refusal and clears the hash and the marker.
 * savePassword() and setLoginMarker() hold a FileLock, load again so the other value stays as
 * another instance left it, and write() replaces the whole file through a temporary file, fsync
 * and rename. matches() verifies text against the loaded hash with libsodium.
 */
#include "core/PasswordStore.h"

#include "core/FileIo.h"
#include "core/Log.h"
#include "core/StringTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrin {

namespace {

constexpr qint64 MaxStoreBytes = 4096;
const QByteArray PasswordPrefix = QByteArrayLiteral("password=");
const QByteArray MarkerLine = QByteArrayLiteral("login");
const QByteArray HashPrefix = QByteArrayLiteral("$argon2id$");

bool sodiumReady()
{
    // sodium_init runs once and its result is kept; if it fails, matches() refuses any non-empty
    // text and savePassword() cannot hash.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

/// The password's bytes, wiped when they go.
class SecretBytes final {
public:
    explicit SecretBytes(const QString& text) : m_bytes(text.toUtf8()) {}
    // The UTF-8 copy is zeroed when the object ends; copying is deleted so each instance wipes the
    // one buffer it holds.
    ~SecretBytes() { sodium_memzero(m_bytes.data(), size_t(m_bytes.size())); }
    SecretBytes(const SecretBytes&) = delete;
    SecretBytes& operator=(const SecretBytes&) = delete;

    const char* data() const { return m_bytes.constData(); }
    unsigned long long size() const { return static_cast<unsigned long long>(m_bytes.size()); }

private:
    QByteArray m_bytes;
};

bool validHash(const QByteArray& hash)
{
    // crypto_pwhash_str writes at most crypto_pwhash_STRBYTES bytes including the terminating
    // zero, so a value of that length or longer cannot be one of its hashes.
    if (!hash.startsWith(HashPrefix) || hash.size() >= qsizetype(crypto_pwhash_STRBYTES))
        return false;
    // -1: not a hash string of this library at all.
    return crypto_pwhash_str_needs_rehash(hash.constData(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != -1;
}

/// Why the file at \a fd (or the failure to open it, \a openError) cannot serve; empty when it can.
QString fileRefusal(int fd, int openError, const struct stat& st)
{
    if (fd < 0) {
        if (openError == ELOOP)
            return LoadResText(Text::PasswordFileIsLink);
        return LoadResText(Text::PasswordFileUnreadable).arg(fileErrorText(openError));
    }
    if (S_ISDIR(st.st_mode))
        return LoadResText(Text::PasswordFileIsFolder);
    if (!S_ISREG(st.st_mode))
        return LoadResText(Text::PasswordFileNotRegular);
    // Checked on the descriptor already opened, so the file that passes these checks is the one
    // that is read.
    if (st.st_uid != ::geteuid())
        return LoadResText(Text::PasswordFileWrongOwner);
    // All mode bits are compared, including set-id and sticky bits, so both 0644 and 04600 are
    // refused.
    if ((st.st_mode & 07777) != 0600)
        return LoadResText(Text::PasswordFileWrongMode);
    if (st.st_size > MaxStoreBytes)
        return LoadResText(Text::PasswordFileDamaged);
    return {};
}

QByteArray readAll(int fd, int* error)
{
    // One byte over the limit, so a file that grew after fstat reads as 4097 bytes and parseStore
    // rejects it.
    QByteArray content(MaxStoreBytes + 1, '\0');
    qsizetype used = 0;
    while (used < content.size()) {
        const ssize_t got = ::read(fd, content.data() + used, size_t(content.size() - used));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            *error = errno;
            return {};
        }
        if (got == 0)
            break;
        used += got;
    }
    content.truncate(used);
    return content;
}

/// Reads what the program writes: one password line (a hash, or nothing for no password) and
/// at most one marker line, each ended by a line feed. False for anything else.
bool parseStore(const QByteArray& content, QString& hash, bool& marker)
{
    if (content.size() > MaxStoreBytes || !content.endsWith('\n'))
        return false;
    bool seenPassword = false;
    QList<QByteArray> lines = content.split('\n');
    // The file ends with '\n', so split leaves an empty last element; "password=\nlogin\n" gives
    // an empty password line and the marker, which is no password with the marker on.
    lines.removeLast();
    for (const QByteArray& line : std::as_const(lines)) {
        if (line.startsWith(PasswordPrefix) && !seenPassword) {
            seenPassword = true;
            const QByteArray value = line.mid(PasswordPrefix.size());
            if (!value.isEmpty() && !validHash(value))
                return false;
            hash = QString::fromLatin1(value);
        } else if (line == MarkerLine && !marker) {
            marker = true;
        } else {
            return false;
        }
    }
    // A file holding only "login\n" is damaged: the password line is required.
    return seenPassword;
}

} // namespace

PasswordStore::PasswordStore(QString path) : m_path(std::move(path)) {}

QString PasswordStore::fileName()
{
    return QStringLiteral("tavrin.password");
}

bool PasswordStore::load()
{
    m_refusal.clear();
    m_hash.clear();
    m_marker = false;
    const QByteArray name = QFile::encodeName(m_path);
    // O_NOFOLLOW: a link could lead the check to a file someone else controls.
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    // errno is copied at once, because the calls that follow may change it.
    const int openError = errno;
    // A missing file or a missing folder means no password and no marker, and is not a refusal.
    if (fd < 0 && (openError == ENOENT || openError == ENOTDIR))
        return true;
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) != 0)
        st.st_mode = 0;
    QString why = fileRefusal(fd, openError, st);
    QByteArray content;
    if (why.isEmpty()) {
        int readError = 0;
        content = readAll(fd, &readError);
        if (readError != 0)
            why = LoadResText(Text::PasswordFileUnreadable).arg(fileErrorText(readError));
    }
    if (fd >= 0)
        ::close(fd);
    if (why.isEmpty() && !parseStore(content, m_hash, m_marker))
        why = LoadResText(Text::PasswordFileDamaged);
    if (why.isEmpty())
        return true;
    qCWarning(lcSettings) << "Password store refused:" << m_path;
    // parseStore may have set the hash or the marker before it rejected a later line, so both are
    // cleared again.
    m_hash.clear();
    m_marker = false;
    m_refusal = LoadResText(Text::PasswordFileRefused).arg(QDir::toNativeSeparators(m_path), why);
    return false;
}

bool PasswordStore::matches(const QString& text) const
{
    if (isRefused())
        return false;
    // After forgetForThisRun(), or with no stored hash, only the empty text matches.
    if (m_forgotten || m_hash.isEmpty())
        return text.isEmpty();
    // An empty entry never matches a stored hash and skips the slow verification.
    if (text.isEmpty() || !sodiumReady())
        return false;
    const SecretBytes secret(text);
    const QByteArray hash = m_hash.toLatin1();
    return crypto_pwhash_str_verify(hash.constData(), secret.data(), secret.size()) == 0;
}

bool PasswordStore::savePassword(const QString& text, QString* reason)
{
    // The lock is held across the fresh load and the write, so no other instance can change the
    // file in between.
    const FileLock lock(m_path);
    // What another instance wrote since: its marker stays, and a file gone bad is not overwritten.
    if (!load()) {
        if (reason)
            *reason = m_refusal;
        return false;
    }
    QString hash;
    if (!text.isEmpty()) {
        char out[crypto_pwhash_STRBYTES];
        const SecretBytes secret(text);
        if (!sodiumReady() ||
            crypto_pwhash_str(out, secret.data(), secret.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
            if (reason)
                *reason = LoadResText(Text::PasswordNotSaved)
                              .arg(QDir::toNativeSeparators(m_path), fileErrorText(ENOMEM));
            return false;
        }
        hash = QString::fromLatin1(out);
    }
    // Writes the marker as the fresh load found it, so a marker set by another instance survives.
    if (!write(hash, m_marker, reason))
        return false;
    m_hash = hash;
    // A saved password ends any forgetting for this run.
    m_forgotten = false;
    return true;
}

bool PasswordStore::setLoginMarker(bool on, QString* reason)
{
    const FileLock lock(m_path);
    if (!load()) {
        if (reason)
            *reason = m_refusal;
        return false;
    }
    // An unchanged marker leaves the file untouched.
    if (m_marker == on)
        return true;
    if (!write(m_hash, on, reason))
        return false;
    m_marker = on;
    return true;
}

bool PasswordStore::write(const QString& hash, bool marker, QString* reason)
{
    // Writes exactly the layout parseStore accepts: the password line first, then the marker line
    // when it is on.
    QByteArray content = PasswordPrefix + hash.toLatin1() + '\n';
    if (marker)
        content += MarkerLine + '\n';
    const QFileInfo info(m_path);
    int error = 0;
    if (!QDir().mkpath(info.absolutePath()))
        error = EACCES;
    // mkstemp makes the file 0600 from the start: the hash is never readable by others.
    QByteArray temporary = QFile::encodeName(m_path) + ".XXXXXX";
    // The temporary file sits in the target's own folder, so the rename below stays within one
    // file system.
    const int fd = error ? -1 : ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0 && !error)
        error = errno;
    if (fd >= 0) {
        errno = 0;
        // errno is reset so that a short write without an error code is reported as EIO.
        const bool written = ::write(fd, content.constData(), size_t(content.size())) == content.size();
        if (!written || ::fsync(fd) != 0)
            error = errno ? errno : EIO;
        if (::close(fd) != 0 && !error)
            error = errno;
        // The file is replaced only after the new content is written, synced and closed; until
        // then the old file stays whole.
        if (!error && ::rename(temporary.constData(), QFile::encodeName(m_path).constData()) != 0)
            error = errno;
        // The temporary file is removed after any failure, so no partial copy is left in the
        // folder.
        if (error)
            ::unlink(temporary.constData());
    }
    if (!error)
        return true;
    qCWarning(lcSettings) << "Cannot write the password store" << m_path << ":" << qt_error_string(error);
    if (reason)
        *reason =
            LoadResText(Text::PasswordNotSaved).arg(QDir::toNativeSeparators(m_path), fileErrorText(error));
    return false;
}

int PasswordStore::retryDelayMs(int wrongInARow)
{
    if (wrongInARow < 3)
        return 0;
    // 3 wrong entries wait 1000 ms, 4 wait 2000 and 7 wait 16000; from 8 on the wait is 30000. The
    // shift is capped at 5, so a large count cannot overflow it.
    return std::min(1000 << std::min(wrongInARow - 3, 5), 30000);
}

} // namespace tavrin
