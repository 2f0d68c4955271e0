/*
 * Keeps one QSystemTrayIcon and the tip and picture key it last showed. TrayAdd creates the icon
 * once, TraySetTip and TraySetIcon change it only when the cut tip or the key differs, and
 * TrayRemove deletes it and forgets both, so the next TrayAdd starts fresh. The two pictures are
 * drawn in code at several sizes and built once each. cutTip trims text by its encoded byte
 * length, not its character count.
 */
#include "shell/Tray.h"

#include "core/Gbk.h"

#include <QPainter>
#include <QPixmap>

namespace tavrin {

namespace {

// Draws one pixmap for each listed size so the host can pick the nearest. The pen grows with the
// size but is never under one pixel: 16 gives about 1.33 and 48 gives 4. The face is inset by the
// pen width so its outline stays inside the pixmap.
QIcon drawIcon(const QColor& face)
{
    // A clock face: the program is about time.
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal pen = qMax<qreal>(1.0, size / 12.0);
        p.setPen(QPen(QColor(40, 40, 40), pen));
        p.setBrush(face);
        const QRectF r(pen, pen, size - 2 * pen, size - 2 * pen);
        p.drawEllipse(r);
        const QPointF c = r.center();
        p.drawLine(c, QPointF(c.x(), r.top() + r.height() * 0.2));
        p.drawLine(c, QPointF(r.right() - r.width() * 0.25, c.y()));
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

Tray::Tray(QObject* parent) : QObject(parent) {}

Tray::~Tray()
{
    TrayRemove();
}

bool Tray::isHostAvailable()
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

QString Tray::cutTip(const QString& text)
{
    // Whole characters (surrogate pairs kept together) while their bytes fit; characters
    // that GBK lacks take their GB18030 length rather than one "?". The settings files'
    // converter, so no second set of code-page tables is loaded for this.
    const auto size = [](QStringView part) { return int(toGb18030(part.toString()).size()); };
    // This is the quick path. Every UTF-16 unit costs at least one byte, so text of 64 or more
    // units can never fit, and encoding it whole would be wasted work.
    if (text.size() < TipBytes && size(text) <= TipBytes - 1)
        return text;
    int bytes = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        // A high surrogate at the very end has no partner and is measured alone.
        const int length = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const int characterSize = size(QStringView(text).mid(i, length));
        // TipBytes - 1 leaves room for the ending NUL. For example, 70 ASCII characters keep 63,
        // and 40 two-byte characters keep 31, or 62 bytes, because a 32nd would reach 64.
        if (bytes + characterSize > TipBytes - 1)
            break;
        bytes += characterSize;
        i += length;
    }
    return text.left(i);
}

QIcon Tray::programIcon()
{
    // The static is drawn on the first call and shared afterwards, so repeated calls from the
    // indicator tick cost no drawing.
    static const QIcon icon = drawIcon(QColor(250, 250, 240));
    return icon;
}

QIcon Tray::alternateIcon()
{
    static const QIcon icon = drawIcon(QColor(255, 190, 60));
    return icon;
}

void Tray::TrayAdd(const QIcon& icon)
{
    // A second TrayAdd keeps the existing icon and ignores the new picture.
    if (m_icon)
        return;
    m_icon = new QSystemTrayIcon(icon, this);
    // The key is "main" whatever picture was passed, so a later TraySetIcon with key "main" is
    // skipped.
    m_iconKey = QStringLiteral("main");
    connect(m_icon, &QSystemTrayIcon::activated, this, &Tray::activated);
    m_icon->show();
}

void Tray::TraySetTip(const QString& text)
{
    if (!m_icon)
        return;
    const QString tip = cutTip(text);
    // The comparison is on the cut text, so two long texts that cut to the same tip cause no
    // update.
    if (tip == m_tip)
        return;
    m_tip = tip;
    m_icon->setToolTip(tip);
}

void Tray::TraySetIcon(const QIcon& icon, const QString& key)
{
    // Changes are told apart by key alone: a different icon with the current key is ignored.
    if (!m_icon || icon.isNull() || key == m_iconKey)
        return;
    m_iconKey = key;
    m_icon->setIcon(icon);
}

void Tray::TrayRemove()
{
    if (!m_icon)
        return;
    m_icon->hide();
    delete m_icon;
    m_icon = nullptr;
    // Clearing the tip and key makes the first TraySetTip and TraySetIcon after a new TrayAdd
    // apply.
    m_tip.clear();
    m_iconKey.clear();
}

} // namespace tavrin
