// The command line: any text parses; a command whose fields pass the check stores the
// program monitor's name so that the settings file keeps CR LF lines and only the program's
// own sections.
#include "FuzzFile.h"
#include "core/Gbk.h"
#include "core/SettingsFile.h"
#include "core/Types.h"
#include "shell/CommandLine.h"
#include "timing/ConditionSettings.h"

#include <QFile>

#include <cstdint>
#include <cstdio>

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString line = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const Command command = parseCommandLine(line);
    const QString problem = checkCommandFields(command, line);
    // Without parameters the saved settings stay: nothing is stored.
    if (command.kind != Command::Kind::StartMethod || command.method != ProgramMonitor ||
        !problem.isEmpty() || command.fields.isEmpty())
        return 0;
    FUZZ_CHECK(command.fields.size() == 5);

    const QString path = fuzz::scratchFolder() + QStringLiteral("/tavrin.ini");
    QFile::remove(path);
    SettingsFile file(path);
    ConditionSettings s;
    s.method = ProgramMonitor;
    s.co = {0, 0, 0, command.fields[0].trimmed() == QStringLiteral("运行时") ? 0 : 1};
    s.program = command.fields[4].trimmed();
    s.save(file);
    file.WriteSetting(QStringLiteral("主窗口"), QStringLiteral("复选框"), QStringLiteral("000010000000"));

    const QByteArray bytes = fuzz::readScratch(path);
    FUZZ_CHECK(fuzz::onlyCrLf(bytes));
    int sections = 0;
    for (const QByteArray& text : bytes.split('\n')) {
        if (text.startsWith('['))
            ++sections;
    }
    FUZZ_CHECK(sections == 2);
    // The name reads back as typed wherever the file's encoding can hold it, within the
    // file's 1023 bytes a value.
    const QByteArray stored = toGbk(s.program);
    if (fromGbk(stored) == s.program && stored.size() <= 1023)
        FUZZ_CHECK(file.ReadSettingText(methodName(ProgramMonitor), QStringLiteral("文本框"), QString()) ==
                   s.program);
    return 0;
}
