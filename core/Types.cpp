#include "core/Types.h"

#include "core/StringTable.h"

namespace tavrin {

QString taskName(int kind)
{
    return (kind >= 0 && kind < TaskKindCount) ? LoadResText(Text::TaskShutDown + kind) : QString();
}

QString methodName(int method)
{
    // 倒计时, 键鼠空闲, 定时一次, 定时多次(常规), 定时多次(高级), 内存监测, CPU 监测, 网络监测, 程序监测
    return (method >= 0 && method < TimingMethodCount) ? LoadResText(Text::MethodCountdown + method)
                                                       : QString();
}

} // namespace tavrin
