#pragma once

#include "core/Ui.h"

#include <QStringList>

#include <functional>

class QWidget;

namespace tavrin {

/// Installs Qt's own Simplified Chinese texts (standard buttons, file dialogs, questions):
/// the system locale's when it is Simplified Chinese, else zh_CN. Needs the application
/// object; false when no translation was found.
bool loadQtTranslations();

/// Message boxes titled with the program's title.
class QtUi final : public Ui {
public:
    void information(const QString& text) override;
    void notice(const QString& text) override;
    bool askYesNo(const QString& text, Icon icon) override;
    bool askOkCancel(const QString& text) override;
    void openWindow(Window window) override;

    /// Builds and shows the named window modally; set by the shell once the windows exist.
    std::function<void(Window)> opener;

    /// The window the boxes are centred on, if any.
    void setOwner(QWidget* owner) { m_owner = owner; }
    /// While \a sink is set, notices and questions go there instead of on the screen; each
    /// question is answered No (or Cancel) and no window opens. Null shows them again.
    void captureInto(QStringList* sink) { m_capture = sink; }

private:
    QWidget* m_owner = nullptr;
    QStringList* m_capture = nullptr;
};

} // namespace tavrin
