#include "shell/QtUi.h"

#include "core/StringTable.h"
#include "widgets/WindowKinds.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>

namespace tavrin {

namespace {
const QString Title = QStringLiteral("Tavrin");

/// Buttons that read as on a Chinese desktop, whatever translation Qt found.
void setCaptions(QMessageBox& box)
{
    const std::pair<QMessageBox::StandardButton, int> captions[] = {
        {QMessageBox::Ok, Text::OkCaption},
        {QMessageBox::Cancel, Text::CancelCaption},
        {QMessageBox::Yes, Text::YesCaption},
        {QMessageBox::No, Text::NoCaption}};
    for (const auto& [button, caption] : captions) {
        if (QAbstractButton* b = box.button(button))
            b->setText(LoadResText(caption));
    }
}

/// A box belongs to the modal window the user is in, if any: owned by any other window it
/// would bring that one up over the modal window.
QWidget* boxOwner(QWidget* owner)
{
    QWidget* modal = QApplication::activeModalWidget();
    return modal ? modal : owner;
}

int showBox(QWidget* owner, QMessageBox::Icon icon, const QString& text, QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, Title, text, buttons, boxOwner(owner));
    setCaptions(box);
    return box.exec();
}
} // namespace

bool loadQtTranslations()
{
    // The program speaks Simplified Chinese: the system's own variant of it when there is
    // one, else the mainland one.
    QStringList names;
    const QLocale system = QLocale::system();
    if (system.language() == QLocale::Chinese && system.script() == QLocale::SimplifiedChineseScript)
        names << system.name();
    names << QStringLiteral("zh_CN");
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const QString& name : std::as_const(names)) {
        auto* translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(QStringLiteral("qt_") + name, folder) &&
            QCoreApplication::installTranslator(translator))
            return true;
        delete translator;
    }
    return false;
}

void QtUi::information(const QString& text)
{
    if (m_capture)
        return m_capture->append(text);
    showBox(m_owner, QMessageBox::Information, text, QMessageBox::Ok);
}

void QtUi::notice(const QString& text)
{
    if (m_capture)
        return m_capture->append(text);
    // No owner: the window that raised it may close before the user reads it.
    auto* box = new QMessageBox(QMessageBox::Information, Title, text, QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    setCaptions(*box);
    // Shown once the caller is through: a window about to open modally (the prompt that
    // plays the sound) is then open, and the box belongs to it.
    QTimer::singleShot(0, box, [box] {
        keepAnswerable(box);
        box->show();
    });
}

bool QtUi::askYesNo(const QString& text, Icon icon)
{
    if (m_capture) {
        m_capture->append(text);
        return false;
    }
    return showBox(m_owner, icon == Icon::Question ? QMessageBox::Question : QMessageBox::Information, text,
                   QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

bool QtUi::askOkCancel(const QString& text)
{
    if (m_capture) {
        m_capture->append(text);
        return false;
    }
    return showBox(m_owner, QMessageBox::Question, text, QMessageBox::Ok | QMessageBox::Cancel) ==
           QMessageBox::Ok;
}

void QtUi::openWindow(Window window)
{
    if (opener && !m_capture)
        opener(window);
}

} // namespace tavrin
