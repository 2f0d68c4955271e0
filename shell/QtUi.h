#pragma once

#include "core/Ui.h"

class QWidget;

namespace tavrin {

/// Message boxes titled with the program's title.
class QtUi final : public Ui {
public:
    void information(const QString& text) override;
    bool askYesNo(const QString& text, Icon icon) override;
    bool askOkCancel(const QString& text) override;

    /// The window the boxes are centred on, if any.
    void setOwner(QWidget* owner) { m_owner = owner; }

private:
    QWidget* m_owner = nullptr;
};

} // namespace tavrin
