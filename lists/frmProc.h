#pragma once

#include <QDialog>

#include <array>

class QLabel;
class QListWidget;
class QPushButton;

namespace tavrin {

/// "添加进程": the running processes' executable names, to pick from. ProcPickMode 1 serves
/// the program monitor window (one name, namePicked), 2 the close-programs window (every
/// selected name, namesAdded, under a red warning that they will be ended by force).
///
/// Controls: la(0) above the list ls, la(1) the warning below it; cb(0)-cb(2) down the right.
class frmProc final : public QDialog {
    Q_OBJECT
public:
    enum ButtonIndex { CbRefresh, CbAdd, CbClose };
    enum LabelIndex { LaList, LaWarning };

    /// Reads the processes below \a processRoot ("/" on a real machine) at once.
    frmProc(int ProcPickMode, QWidget* parent = nullptr, QString processRoot = QStringLiteral("/"));

    /// 刷新: reads the process list again.
    void refresh();
    /// 添加: hands the selection over; the window stays open.
    void add();

    /// 1 for the program monitor window, 2 for the close-programs window.
    int ProcPickMode() const { return m_mode; }

    QListWidget* ls = nullptr;
    std::array<QLabel*, 2> la{};
    std::array<QPushButton*, 3> cb{};

signals:
    /// Mode 2: the selected names, in list order.
    void namesAdded(const QStringList& names);
    /// Mode 1: the name that has the focus.
    void namePicked(const QString& name);

private:
    int m_mode;
    QString m_processRoot;
};

} // namespace tavrin
