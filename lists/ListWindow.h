#pragma once

#include "lists/FileDialogs.h"
#include "lists/ListWindowModel.h"
#include "widgets/ToolTip.h"

#include <QDialog>

#include <array>

class QComboBox;
class QLabel;
class QListView;
class QPushButton;
class QVBoxLayout;

namespace tavrin {

class ExtentDelegate;
class Ui;
struct ListContext;
struct Options;

/// The text of the entry at \a point (in the list's viewport); empty where there is none.
QString GetItemAtPoint(const QListView* list, const QPoint& point);

/// The design the four list windows share: the list with its checkboxes, its label and the
/// twelve buttons, thin over a ListWindowModel. Built, it has loaded its list.
///
/// Controls: La(0) above the list ls; Btn(0)-Btn(11) down the right. Below the list FrmSdtp
/// adds La(1), Cbo, La(2) and La(3) (the picture interval), FrmGbcx La(2), Te and
/// Btn(12)-Btn(14) (the program name and its tools).
class ListWindow : public QDialog {
    Q_OBJECT
public:
    /// Btn(0)-Btn(11), the buttons every list window has.
    enum ButtonIndex {
        BtnOk,
        BtnApply,
        BtnCancel,
        BtnAdd,
        BtnReplace,
        BtnDeleteUnchecked,
        BtnDeleteChecked,
        BtnClear,
        BtnExport,
        BtnImport,
        BtnCheckAll,
        BtnUncheckAll,
        SharedButtonCount
    };
    /// La(0), the list's label.
    enum LabelIndex { LaList };

    ~ListWindow() override;

    /// The list and the buttons' logic behind the window.
    ListWindowModel& model() { return m_model; }

    /// 确定: stores the list and closes the window (also when the store was declined).
    void confirm();
    /// 应用: stores the list; the window stays open.
    void apply();
    /// Lets the list scroll sideways just far enough to show its widest entry.
    void SetHorizontalExtent();

    QListView* ls = nullptr;
    std::array<QLabel*, 4> La{};
    std::array<QPushButton*, 15> Btn{};

protected:
    /// Builds the shared controls for \a kind and loads the list.
    ListWindow(ListKind kind, ListContext& lists, const Options& options, Ui& ui, QWidget* parent);

    bool eventFilter(QObject* watched, QEvent* event) override;
    /// Keys, reading order and placement; \a belowList are a window's own controls under
    /// the list, in reading order.
    void applyRules(const QList<QWidget*>& belowList);

    /// Where a window puts its own rows, below the list.
    QVBoxLayout* listColumn() const { return m_listColumn; }

    ToolTip m_toolTip;

private:
    /// La(0) and the list, in the left column.
    void createList(const ListKindInfo& info);
    /// Btn(0)-Btn(11), in the column they stand in.
    QVBoxLayout* createButtons(const ListKindInfo& info);
    /// The hints, and the buttons and the list wired to the model.
    void connectControls(ListKind kind);

    QtFilePicker m_picker;
    ListWindowModel m_model;
    ExtentDelegate* m_delegate = nullptr;
    QVBoxLayout* m_listColumn = nullptr;
};

/// The open-files list, "打开文件".
class FrmDkwj final : public ListWindow {
    Q_OBJECT
public:
    /// Loads the list from "打开文件.txt", or from EntryList in entry mode.
    FrmDkwj(ListContext& lists, const Options& options, Ui& ui, QWidget* parent = nullptr);
};

/// The background-music list, "背景音乐".
class FrmBjyy final : public ListWindow {
    Q_OBJECT
public:
    /// Loads the list from "背景音乐.txt" (this list has no entry mode).
    FrmBjyy(ListContext& lists, const Options& options, Ui& ui, QWidget* parent = nullptr);
};

/// The pictures of a lock entry of the advanced schedule, "锁定图片", with their interval.
class FrmSdtp final : public ListWindow {
    Q_OBJECT
public:
    /// Loads the pictures and the interval from EntryList in entry mode, else the pictures
    /// from "锁定图片.txt".
    FrmSdtp(ListContext& lists, const Options& options, Ui& ui, QWidget* parent = nullptr);

    /// La(1)-La(3), the words around Cbo.
    enum IntervalLabelIndex { LaEvery = 1, LaSeconds, LaChangePicture };

    QComboBox* Cbo = nullptr;
};

} // namespace tavrin
