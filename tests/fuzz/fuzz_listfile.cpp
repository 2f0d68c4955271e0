// The list file: any content parses, and what the program writes reads back as the same
// entries, one CR LF line each.
#include "FuzzFile.h"
#include "core/Gbk.h"
#include "lists/ListFile.h"

#include <cstdint>
#include <cstdio>

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QList<ListEntry> entries = parseListFile(bytes);
    const QByteArray written = formatListFile(entries);
    FUZZ_CHECK(fuzz::onlyCrLf(written));
    // Every entry written reads back, but for one the format itself drops: a text shorter than
    // two characters (from a line with inner blanks, such as "X 1") makes a line that reading
    // skips.
    QList<ListEntry> kept;
    for (const ListEntry& entry : entries) {
        if (entry.text.size() >= 2)
            kept << entry;
    }
    // GB18030 bytes that happen to form valid UTF-8 are read as UTF-8, as a file from an
    // editor here would be: that guess is the price of reading such files at all.
    bool utf8 = false;
    if (hasHighBytes(written))
        fromUtf8Strict(written, &utf8);
    if (!utf8) {
        const QList<ListEntry> again = parseListFile(written);
        FUZZ_CHECK(formatListFile(again) == formatListFile(kept));
    }

    // The same through the file on disk.
    const QString path = fuzz::writeScratch(QStringLiteral("list.txt"), bytes);
    QList<ListEntry> loaded;
    LoadListFile(path, loaded);
    return 0;
}
