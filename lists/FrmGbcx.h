#pragma once

#include "lists/ListWindow.h"

class QLineEdit;
class QTimer;

namespace tavrin {

class WindowSystem;

/// The close-programs list, "关闭程序": names are typed or caught into the text box Te and
/// moved into the list by 添加 and 替换, or picked from the running processes.
class FrmGbcx final : public ListWindow {
    Q_OBJECT
public:
    /// Btn(12)-Btn(14), below Te.
    enum ToolButtonIndex { BtnCapture = SharedButtonCount, BtnHelp, BtnAddProcess };
    /// La(2), Te's label.
    enum TextLabelIndex { LaProgramName = 2 };

    /// \a windows serves the capture of other windows' titles.
    FrmGbcx(ListContext& lists, const Options& options, Ui& ui, WindowSystem& windows,
            QWidget* parent = nullptr);

    /// Btn(12): starts or stops catching the title of the window in front.
    void toggleCapture();
    /// One tick of the capture: the front window's title, unless it is this window's own.
    void captureTick();
    /// Btn(14): the process picker in mode 2; what it hands over is appended, checked.
    void pickProcesses();

    /// Where the process picker reads the process table.
    QString processRoot = QStringLiteral("/");

    QLineEdit* Te = nullptr;
    QTimer* ti = nullptr;

protected:
    void done(int result) override;

private:
    void moveTextToList(bool replace);

    Ui& m_ui;
    WindowSystem& m_windows;
};

} // namespace tavrin
