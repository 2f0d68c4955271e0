#pragma once

#include "widgets/ToolTip.h"

#include <QDialog>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace tavrin {

class AutoLogon;
class PasswordStore;
class Ui;
struct Options;

/// "设置密码", in two variants. PasswordWindowVariant 2 takes the account of the automatic
/// log-on: te(0) the user name in plain characters, te(1) and te(2) a log-on password that
/// is only compared, never kept (the display manager needs none). Variant 3 changes the
/// open-program password: te(0) the old one, te(1) the new one, te(2) it again.
///
/// Controls: the red la(3) above a panel holding la(0)/la(4) with te(0), la(1)/la(5) with
/// te(1), la(2) with te(2), and co(0) 确定, co(2) 取消, co(1) 应用.
class frmMm final : public QDialog {
    Q_OBJECT
public:
    enum LabelIndex { LaOld, LaNew, LaConfirm, LaOldEmpty, LaUser, LaLogonPassword };
    enum ButtonIndex { CoOk, CoApply, CoCancel };
    /// te(0) to te(2), named for what each holds in either variant.
    enum BoxIndex { TeOld = 0, TeUser = 0, TeNew = 1, TeLogonPassword = 1, TeConfirm = 2, BoxCount = 3 };
    static constexpr int AutoLogonAccount = 2;
    static constexpr int OpenProgramPassword = 3;

    /// Variant 2 puts the account into \a options.AutoLogonUser (the settings window saves
    /// it); variant 3 stores the password in \a store.
    frmMm(int PasswordWindowVariant, PasswordStore& store, Options& options, const AutoLogon& autoLogon,
          Ui& ui, QWidget* parent = nullptr);

    int PasswordWindowVariant() const { return m_variant; }

    /// 应用: checks the entries and takes them; false when a check stopped it.
    bool apply();
    /// 确定: as 应用, and closes when it went through.
    void confirm();

    void done(int result) override;

    QWidget* panel = nullptr;
    std::array<QLabel*, 6> la{};
    std::array<QLineEdit*, BoxCount> te{};
    std::array<QPushButton*, 3> co{};

private:
    void createControls();
    void layOutControls();
    bool applyAccount();
    bool applyPassword();
    /// After too many wrong old passwords the buttons wait a while before the next try.
    void holdAfterWrong();

    int m_variant;
    PasswordStore& m_store;
    Options& m_options;
    const AutoLogon& m_autoLogon;
    Ui& m_ui;
    ToolTip m_toolTip;
    QTimer* m_hold = nullptr;
};

} // namespace tavrin
