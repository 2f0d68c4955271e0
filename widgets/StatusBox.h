#pragma once

#include <QFrame>
#include <QSize>
#include <QString>
#include <QWidget>

#include <memory>

namespace tavrin {

class LineGlyphs;

/// A read-only, single-line text box with its text centred, for a line that changes every
/// second. It looks and sizes like a frameless read-only line edit and reads as one to
/// assistive technology, but draws its text as a label does: a line edit lays its text out
/// again on each change, which costs more than all the rest of a tick.
class StatusBox final : public QWidget {
    Q_OBJECT
public:
    explicit StatusBox(QWidget* parent = nullptr);

    const QString& text() const { return m_text; }
    void setText(const QString& text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    /// The rectangle the text is drawn in.
    QRect textRect() const;

    /// Draws the box with its top left corner at \a topLeft of \a painter, its text from
    /// \a glyphs where they can draw it, only what reaches into \a visible when given.
    void paintLine(QPainter& painter, const QPoint& topLeft, LineGlyphs* glyphs = nullptr,
                   const QRect& visible = {}) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void measure() const;

    QString m_text;
    mutable QSize m_sizeHint;
    mutable QSize m_minimumSizeHint;
};

/// A sunken panel of status lines stacked without gaps. The panel draws all its lines with
/// one painter: the lines change together every second, and a painter for each would cost
/// more than drawing their text.
class StatusPanel final : public QFrame {
    Q_OBJECT
public:
    explicit StatusPanel(QWidget* parent = nullptr);
    ~StatusPanel() override;

    /// A new line under the others.
    StatusBox* addLine();

    /// What draws the lines' text in \a font.
    LineGlyphs& glyphs(const QFont& font);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<LineGlyphs> m_glyphs;
};

} // namespace tavrin
