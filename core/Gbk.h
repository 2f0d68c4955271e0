#pragma once

#include <QByteArray>
#include <QString>

namespace tavrin {

/// Text as stored in the settings and list files: GB18030, the superset of GBK (code page
/// 936). GBK text keeps its bytes (the euro sign stays the single byte 0x80 of code page
/// 936), and characters that GBK lacks take four bytes instead of turning into "?".
QByteArray toGb18030(const QString& text);
/// Decodes GB18030 (and so GBK and code page 936); bytes that are not GB18030 become U+FFFD,
/// and then \a valid, when given, is false.
QString fromGb18030(const QByteArray& bytes, bool* valid = nullptr);

/// Decodes UTF-8 (without a leading byte-order mark); nothing valid when any byte is not
/// part of a well-formed sequence.
QString fromUtf8Strict(const QByteArray& bytes, bool* valid);
/// Whether \a bytes hold at least one byte of 0x80 or above.
bool hasHighBytes(const QByteArray& bytes);

/// The same as toGb18030 and fromGb18030: the names older callers know.
inline QByteArray toGbk(const QString& text)
{
    return toGb18030(text);
}
inline QString fromGbk(const QByteArray& bytes)
{
    return fromGb18030(bytes);
}

} // namespace tavrin
