// The settings file: any bytes on disk are read without harm, and a value written can be
// read back unchanged whatever the file held before.
#include "FuzzFile.h"
#include "core/SettingsFile.h"

#include <cstdint>
#include <cstdio>

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString path = fuzz::writeScratch(QStringLiteral("tavrin.ini"), bytes);
    SettingsFile file(path);
    // Names the input itself may hold, and the program's own.
    const QByteArray firstLine = bytes.left(bytes.indexOf('\n'));
    const QString name = QString::fromLatin1(firstLine.left(16)).trimmed();
    for (const QString& section : {QStringLiteral("主窗口"), QStringLiteral("设置"), name}) {
        file.ReadSettingText(section, QStringLiteral("复选框"), QString());
        file.ReadSettingInt(section, name, 7);
    }
    const QString value = QStringLiteral("值 %1").arg(size);
    file.WriteSetting(QStringLiteral("主窗口"), QStringLiteral("组合框"), value);
    FUZZ_CHECK(file.ReadSettingText(QStringLiteral("主窗口"), QStringLiteral("组合框"), QString()) == value);
    file.WriteSetting(QStringLiteral("程序监测"), QStringLiteral("文本框"), QStringLiteral("x"));
    FUZZ_CHECK(file.ReadSettingText(QStringLiteral("主窗口"), QStringLiteral("组合框"), QString()) == value);
    return 0;
}
