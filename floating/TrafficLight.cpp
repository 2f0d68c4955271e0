/*
 * Draws a traffic-light picture on demand. The id picks which of three lamps is lit, and the lamps
 * sit centred in equal cells down the height on a dark fill.
 */
#include "floating/TrafficLight.h"

#include <QPainter>

#include <array>

namespace tavrin {

QPixmap trafficLight(int id, QSize size)
{
    const int lit = id - TrafficLightRed;
    // An id of 100 gives lit -1 and 104 gives 3; both, like an empty size, return a null pixmap.
    if (lit < 0 || lit >= TrafficLightCount || size.isEmpty())
        return {};
    static const std::array<QColor, TrafficLightCount> colours = {QColor(230, 30, 30), QColor(250, 200, 20),
                                                                  QColor(30, 200, 60)};
    QPixmap pixmap(size);
    pixmap.fill(QColor(30, 30, 30));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Three lamps from the top, as a traffic light stands; the others are dimmed.
    const qreal cell = size.height() / 3.0;
    // For a 30x90 size: cell 30, diameter 24, lamps centred at y 15, 45 and 75.
    const qreal diameter = std::min<qreal>(cell, size.width()) * 0.8;
    p.setPen(Qt::NoPen);
    for (int i = 0; i < TrafficLightCount; ++i) {
        // darker(400) leaves the unlit lamps at a quarter of their brightness.
        p.setBrush(i == lit ? colours[size_t(i)] : colours[size_t(i)].darker(400));
        const QPointF centre(size.width() / 2.0, cell * (i + 0.5));
        p.drawEllipse(centre, diameter / 2, diameter / 2);
    }
    return pixmap;
}

} // namespace tavrin
