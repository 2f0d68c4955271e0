#pragma once

#include "tasks/FrmWzts2Model.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace tavrin {

/// The reminder itself, "文字提示": the text, one 关闭 button that counts down when the
/// reminder closes by itself, on top of the other windows when asked.
///
/// Controls: the read-only text txt above the one button cb.
class FrmWzts2 final : public QDialog {
    Q_OBJECT
public:
    FrmWzts2(TextReminderSettings settings, const Options& options, SoundPlayer& sound,
             QWidget* parent = nullptr);

    FrmWzts2Model& model() { return m_model; }

    QPlainTextEdit* txt = nullptr;
    QPushButton* cb = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    FrmWzts2Model m_model;
};

/// Runs of the reminder task: every call opens one more display window, shown without
/// modality and released when it closes. This is the way in for anything that has a text
/// of its own to show (an advanced-schedule entry) as well as for the task.
FrmWzts2* showFrmWzts2(const TextReminderSettings& settings, const Options& options, SoundPlayer& sound);

} // namespace tavrin
