#include "timing/MonitorKinds.h"

#include "core/Types.h"

#include <array>

namespace tavrin {

namespace {

using P = SentencePiece;

// A table of facts, one row a method: its length is its data, not its logic.
// NOLINTNEXTLINE(readability-function-size)
const std::array<MonitorKindInfo, 4>& rows()
{
    static const std::array<MonitorKindInfo, 4> table = {{
        {MemoryMonitor,
         {100, 60, 60, 2},
         "00005900",
         2,
         487,
         4,
         {{P::Label, 0, 1632}, {P::Choice, 3, 1633}, {P::Number, 4}, {P::Label, 2, 1634, 4}},
         {},
         1644,
         3,
         1648,
         false,
         5235,
         1500},
        {CpuMonitor,
         {100, 60, 60, 2, 101},
         "000000059000000",
         3,
         0,
         -1,
         {{P::Label, 0, 1635}, {P::Choice, 3, 1633}, {P::List, 4}, {P::Label, 2, 1636, 4}},
         {},
         1644,
         3,
         1648,
         false,
         4800,
         1500},
        {NetworkMonitor,
         {100, 60, 60, 2, 2},
         "0000590000",
         2,
         488,
         5,
         {{P::Label, 0, 1637},
          {P::Choice, 3, 1638},
          {P::Choice, 4, 1633},
          {P::Number, 5},
          {P::Label, 2, 1639, 5}},
         {{P::Label, 1, 1640}},
         1644,
         3,
         1648,
         false,
         5430,
         1500},
        {ProgramMonitor,
         {100, 100, 100, 2},
         "00005900",
         2,
         0,
         -1,
         {{P::Label, 0, 1641}, {P::Choice, 3, 1642}, {P::Label, 1, 1643, 3}},
         {},
         1645,
         2,
         1649,
         true,
         4770,
         2220},
    }};
    return table;
}

} // namespace

const MonitorKindInfo* monitorKind(int method)
{
    for (const MonitorKindInfo& row : rows()) {
        if (row.method == method)
            return &row;
    }
    return nullptr;
}

} // namespace tavrin
