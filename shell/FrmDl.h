#pragma once

#include <QDialog>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace tavrin {

class PasswordStore;
class Ui;

/// "Tavrin 登录": asks for the open-program password before the program opens. Accepted
/// once the password is right; rejected by 取消, Esc, or the window manager closing it.
/// Three wrong entries in a row make 登录 wait before the next try, longer each time.
///
/// Controls: la, te beside it; cb(0) 登录, cb(1) 取消.
class FrmDl final : public QDialog {
    Q_OBJECT
public:
    enum ButtonIndex { CbLogin, CbCancel };

    FrmDl(PasswordStore& store, Ui& ui, QWidget* parent = nullptr);

    /// 登录: checks the entry against the stored password.
    void login();

    void done(int result) override;

    QLabel* la = nullptr;
    QLineEdit* te = nullptr;
    std::array<QPushButton*, 2> cb{};

protected:
    void showEvent(QShowEvent* event) override;

private:
    PasswordStore& m_store;
    Ui& m_ui;
    QTimer* m_hold = nullptr;
};

} // namespace tavrin
