#pragma once

#include <QList>
#include <QSize>

class QPushButton;
class QWidget;

namespace tavrin {

/// What a window tells the rules that every window of the program follows.
struct WindowRules {
    /// Answers Enter, unless the control with the focus takes Enter itself (a focused
    /// button always presses itself).
    QPushButton* defaultButton = nullptr;
    /// Answers Esc, exactly as a click on it would.
    QPushButton* cancelButton = nullptr;
    /// The controls in reading order: top to bottom, left to right. Tab follows it and the
    /// first one that can take the focus has it when the window first shows.
    QList<QWidget*> tabOrder;
    /// The window's outer size in twips; the window never gets smaller, and grows where its
    /// font needs more room. Empty: the layout alone decides.
    QSize minimumTwips;
    /// Opens centred on the screen rather than over the parent.
    bool centreOnScreen = false;
};

/// Makes the program's style the application's: the desktop's own, with every drop-down
/// opening below its box. Called before the first window is made; once is enough.
void installProgramStyle();

/// Applies \a rules to \a window once its controls exist: buttons press themselves on Enter,
/// Enter and Esc reach the default and cancel buttons, Tab follows the reading order, every
/// drop-down shows at most 15 rows, editable drop-downs never complete what is typed, and the
/// window takes the size its layout needs (fixed, never below the minimum). Calling it again
/// replaces the rules, so a derived window can add its own controls.
void applyWindowRules(QWidget* window, const WindowRules& rules);

/// Centres \a window's frame, caption and borders included, on its screen's work area. Before
/// the window manager has framed the window its frame is guessed, and put right once known.
void centreOnScreen(QWidget* window);

/// The size the rules give \a window now: what its layout needs, never below the minimum.
QSize fittedSize(QWidget* window);
/// Lets \a window take any size while \a free (an effect that grows or shrinks it); once no
/// longer free it gets back the size the rules give it.
void setSizeFree(QWidget* window, bool free);

/// Pixels for \a twips on \a window's screen (1440 twips to the inch).
int twipsToPixels(const QWidget* window, int twips);

} // namespace tavrin
