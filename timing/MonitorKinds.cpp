/*
 * Holds one static row of facts for each of the four monitor methods and looks a row up by method
 * number. The table is built on the first lookup and lives until the program ends, so the returned
 * pointers stay valid. Callers read list counts, sentence pieces, setting keys and minimum sizes
 * from a row, and get null for any method without one.
 */
#include "timing/MonitorKinds.h"

#include "core/SettingsKeys.h"
#include "core/TextIds.h"
#include "core/Types.h"

#include <array>

namespace tavrin {

namespace {

using P = SentencePiece;

// A table of facts, one row a method: its length is its data, not its logic.
// NOLINTNEXTLINE(readability-function-size)
const std::array<MonitorKindInfo, 4>& rows()
{
    // In the memory and network rows, listCounts stops just before numberField, since that Co
    // takes a typed number and has no entry count. The CPU row's Co(4) is a List piece instead, so
    // it gets a count of 101.
    static const std::array<MonitorKindInfo, 4> table = {{
        {MemoryMonitor,
         {100, 60, 60, 2},
         &Setting::MemoryCondition,
         Text::SectionMemoryHistory,
         4,
         {{P::Label, 0, Text::MemoryConditionLead},
          {P::Choice, 3, Text::GreaterLess},
          {P::Number, 4},
          {P::Label, 2, Text::MemoryConditionUnit, 4}},
         {},
         Text::ConditionDelayUnits,
         3,
         Text::ConditionButtons,
         false,
         5235,
         1500},
        {CpuMonitor,
         {100, 60, 60, 2, 101},
         &Setting::CpuCondition,
         0,
         -1,
         {{P::Label, 0, Text::CpuConditionLead},
          {P::Choice, 3, Text::GreaterLess},
          {P::List, 4},
          {P::Label, 2, Text::CpuConditionUnit, 4}},
         {},
         Text::ConditionDelayUnits,
         3,
         Text::ConditionButtons,
         false,
         4800,
         1500},
        {NetworkMonitor,
         {100, 60, 60, 2, 2},
         &Setting::NetworkCondition,
         Text::SectionNetworkHistory,
         5,
         {{P::Label, 0, Text::NetworkConditionLead},
          {P::Choice, 3, Text::DownloadUpload},
          {P::Choice, 4, Text::GreaterLess},
          {P::Number, 5},
          {P::Label, 2, Text::NetworkConditionUnit, 5}},
         {{P::Label, 1, Text::ThenAfter}},
         Text::ConditionDelayUnits,
         3,
         Text::ConditionButtons,
         false,
         5430,
         1500},
        {ProgramMonitor,
         {100, 100, 100, 2},
         &Setting::ProgramCondition,
         0,
         -1,
         {{P::Label, 0, Text::ProgramConditionLead},
          {P::Choice, 3, Text::RunningClosed},
          {P::Label, 1, Text::ProgramThenAfter, 3}},
         {},
         Text::ProgramDelayUnits,
         2,
         Text::ProgramConditionButtons,
         true,
         4770,
         2220},
    }};
    return table;
}

} // namespace

const MonitorKindInfo* monitorKind(int method)
{
    // Linear search over the four rows; the first row with the method wins.
    for (const MonitorKindInfo& row : rows()) {
        if (row.method == method)
            return &row;
    }
    return nullptr;
}

} // namespace tavrin
