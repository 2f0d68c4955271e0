#include "shell/QtUi.h"

#include <QMessageBox>

namespace tavrin {

namespace {
const QString Title = QStringLiteral("Tavrin");
}

void QtUi::information(const QString& text)
{
    QMessageBox::information(m_owner, Title, text);
}

bool QtUi::askYesNo(const QString& text, Icon icon)
{
    QMessageBox box(icon == Icon::Question ? QMessageBox::Question : QMessageBox::Information, Title, text,
                    QMessageBox::Yes | QMessageBox::No, m_owner);
    return box.exec() == QMessageBox::Yes;
}

bool QtUi::askOkCancel(const QString& text)
{
    QMessageBox box(QMessageBox::Question, Title, text, QMessageBox::Ok | QMessageBox::Cancel, m_owner);
    return box.exec() == QMessageBox::Ok;
}

void QtUi::openWindow(Window window)
{
    if (opener)
        opener(window);
}

} // namespace tavrin
