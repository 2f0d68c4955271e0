#include "core/Gbk.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace tavrin {

QByteArray toGbk(const QString& text)
{
    QStringEncoder encoder("GBK");
    Q_ASSERT(encoder.isValid());
    if (!encoder.isValid())
        return text.toLocal8Bit();
    return encoder.encode(text);
}

QString fromGbk(const QByteArray& bytes)
{
    QStringDecoder decoder("GBK");
    Q_ASSERT(decoder.isValid());
    if (!decoder.isValid())
        return QString::fromLocal8Bit(bytes);
    return decoder.decode(bytes);
}

qsizetype gbkLength(const QString& text)
{
    return toGbk(text).size();
}

} // namespace tavrin
