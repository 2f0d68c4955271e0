#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace tavrin {

class Ui;

/// One entry of a list window: its text and whether its checkbox is checked.
struct ListEntry {
    QString text;
    bool checked = true;

    friend bool operator==(const ListEntry&, const ListEntry&) = default;
};

/// The flag character of a stored entry: "0" unchecked, any other digit checked, anything
/// that is not a digit unchecked.
bool readFlag(QChar flag);

/// \a text without leading and trailing blanks (spaces; tabs stay part of the text).
QString trimBlanks(const QString& text);

/// One line of a list file; nothing when, trimmed, it is shorter than 3 characters.
std::optional<ListEntry> parseListLine(const QString& line);

/// One item of the in-memory EntryList (flag, then the text as it is); nothing when empty.
std::optional<ListEntry> parseEntryItem(const QString& item);
/// The EntryList item of an entry: "1" or "0" followed by its text.
QString formatEntryItem(const ListEntry& entry);

/// The longest list file that is read, in lines; MaxTextFileBytes caps its size.
constexpr int MaxListFileLines = 100000;

/// The entries of a list file's content (lines ended by CR LF, LF or CR): UTF-8 when the
/// bytes are valid UTF-8 with multi-byte sequences, else GB18030. \a decoded, when given, is
/// false when some bytes decode in neither (they show as U+FFFD).
QList<ListEntry> parseListFile(const QByteArray& content, bool* decoded = nullptr);
/// A list file's content: GB18030, one line per entry ended by CR LF, each text trimmed; an
/// empty list is one empty line.
QByteArray formatListFile(const QList<ListEntry>& entries);

/// How reading a list file went.
enum class ListFileRead {
    Read,        ///< the file's entries were appended
    Missing,     ///< no file of that name (a folder does not count): nothing appended
    Failed,      ///< the file exists but could not be read: nothing appended
    Undecodable, ///< appended, but some bytes decode in neither GB18030 nor UTF-8
    NotRegular,  ///< a device, a pipe or a socket: never read, nothing appended
    TooLarge,    ///< beyond MaxTextFileBytes or MaxListFileLines: nothing appended
    NotText,     ///< holds control bytes that no text has: nothing appended
};

/// Appends the entries of the list file at \a path to \a entries. Only a regular text file
/// within the caps is read.
ListFileRead LoadListFile(const QString& path, QList<ListEntry>& entries);

/// Whether \a read leaves the file as it is, never to be replaced by the shown list
/// (the file's content could not be shown, so storing would throw it away).
bool listFileRefused(ListFileRead read);
/// The message that tells the user how reading the list file at \a path went; empty when
/// there is nothing to tell.
QString listReadText(const QString& path, ListFileRead read);

/// How storing a list file went.
enum class ListFileStore {
    Stored,
    Declined, ///< the file is read-only and the user chose not to write it
    Failed,   ///< the file could not be written; \a error says why
};

/// Stores \a entries into the list file at \a path. A read-only file is only written when
/// the user agrees (question 113), and is read-only again afterwards. The old content stays
/// whole until the new one is complete; the write holds the file's advisory lock. An entry
/// with a line break is never written (Failed).
ListFileStore storeListFile(const QString& path, const QList<ListEntry>& entries, Ui& ui,
                            QString* error = nullptr);

/// Writes \a entries to \a path as a list file without touching its permissions (export).
bool writeListFile(const QString& path, const QList<ListEntry>& entries, QString* error = nullptr);

/// The description shown when a list could not be written to \a path.
QString listWriteFailedText(const QString& path, const QString& reason);

} // namespace tavrin
