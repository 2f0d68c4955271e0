#include "core/Gbk.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tavrin {

namespace {

// glibc's converter: the same bytes as the desktop's other tools, without pulling in the
// much larger ICU tables for one code page.
QByteArray convert(const char* to, const char* from, const QByteArray& input, const QByteArray& replacement)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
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
        // An invalid or cut sequence: stand in for one input unit and go on.
        const qsizetype used = out - output.data();
        if (outLeft < size_t(replacement.size())) {
            output.resize(output.size() * 2);
            out = output.data() + used;
            outLeft = size_t(output.size() - used);
        }
        memcpy(out, replacement.constData(), size_t(replacement.size()));
        out += replacement.size();
        outLeft -= size_t(replacement.size());
        const size_t skip = qstrcmp(from, "UTF-16LE") == 0 ? 2 : 1;
        in += std::min(skip, inLeft);
        inLeft -= std::min(skip, inLeft);
    }
    iconv_close(cd);
    output.truncate(out - output.data());
    return output;
}

} // namespace

QByteArray toGbk(const QString& text)
{
    const QByteArray utf16(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return convert("GBK", "UTF-16LE", utf16, QByteArrayLiteral("?"));
}

QString fromGbk(const QByteArray& bytes)
{
    const QByteArray utf16 = convert("UTF-16LE", "GBK", bytes, QByteArrayLiteral("\xFD\xFF"));
    return QString(reinterpret_cast<const QChar*>(utf16.constData()), utf16.size() / 2);
}

} // namespace tavrin
