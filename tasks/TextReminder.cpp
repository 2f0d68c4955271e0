/*
 * Converts a text reminder's six values between section "文字提示" of the settings file, an
 * advanced-schedule entry's six-string list and the struct the windows use, and checks before a
 * run that a reminder can be shown. Line breaks are stored as "||" and the three checkboxes as
 * three digits of 0 or 1, and the file path and the entry-list path share both encodings. Loading
 * and storing follow ListContext's EntryListMode, so that mode must be set before either call.
 * storeTextReminder reports whether the text and sound path read back as written.
 */
#include "tasks/TextReminder.h"

#include "core/Log.h"
#include "core/Options.h"
#include "core/PackedValue.h"
#include "core/SettingsFile.h"
#include "core/StringTable.h"
#include "core/Ui.h"
#include "lists/ListContext.h"

#include <QRegularExpression>

namespace tavrin {

namespace {

const QString Separator = QStringLiteral("||");

// Digits run in the order on top, sound, loop; on top and loop alone give "101". setBoxes and
// reminderToEntryList read them in this same order.
QString boxDigits(const TextReminderSettings& s)
{
    return QString(s.onTop ? u'1' : u'0') + QChar(s.playSound ? u'1' : u'0') + QChar(s.loop ? u'1' : u'0');
}

void setBoxes(TextReminderSettings& s, const QString& digits)
{
    // Any string not exactly three characters long gives way to the default digits, so d[0] to
    // d[2] are always in range; any character but '1' reads as unchecked.
    const QString d = digits.size() == 3 ? digits : Setting::ReminderBoxes.defaultValue();
    s.onTop = d[0] == u'1';
    s.playSound = d[1] == u'1';
    s.loop = d[2] == u'1';
}

} // namespace

QString encodeReminderText(const QString& text)
{
    // CR LF is listed before LF and CR so that it becomes one "||", not two; the Unicode line and
    // paragraph separators count as breaks too.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r|\u2029|\u2028"));
    QString stored = text;
    return stored.replace(breaks, Separator);
}

QString decodeReminderText(const QString& stored)
{
    QString text = stored;
    // Not an exact inverse: every break comes back as "\n", and a "||" the user typed also turns
    // into a break.
    return text.replace(Separator, QStringLiteral("\n"));
}

QStringList reminderToEntryList(const TextReminderSettings& s)
{
    const QString digits = boxDigits(s);
    // Each checkbox gets its own one-character string, which is how the list reaches six entries.
    return {encodeReminderText(s.text), QString::number(s.autoClose),
            digits.mid(0, 1),           digits.mid(1, 1),
            digits.mid(2, 1),           s.soundPath};
}

TextReminderSettings reminderFromEntryList(const QStringList& list)
{
    TextReminderSettings s;
    // A position past the list's end reads as an empty string, which then falls to the defaults
    // below.
    const auto at = [&list](int i) { return i < list.size() ? list[i] : QString(); };
    s.text = decodeReminderText(at(0));
    bool ok = false;
    const int seconds = at(1).trimmed().toInt(&ok);
    // Non-numbers, negatives and values from 60 up all become 0; "75" gives 0 and " 12 " gives 12.
    s.autoClose = ok && seconds >= 0 && seconds < TextReminderSettings::AutoCloseCount ? seconds : 0;
    // A list of two strings or fewer keeps on top checked, like the struct's default; from three
    // strings on, only "1" checks it.
    s.onTop = list.size() > 2 ? at(2).trimmed() == u"1" : true;
    s.playSound = at(3).trimmed() == u"1";
    s.loop = at(4).trimmed() == u"1";
    s.soundPath = at(5);
    return s;
}

TextReminderSettings loadTextReminder(const SettingsFile& file, const ListContext& lists, Ui* ui)
{
    if (lists.EntryListMode)
        return reminderFromEntryList(lists.EntryList);
    TextReminderSettings s;
    setBoxes(s, readFixedLength(file, Setting::ReminderBoxes));
    s.text = decodeReminderText(file.read(Setting::ReminderText));
    s.soundPath = file.read(Setting::ReminderSound);
    // The number goes through fieldPosition as text so that an out-of-range value comes with a
    // message; on failure autoClose keeps 0.
    const int position = file.readInt(Setting::ReminderAutoClose, 0);
    QString failure;
    if (const auto fits =
            fieldPosition(QString::number(position), TextReminderSettings::AutoCloseCount, &failure))
        s.autoClose = *fits;
    else {
        qCWarning(lcSettings) << "The reminder's auto-close position is out of range; the default stays";
        if (ui)
            ui->information(failure);
    }
    return s;
}

bool storeTextReminder(const TextReminderSettings& s, SettingsFile& file, ListContext& lists)
{
    if (lists.EntryListMode) {
        lists.EntryList = reminderToEntryList(s);
        // In entry mode nothing reaches the file, and the store always reports success.
        lists.EntryListSaved = true;
        return true;
    }
    const QString stored = encodeReminderText(s.text);
    file.write(Setting::ReminderText, stored);
    file.write(Setting::ReminderSound, s.soundPath);
    file.write(Setting::ReminderBoxes, boxDigits(s));
    file.write(Setting::ReminderAutoClose, QString::number(s.autoClose));
    // What the file gives back is what every later run shows: compare with that, not with
    // what the encoding is supposed to hold. Blanks at the ends are the reader's, not a loss.
    return file.read(Setting::ReminderText) == stored.trimmed() &&
           file.read(Setting::ReminderSound) == s.soundPath.trimmed();
}

bool CheckTextReminder(const SettingsFile& file, const ListContext& lists, const Options& options, Ui& ui)
{
    const TextReminderSettings s = loadTextReminder(file, lists);
    int question = 0;
    // A blank text is asked about first; the sound question comes only once there is text.
    if (s.text.trimmed().isEmpty())
        question = Text::AskAddReminderText;
    else if (s.playSound && !options.flag(OptPcSpeaker) && s.soundPath.trimmed().isEmpty())
        question = Text::ReminderSoundWithoutFile;
    if (question == 0)
        return true;
    // Either answer returns false, so the run does not go ahead; Yes also opens the reminder
    // window.
    if (ui.askYesNo(LoadResText(question), Ui::Icon::Question))
        ui.openWindow(Ui::Window::TextReminder);
    return false;
}

QString reminderTruncatedText()
{
    return LoadResText(Text::ReminderNotSaved);
}

} // namespace tavrin
