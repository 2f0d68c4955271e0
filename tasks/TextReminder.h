#pragma once

#include <QString>
#include <QStringList>

namespace tavrin {

class SettingsFile;
class Ui;
struct ListContext;
struct Options;

/// The six values of a text reminder, wherever they are kept.
struct TextReminderSettings {
    /// Lines separated by "\n".
    QString text;
    /// 0 to 59; 0 never closes by itself.
    int autoClose = 0;
    bool onTop = true;
    bool playSound = false;
    bool loop = false;
    /// As typed or chosen, not trimmed.
    QString soundPath;

    static constexpr int AutoCloseCount = 60;

    bool operator==(const TextReminderSettings&) const = default;
};

/// The stored form of a text: every line break (CR LF, LF or CR) becomes "||".
QString encodeReminderText(const QString& text);
/// The shown form: every "||" becomes a line break, also one the user typed.
QString decodeReminderText(const QString& stored);

/// The six strings of an advanced-schedule entry's EntryList: the stored text, the list
/// position, the three checkbox digits and the sound path.
QStringList reminderToEntryList(const TextReminderSettings& settings);
/// Reads the six strings back; what is missing or out of range takes its default.
TextReminderSettings reminderFromEntryList(const QStringList& list);

/// The reminder as the settings window loads it: from EntryList while EntryListMode is on,
/// else from section "文字提示". A stored auto-close that does not fit the list is reported
/// through \a ui (when given) and read as 0.
TextReminderSettings loadTextReminder(const SettingsFile& file, const ListContext& lists, Ui* ui = nullptr);

/// Saves into EntryList (and sets EntryListSaved) in entry mode, else into section
/// "文字提示". Returns false when what reads back differs from what was given (the file
/// cannot hold some characters or the whole length); the rest was stored regardless.
bool storeTextReminder(const TextReminderSettings& settings, SettingsFile& file, ListContext& lists);

/// The start check before a run that includes the reminder: false, after question 1341
/// (no text) or 1342 (sound chosen but no file), when it cannot run; Yes opens the settings
/// window. A missing file does not matter while the PC speaker replaces the sounds.
bool CheckTextReminder(const SettingsFile& file, const ListContext& lists, const Options& options, Ui& ui);

/// The text told once when a save kept less than the user wrote.
QString reminderTruncatedText();

} // namespace tavrin
