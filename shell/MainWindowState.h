#pragma once

#include <QPoint>
#include <QSize>

namespace tavrin {

class MainWindowModel;
class SettingsFile;
class Ui;

/// Where the main window goes at start-up, in twips: the stored edges, or centred on the
/// screen for an edge not stored or not a number (reported through \a ui); a window wholly
/// off the left or top comes back to that edge, one that sticks out right or below is pulled
/// in. \a window is the outer size, frame included. \a centred tells whether neither edge was
/// stored, the window's frame then to be centred once known.
QPoint restoredPosition(const SettingsFile& settings, Ui& ui, QSize screen, QSize window,
                        bool* centred = nullptr);

/// The main window's place in the middle of the screen, in twips.
QPoint centredPosition(QSize screen, QSize window);

/// The main window's lists and checked tasks as stored; a field that does not fit is
/// reported through \a ui and leaves its control as it was.
void restoreControls(const SettingsFile& settings, MainWindowModel& model, Ui& ui);

/// The main window's lists as at the first start, and no task checked.
void restoreDefaultControls(MainWindowModel& model);

/// Stores the main window's position (twips), lists and checked tasks.
void saveMainWindowState(SettingsFile& settings, QPoint position, const MainWindowModel& model);

} // namespace tavrin
