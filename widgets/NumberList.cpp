#include "widgets/NumberList.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>
#include <cmath>

namespace tavrin {

NumberList::NumberList(int first, int count, QWidget* parent)
    : QComboBox(parent), m_first(first), m_count(std::max(count, 0))
{
    QStringList items;
    items.reserve(m_count);
    for (int i = 0; i < m_count; ++i)
        items << QString::number(first + i);
    addItems(items); // one insertion, not one per entry with its signals
}

QSize NumberList::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    int textWidth = 7 * metrics.horizontalAdvance(u'x'); // an empty list, as Qt sizes one
    if (m_count > 0) {
        // No number is wider than its digit count of the font's widest digit.
        QChar widest = u'0';
        for (char16_t digit = u'1'; digit <= u'9'; ++digit) {
            if (metrics.horizontalAdvance(QChar(digit)) > metrics.horizontalAdvance(widest))
                widest = QChar(digit);
        }
        const qsizetype digits =
            std::max(QString::number(m_first).size(), QString::number(m_first + m_count - 1).size());
        const QString sample(digits, widest);
        textWidth = std::max(metrics.boundingRect(sample).width(), metrics.horizontalAdvance(sample));
    }
    const QSize contents(textWidth, std::max(int(std::ceil(QFontMetricsF(metrics).height())), 14) + 2);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, this);
}

QSize NumberList::minimumSizeHint() const
{
    return sizeHint();
}

} // namespace tavrin
