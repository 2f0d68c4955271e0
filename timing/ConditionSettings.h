#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace tavrin {

class SettingsFile;
class Ui;

/// What a monitor's condition window keeps: its lists' positions Co(0..), the typed number
/// with its history (memory and network), the program's name (program monitor).
struct ConditionSettings {
    /// The lists Co(0) to Co(5); which of the last two a monitor has, and what they hold,
    /// its row in MonitorKinds says.
    enum ListIndex : int {
        CoHours = 0,
        CoMinutes = 1,
        CoSeconds = 2,
        CoChoice = 3,
        CoSecondField = 4,
        CoThirdField = 5
    };

    int method = 0;
    std::vector<int> co;
    QString number = QStringLiteral("0");
    QStringList history;
    QString program;

    /// The settings as the window of \a method (5 to 8) shows them after its load; a stored
    /// value of the wrong length takes the whole default, a field that does not fit is
    /// reported through \a ui and keeps its default.
    static ConditionSettings load(int method, const SettingsFile& file, Ui& ui);
    /// Writes what 确定 and 应用 write.
    void save(SettingsFile& file) const;

    /// Number of entries of each list Co(k) of the method's window.
    static std::vector<int> listCounts(int method);
    /// The default of key "组合框".
    static QString defaultPacked(int method);
    /// Field width of the packed positions: 3 for the CPU window, else 2.
    static int fieldWidth(int method);
    /// The section of the typed number's history, or empty for windows without one.
    static QString historySection(int method);

    /// Hours, minutes and seconds of the delay.
    int delaySeconds() const { return 3600 * co[CoHours] + 60 * co[CoMinutes] + co[CoSeconds]; }
};

/// Checks and normalises a typed number and adds it to its history: empty becomes "0"
/// silently; anything but 0 to 2147483647 in plain digits becomes "0" with message 137; a
/// valid number goes first into a history of fewer than 19 entries that lacks it.
/// Returns false when the message was shown.
bool ValidateNumberCombo(QString& text, QStringList& history, Ui& ui);

} // namespace tavrin
