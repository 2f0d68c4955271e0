#pragma once

#include <QIcon>
#include <QObject>
#include <QString>
#include <QSystemTrayIcon>

class QMenu;

namespace tavrin {

/// The program's notification-area icon: one icon, its tip and its clicks.
class Tray final : public QObject {
    Q_OBJECT
public:
    /// The tip field's size in bytes of the settings' code page, its ending NUL included.
    static constexpr int TipBytes = 64;

    explicit Tray(QObject* parent = nullptr);
    ~Tray() override;

    /// Shows the icon with \a icon; adding while it exists changes nothing.
    void TrayAdd(const QIcon& icon);
    /// Sets the tip, cut to what fits the tip field.
    void TraySetTip(const QString& text);
    /// Changes the picture; a null icon is no icon and changes nothing.
    void TraySetIcon(const QIcon& icon, const QString& key);
    /// Takes the icon away.
    void TrayRemove();

    bool exists() const { return m_icon != nullptr; }
    const QString& tip() const { return m_tip; }
    /// Which picture is shown ("main", "alternate"), for tests and for telling changes apart.
    const QString& iconKey() const { return m_iconKey; }
    /// Whether a notification-area host is there to show the icon.
    static bool isHostAvailable();

    /// \a text cut so that it and its ending NUL fit the tip field in the settings' code
    /// page, never inside a character.
    static QString cutTip(const QString& text);

    /// The program's own picture and the second picture of the animated icon.
    static QIcon programIcon();
    static QIcon alternateIcon();

signals:
    void activated(QSystemTrayIcon::ActivationReason reason);

private:
    QSystemTrayIcon* m_icon = nullptr;
    QString m_tip;
    QString m_iconKey;
};

} // namespace tavrin
