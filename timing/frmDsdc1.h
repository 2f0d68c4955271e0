#pragma once

#include "timing/RegularSchedule.h"
#include "widgets/ToolTip.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QVBoxLayout;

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

    // Controls, by the indexes of the control table:
    //   Chk[ChkEveryDay]        每天; Chk[ChkMonday..ChkSunday] the weekdays
    //   Chk[ChkFirstHour + h]   the hour h; Chk[ChkEveryHour] 每小时
    //   Chk[ChkFirstMinute + m] the minute m; Chk[ChkEveryMinute] 每分
    //   fr[Fr...]               the frames of hours, days and minutes
    //   btn[Btn...]             确定, 应用, 取消
    enum BoxIndex : int {
        ChkEveryDay = RegularGrid::EveryDay,
        ChkMonday = 1,
        ChkTuesday = 2,
        ChkWednesday = 3,
        ChkThursday = 4,
        ChkFriday = 5,
        ChkSaturday = 6,
        ChkSunday = 7,
        ChkFirstHour = RegularGrid::FirstHour,
        ChkEveryHour = RegularGrid::EveryHour,
        ChkFirstMinute = RegularGrid::FirstMinute,
        ChkEveryMinute = RegularGrid::EveryMinute,
    };
    enum FrameIndex : int { FrHours = 0, FrDays = 1, FrMinutes = 2 };
    enum ButtonIndex : int { BtnOk = 0, BtnApply = 1, BtnCancel = 2 };

    std::array<QCheckBox*, RegularGrid::Count> Chk{};
    std::array<QGroupBox*, 3> fr{};
    std::array<QPushButton*, 3> btn{};

private:
    void buildFrames(QVBoxLayout* layout);
    /// The boxes \a first to \a first + \a count - 1 captioned 00, 01, ..., then the wildcard.
    void buildNumberGrid(QGroupBox* frame, int first, int count, int perRow, const QString& wildcard);
    void addBox(int index, const QString& caption, QGroupBox* frame);
    void buildButtons(QVBoxLayout* layout);
    void applyRules();
    void clickBox(int index);

    SettingsFile& m_settings;
    ToolTip m_toolTip;
};

} // namespace tavrin
