/*
 * Converts a monitor's condition-window state to and from its settings, with its monitorKind row
 * as the source of list counts, field width, history section and whether a program is watched. The
 * static helpers return empty results or a width of 2 when the method has no row, so an unknown
 * method loads no positions and saves nothing past the history. load reads the stored packed
 * positions, checks each against its list's count and falls back field by field to the default.
 * save writes the same keys back. ValidateNumberCombo normalises the typed number shared by the
 * memory and network windows.
 */
#include "timing/ConditionSettings.h"

#include "core/Log.h"
#include "core/PackedValue.h"
#include "core/SettingsFile.h"
#include "core/StringTable.h"
#include "core/Types.h"
#include "core/Ui.h"
#include "timing/MonitorKinds.h"

namespace tavrin {

namespace {
// Caps both the history keys read (1 to 19) and the size below which ValidateNumberCombo still
// prepends a new value.
constexpr int HistoryLimit = 19;
}

std::vector<int> ConditionSettings::listCounts(int method)
{
    const MonitorKindInfo* kind = monitorKind(method);
    return kind ? kind->listCounts : std::vector<int>{};
}

QString ConditionSettings::defaultPacked(int method)
{
    const MonitorKindInfo* kind = monitorKind(method);
    return kind ? kind->condition->defaultValue() : QString();
}

int ConditionSettings::fieldWidth(int method)
{
    const MonitorKindInfo* kind = monitorKind(method);
    return kind ? kind->condition->width : 2;
}

QString ConditionSettings::historySection(int method)
{
    const MonitorKindInfo* kind = monitorKind(method);
    return kind && kind->historySectionId ? LoadResText(kind->historySectionId) : QString();
}

ConditionSettings ConditionSettings::load(int method, const SettingsFile& file, Ui& ui)
{
    ConditionSettings s;
    s.method = method;
    const std::vector<int> counts = listCounts(method);
    const QString section = methodName(method);
    const MonitorKindInfo* kind = monitorKind(method);
    // Positions are cut from the stored string in fieldWidth steps, and the default is cut the
    // same way so both line up index by index.
    const QStringList fields =
        splitFixedWidth(kind ? readFixedLength(file, *kind->condition) : QString(), fieldWidth(method));
    const QStringList defaults = splitFixedWidth(defaultPacked(method), fieldWidth(method));
    for (size_t k = 0; k < counts.size(); ++k) {
        QString failure;
        // fieldPosition judges the field against the list's count; on failure it fills failure
        // with the message shown below.
        const auto pos = fieldPosition(fields[int(k)], counts[k], &failure);
        if (!pos) {
            qCWarning(lcSettings) << "Field" << k << "of" << section
                                  << "is out of range or not a number; the default stays";
            ui.information(failure);
        }
        // A bad field takes the default's field at the same index, so the other fields still keep
        // what was stored.
        s.co.push_back(pos ? *pos : defaults[int(k)].toInt());
    }
    if (const QString history = historySection(method); !history.isEmpty()) {
        for (int key = 1; key <= HistoryLimit; ++key) {
            const QString entry = file.ReadSettingText(history, QString::number(key), QString());
            if (!entry.isEmpty())
                s.history << entry;
        }
        // Key "0" of the history section holds the typed number itself, and "0" is used when it is
        // absent.
        s.number = file.ReadSettingText(history, QStringLiteral("0"), QStringLiteral("0"));
    }
    if (kind && kind->watchesProgram)
        s.program = file.read(Setting::ProgramToMonitor).trimmed();
    return s;
}

void ConditionSettings::save(SettingsFile& file) const
{
    if (const QString section = historySection(method); !section.isEmpty()) {
        // Mirrors load: key "0" for the number, then keys 1 to n for the history in list order.
        file.WriteSetting(section, QStringLiteral("0"), number);
        for (int i = 0; i < history.size(); ++i)
            file.WriteSetting(section, QString::number(i + 1), history[i]);
    }
    const MonitorKindInfo* kind = monitorKind(method);
    if (!kind)
        return;
    if (kind->watchesProgram)
        file.write(Setting::ProgramToMonitor, program.trimmed());
    QString packed;
    for (int pos : co)
        packed += PadNumber(pos, kind->condition->width);
    file.write(*kind->condition, packed);
}

bool ValidateNumberCombo(QString& text, QStringList& history, Ui& ui)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        text = QStringLiteral("0");
        return true;
    }
    // The 10-character cap comes before toLongLong, so the conversion never sees more digits than
    // it can hold. For example, "12345678901" fails on size and "2147483648" fails on the value
    // check.
    const bool digitsOnly = std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (!digitsOnly || t.size() > 10 || t.toLongLong() > 2147483647LL) {
        text = QStringLiteral("0");
        ui.information(LoadResText(Text::EnterWholeNumberToMax));
        return false;
    }
    text = t;
    // A value already in the history is not moved to the front, and once the history holds 19
    // entries new values are no longer recorded.
    if (history.size() < HistoryLimit && !history.contains(t))
        history.prepend(t);
    return true;
}

} // namespace tavrin
