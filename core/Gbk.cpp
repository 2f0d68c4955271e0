#include "core/Gbk.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace tavrin {

namespace {

constexpr char16_t Euro = 0x20AC;
constexpr char Cp936Euro = '\x80';

// glibc's converter: the same bytes as the desktop's other tools, without pulling in the
// much larger ICU tables for one code page.
QByteArray convert(const char* to, const char* from, const QByteArray& input, const QByteArray& replacement,
                   bool* clean = nullptr)
{
    if (clean)
        *clean = true;
    iconv_t cd = iconv_open(to, from);
    // iconv_open's failure value is (iconv_t)-1 by its own definition.
    if (cd == reinterpret_cast<iconv_t>(-1)) { // NOLINT(performance-no-int-to-ptr)
        if (clean)
            *clean = input.isEmpty();
        return {};
    }
    QByteArray output;
    output.resize(input.size() * 2 + 16);
    char* in = const_cast<char*>(input.constData());
    size_t inLeft = size_t(input.size());
    char* out = output.data();
    size_t outLeft = size_t(output.size());
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &out, &outLeft) != size_t(-1))
            break;
        if (errno == E2BIG) {
            const qsizetype used = out - output.data();
            output.resize(output.size() * 2);
            out = output.data() + used;
            outLeft = size_t(output.size() - used);
            continue;
        }
        // Code page 936 has the euro sign at 0x80, a byte GB18030 leaves out; iconv stops
        // at the start of a character, so here it is that byte alone and not a trail byte.
        const bool euro = qstrcmp(from, "GB18030") == 0 && *in == Cp936Euro;
        const QByteArray standIn = euro ? QByteArrayLiteral("\xAC\x20") : replacement;
        // An invalid or cut sequence: stand in for one input unit and go on.
        if (clean && !euro)
            *clean = false;
        const qsizetype used = out - output.data();
        if (outLeft < size_t(standIn.size())) {
            output.resize(output.size() * 2);
            out = output.data() + used;
            outLeft = size_t(output.size() - used);
        }
        memcpy(out, standIn.constData(), size_t(standIn.size()));
        out += standIn.size();
        outLeft -= size_t(standIn.size());
        const size_t skip = qstrcmp(from, "UTF-16LE") == 0 ? 2 : 1;
        in += std::min(skip, inLeft);
        inLeft -= std::min(skip, inLeft);
    }
    iconv_close(cd);
    output.truncate(out - output.data());
    return output;
}

QByteArray encodeRun(QStringView text)
{
    const QByteArray utf16(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return convert("GB18030", "UTF-16LE", utf16, QByteArrayLiteral("?"));
}

QString decodeUtf16(const QByteArray& utf16)
{
    return QString(reinterpret_cast<const QChar*>(utf16.constData()), utf16.size() / 2);
}

} // namespace

QByteArray toGb18030(const QString& text)
{
    // GB18030 spells the euro sign A2 E3; files made on Windows have 0x80 there, and both
    // read as the euro sign, so writing 0x80 keeps those files byte for byte.
    QByteArray bytes;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != QChar(Euro))
            continue;
        if (i > start)
            bytes += encodeRun(QStringView(text).mid(start, i - start));
        if (i < text.size())
            bytes += Cp936Euro;
        start = i + 1;
    }
    return bytes;
}

QString fromGb18030(const QByteArray& bytes, bool* valid)
{
    return decodeUtf16(convert("UTF-16LE", "GB18030", bytes, QByteArrayLiteral("\xFD\xFF"), valid));
}

QString fromUtf8Strict(const QByteArray& bytes, bool* valid)
{
    const QByteArray body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    return decodeUtf16(convert("UTF-16LE", "UTF-8", body, QByteArrayLiteral("\xFD\xFF"), valid));
}

bool hasHighBytes(const QByteArray& bytes)
{
    return std::any_of(bytes.cbegin(), bytes.cend(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

} // namespace tavrin
