#pragma once

#include <QComboBox>
#include <QSize>
#include <QWidget>

class QFontMetrics;

namespace tavrin {

/// The digit that is widest in the font of \a metrics.
QChar widestDigit(const QFontMetrics& metrics);

/// A drop-down of the whole numbers from \a first on, \a count of them. It sizes as a plain
/// drop-down of the same entries would, but from its widest possible number rather than by
/// laying out every entry: lists of 60 or 100 entries would otherwise be measured one by one,
/// twice, before a window can first be shown.
class NumberList final : public QComboBox {
    Q_OBJECT
public:
    NumberList(int first, int count, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    int m_first = 0;
    int m_count = 0;
};

} // namespace tavrin
