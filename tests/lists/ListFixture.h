#pragma once

#include "core/Options.h"
#include "lists/FilePicker.h"
#include "lists/ListContext.h"
#include "support/ScriptedUi.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace tavrin::test {

/// Answers file dialogs from a script (cancel when it runs out) and records what was asked,
/// as "OpenSeveral 114".
class ScriptedPicker final : public FilePicker {
public:
    bool pickFiles(FileDialogMode mode, int filterId, QStringList& paths) override
    {
        static const char* const names[] = {"OpenOne", "OpenSeveral", "Save"};
        asked << QStringLiteral("%1 %2").arg(QLatin1String(names[int(mode)])).arg(filterId);
        if (choices.isEmpty())
            return false;
        const std::optional<QStringList> choice = choices.takeFirst();
        if (!choice)
            return false;
        paths = *choice;
        return true;
    }

    QList<std::optional<QStringList>> choices;
    QStringList asked;
};

/// A program folder of its own, the options, a scripted Ui and file dialogs.
struct ListFixture {
    QTemporaryDir dir;
    ListContext lists{dir.path() + QLatin1Char('/'), {}, false, false};
    Options options = Options::defaults();
    ScriptedUi ui;
    ScriptedPicker picker;

    QString path(const QString& name) const { return dir.filePath(name); }

    void write(const QString& name, const QByteArray& content) const
    {
        const QString file = path(name);
        QDir().mkpath(QFileInfo(file).path());
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(content);
    }

    QByteArray read(const QString& name) const
    {
        QFile in(path(name));
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<missing>");
    }
};

} // namespace tavrin::test
