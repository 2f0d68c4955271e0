#pragma once

#include <QString>
#include <QStringList>

namespace tavrin {

/// Where the list files live, and the in-memory list through which an advanced-schedule
/// entry lends its own list to a list window or to the task it runs.
struct ListContext {
    /// The program folder, ending in "/".
    QString programFolder;
    QStringList EntryList;
    bool EntryListMode = false;
    bool EntryListSaved = false;
};

} // namespace tavrin
