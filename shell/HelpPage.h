#pragma once

#include <QObject>
#include <QString>

namespace tavrin {

class Launcher;
class Ui;

/// The help page in the program folder, opened with the desktop's opener.
class HelpPage final : public QObject {
public:
    /// \a programFolder ends in "/".
    HelpPage(Launcher& launcher, Ui& ui, QString programFolder);

    /// Puts the page in the program folder if it is not there yet and opens it; a page that
    /// cannot be opened is named to the user.
    void show();

private:
    Launcher& m_launcher;
    Ui& m_ui;
    QString m_programFolder;
};

} // namespace tavrin
