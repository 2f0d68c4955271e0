#include "shell/MainWindowState.h"

#include "core/Failures.h"
#include "core/Log.h"
#include "core/PackedValue.h"
#include "core/SettingsFile.h"
#include "core/StringTable.h"
#include "core/Types.h"
#include "core/Ui.h"
#include "timing/MainWindowModel.h"

#include <algorithm>

namespace tavrin {

QPoint centredPosition(QSize screen, QSize window)
{
    return {qRound((screen.width() - window.width()) / 2.0),
            qRound((screen.height() - window.height()) / 2.0)};
}

QPoint restoredPosition(const SettingsFile& settings, Ui& ui, QSize screen, QSize window, bool* centred)
{
    const int screenW = screen.width();
    const int screenH = screen.height();
    const int width = window.width();
    const int height = window.height();

    // A stored edge that is not a number is reported as the other keys' values are, and the
    // window takes its centred place instead of a guessed 0.
    int edgesCentred = 0;
    const auto edge = [&](const SettingKey& key, int middle) {
        const QString text = settings.read(key);
        ++edgesCentred;
        if (text.isEmpty())
            return middle;
        bool ok = false;
        const double value = text.toDouble(&ok);
        if (!ok) {
            ui.information(typeMismatchText(text));
            return middle;
        }
        if (!(value >= -1e9 && value <= 1e9)) {
            ui.information(invalidValueText(text));
            return middle;
        }
        --edgesCentred;
        return qRound(value);
    };
    const QPoint middle = centredPosition(screen, window);
    int left = edge(Setting::MainLeft, middle.x());
    int top = edge(Setting::MainTop, middle.y());
    if (centred)
        *centred = edgesCentred == 2;
    // Off the left or top edge only a window wholly off comes back; one partly off there was
    // put there. A window that sticks out right or below (saved at another dpi or on a larger
    // screen) is pulled in, its caption kept on the screen when it is larger than the screen.
    if (left < -width)
        left = 0;
    if (top < -height)
        top = 0;
    if (left + width > screenW)
        left = std::max(0, screenW - width);
    if (top + height > screenH)
        top = std::max(0, screenH - height);
    return {left, top};
}

void restoreControls(const SettingsFile& settings, MainWindowModel& model, Ui& ui)
{
    const QStringList fields =
        splitFixedWidth(readFixedLength(settings, Setting::MainCombos), Setting::MainCombos.width);
    for (int k = 0; k < MainWindowModel::ComboCount; ++k) {
        QString failure;
        if (const auto pos = fieldPosition(fields[k], MainWindowModel::comboCount(k), &failure))
            model.setCombo(k, *pos);
        else {
            qCWarning(lcSettings) << "Main window list" << k
                                  << "is out of range or not a number; the default stays";
            ui.information(failure);
        }
    }
    const QString tasks = readFixedLength(settings, Setting::MainTasks);
    for (int k = 0; k < TaskKindCount; ++k) {
        // A checkbox holds 0, 1 or 2 (greyed); only a "1" checks it, and the click rules keep
        // the system tasks exclusive. Anything else is reported like the other keys' values.
        QString failure;
        if (const auto value = fieldPosition(QString(tasks[k]), 3, &failure)) {
            if (*value == 1)
                model.clickTask(k, true);
        } else {
            qCWarning(lcSettings) << "Main window task" << k
                                  << "is out of range or not a number; left unchecked";
            ui.information(failure);
        }
    }
}

void restoreDefaultControls(MainWindowModel& model)
{
    const QStringList fields =
        splitFixedWidth(MainWindowModel::defaultPackedCombos(), Setting::MainCombos.width);
    for (int k = 0; k < MainWindowModel::ComboCount; ++k)
        model.setCombo(k, fields[k].toInt());
    for (int k = 0; k < TaskKindCount; ++k)
        model.clickTask(k, false);
}

void saveMainWindowState(SettingsFile& settings, QPoint position, const MainWindowModel& model)
{
    settings.write(Setting::MainLeft, QString::number(position.x()));
    settings.write(Setting::MainTop, QString::number(position.y()));
    settings.write(Setting::MainCombos, model.packedCombos());
    settings.write(Setting::MainTasks, model.packedTasks());
}

} // namespace tavrin
