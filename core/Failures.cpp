#include "core/Failures.h"

namespace tavrin {

QString typeMismatchText(const QString& value)
{
    return QStringLiteral("类型不匹配：“%1”不是数字").arg(value);
}

QString invalidValueText(const QString& value)
{
    return QStringLiteral("无效的属性值：“%1”超出了可选的范围").arg(value);
}

} // namespace tavrin
