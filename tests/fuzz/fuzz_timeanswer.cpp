// The time server's answer: any bytes are read without harm; a time is taken only from four
// bytes of a non-zero count, and the clock is never set to a time before the build.
#include "FuzzFile.h"
#include "timesync/ClassDuiShi.h"

#include <QTimeZone>
#include <QtEndian>

#include <cstdint>
#include <cstdio>

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const quint32 count = bytes.size() >= 4 ? qFromBigEndian<quint32>(bytes.constData()) : 0;
    // The 32-bit count spans 1968-01-20 03:14:08 to 2104-02-26 09:42:23 UTC.
    const QDateTime first = QDateTime(QDate(1968, 1, 20), QTime(3, 14, 8), QTimeZone::utc());
    const QDateTime last = QDateTime(QDate(2104, 2, 26), QTime(9, 42, 23), QTimeZone::utc());
    for (const bool setClock : {false, true}) {
        const ClassDuiShi::AnswerReading reading = ClassDuiShi::readAnswer(bytes, setClock);
        FUZZ_CHECK(reading.utc.has_value() == reading.cause.isEmpty());
        if (bytes.size() < 4 || count == 0) {
            FUZZ_CHECK(!reading.utc);
            continue;
        }
        if (!reading.utc) {
            FUZZ_CHECK(setClock);
            continue;
        }
        FUZZ_CHECK(reading.utc->isValid() && *reading.utc >= first && *reading.utc <= last);
        FUZZ_CHECK(!setClock || *reading.utc >= ClassDuiShi::earliestClock());
        for (const char* zone : {"Asia/Shanghai", "America/St_Johns", "Pacific/Kiritimati"})
            FUZZ_CHECK(ClassDuiShi::UtcToLocal(*reading.utc, QTimeZone(zone)).isValid());
    }
    return 0;
}
