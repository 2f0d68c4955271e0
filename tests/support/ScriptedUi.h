#pragma once

#include "core/Ui.h"

#include <QList>
#include <QStringList>

namespace tavrin::test {

/// Answers questions from a script (Yes when the script runs out) and records every text shown.
class ScriptedUi final : public Ui {
public:
    void information(const QString& text) override { shown << text; }
    bool askYesNo(const QString& text, Icon) override { return answer(text); }
    bool askOkCancel(const QString& text) override { return answer(text); }
    void openWindow(Window window) override { opened << window; }

    QList<bool> answers;
    QStringList shown;
    QList<Window> opened;

private:
    bool answer(const QString& text)
    {
        shown << text;
        return answers.isEmpty() ? true : answers.takeFirst();
    }
};

} // namespace tavrin::test
