#include "widgets/NumberList.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>
#include <cmath>

namespace tavrin {

namespace {

/// A number list as a screen reader finds it: named by its accessible name where it has one,
/// its number the value. Qt names every drop-down on Linux by its current entry, so a reader
/// said "0" where the eye reads "0 小时".
class NumberListAccessible final : public QAccessibleWidget {
public:
    explicit NumberListAccessible(QComboBox* list) : QAccessibleWidget(list, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value || (t == QAccessible::Name && list()->accessibleName().isEmpty()))
            return list()->currentText();
        return QAccessibleWidget::text(t);
    }
    // The entries below it, as Qt's own drop-down has them.
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(list()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && child->object() == list()->view() ? 0 : -1;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = list()->view()->isVisible();
        return s;
    }
    QStringList actionNames() const override
    {
        return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override
    {
        if (action == showMenuAction() || action == pressAction())
            list()->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    QComboBox* list() const { return static_cast<QComboBox*>(object()); }
};

QAccessibleInterface* numberListAccessible(const QString& className, QObject* object)
{
    if (className != QLatin1String(NumberList::staticMetaObject.className()))
        return nullptr;
    return new NumberListAccessible(static_cast<NumberList*>(object));
}

} // namespace

QChar widestDigit(const QFontMetrics& metrics)
{
    QChar widest = u'0';
    for (char16_t digit = u'1'; digit <= u'9'; ++digit) {
        if (metrics.horizontalAdvance(QChar(digit)) > metrics.horizontalAdvance(widest))
            widest = QChar(digit);
    }
    return widest;
}

NumberList::NumberList(int first, int count, QWidget* parent)
    : QComboBox(parent), m_first(first), m_count(std::max(count, 0))
{
    static const bool accessible = [] {
        QAccessible::installFactory(numberListAccessible);
        return true;
    }();
    Q_UNUSED(accessible)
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
        const QChar widest = widestDigit(metrics);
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
