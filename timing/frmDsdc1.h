#pragma once

#include "widgets/ToolTip.h"
#include "timing/RegularSchedule.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QGroupBox;
class QPushButton;

namespace tavrin {

class SettingsFile;

/// The regular schedule's window: the weekly grid of days, hours and minutes.
class frmDsdc1 final : public QDialog {
    Q_OBJECT
public:
    explicit frmDsdc1(SettingsFile& settings, QWidget* parent = nullptr);

    /// The grid as the boxes show it, disabled boxes included.
    RegularGrid current() const;
    void setCurrent(const RegularGrid& grid);

    /// 应用: stores the grid and stays open.
    void apply();
    /// 确定: stores the grid and closes.
    void confirm();

    std::array<QCheckBox*, RegularGrid::Count> Chk{};
    std::array<QGroupBox*, 3> fr{};
    std::array<QPushButton*, 3> btn{};

private:
    void clickBox(int index);

    SettingsFile& m_settings;
    ToolTip m_toolTip;
};

} // namespace tavrin
