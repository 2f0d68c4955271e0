#pragma once

#include <QString>

#include <vector>

namespace tavrin {

struct SettingKey;

/// One piece of a condition window's sentence, left to right.
struct SentencePiece {
    enum Kind { Label, Choice, Number, List };
    Kind kind;
    /// la(index) for a label, Co(index) for the lists.
    int index;
    /// String-table id of the label's text, or of a choice's two entries ("a|b").
    int textId = 0;
    /// Co(buddy) that the label's mnemonic reaches; -1 for none.
    int buddy = -1;
};

/// What one monitor method is made of: its window's lists and sentence, how its settings
/// are stored, and which field holds the typed number. One row per monitor method.
struct MonitorKindInfo {
    int method;
    /// Number of entries of each list Co(k); Co(0..2) are the delay's hours, minutes, seconds.
    std::vector<int> listCounts;
    /// Where its window's lists are kept (key "组合框").
    const SettingKey* condition;
    /// String-table id of the typed number's history section; 0 for none.
    int historySectionId;
    /// Co(k) that takes a typed number; -1 for none.
    int numberField;
    /// The first row of the sentence, then what leads the delay row.
    std::vector<SentencePiece> conditionRow;
    std::vector<SentencePiece> delayLead;
    /// String-table id of the three unit labels after Co(0..2) ("a|b|c"), and la(k) of the first.
    int unitsId;
    int firstUnitLabel;
    /// String-table id of the captions of 确定, 应用 and 取消 ("a|b|c").
    int buttonCaptionsId;
    /// Whether the window names a program to watch (name box, capture and process buttons).
    bool watchesProgram;
    /// Smallest window size in twips.
    int minimumWidthTwips;
    int minimumHeightTwips;
};

/// The row of a monitor method (MemoryMonitor to ProgramMonitor); null for other methods.
const MonitorKindInfo* monitorKind(int method);

} // namespace tavrin
