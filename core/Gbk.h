#pragma once

#include <QByteArray>
#include <QString>

namespace tavrin {

/// Text as stored in the settings and list files: GBK (code page 936).
QByteArray toGbk(const QString& text);
/// Decodes GBK; bytes that are not GBK become U+FFFD.
QString fromGbk(const QByteArray& bytes);

} // namespace tavrin
