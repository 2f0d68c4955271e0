#pragma once

#include <QStringList>

namespace tavrin {

/// The three forms of the file dialog.
enum class FileDialogMode {
    OpenOne,
    OpenSeveral,
    Save,
};

/// Lets a list's logic ask the user for files without knowing the dialog.
class FilePicker {
public:
    virtual ~FilePicker() = default;

    /// Asks for files with the filter text of string-table id \a filterId. On confirmation
    /// \a paths holds the full paths, in the dialog's order, and the result is true; on
    /// cancel \a paths is left as it was.
    virtual bool pickFiles(FileDialogMode mode, int filterId, QStringList& paths) = 0;
};

} // namespace tavrin
