#include "widgets/StatusBox.h"

#include "widgets/LineGlyphs.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFont>
#include <QLineEdit>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// Qt's line edit keeps its text this far in from its edges.
constexpr int HorizontalMargin = 2;
constexpr int VerticalMargin = 1;

/// A read-only text box to assistive technology: the role and text interface a line edit has.
class StatusBoxAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit StatusBoxAccessible(StatusBox* box) : QAccessibleWidget(box, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        return s;
    }

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Value ? box()->text() : QAccessibleWidget::text(t);
    }

    QString text(int startOffset, int endOffset) const override
    {
        return box()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(box()->text().size()); }

    QRect characterRect(int offset) const override
    {
        const QString& text = box()->text();
        if (offset < 0 || offset >= text.size())
            return {};
        const QFontMetrics fm = box()->fontMetrics();
        const QRect area = box()->textRect();
        const int left = area.left() + (area.width() - fm.horizontalAdvance(text)) / 2;
        const int x = left + fm.horizontalAdvance(text.left(offset));
        const QRect local(x, area.top(), fm.horizontalAdvance(text.at(offset)), area.height());
        return QRect(box()->mapToGlobal(local.topLeft()), local.size());
    }

    int offsetAtPoint(const QPoint& point) const override
    {
        for (int i = 0; i < characterCount(); ++i) {
            if (characterRect(i).contains(point))
                return i;
        }
        return -1;
    }

    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return {};
    }

    // Nothing to select and no cursor: the text is only shown.
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    void scrollToSubstring(int, int) override {}

private:
    StatusBox* box() const { return static_cast<StatusBox*>(widget()); }
};

QAccessibleInterface* accessibleFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String(StatusBox::staticMetaObject.className()) && object->isWidgetType())
        return new StatusBoxAccessible(static_cast<StatusBox*>(object));
    return nullptr;
}

} // namespace

StatusBox::StatusBox(QWidget* parent) : QWidget(parent)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(accessibleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    // Every pixel is drawn here, so nothing behind needs drawing on a change.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed, QSizePolicy::LineEdit));
}

void StatusBox::setText(const QString& text)
{
    if (text == m_text)
        return;
    const QString old = m_text;
    m_text = text;
    // In a panel a tick changes a digit or two: only their columns are drawn again. A box
    // not on the screen has nothing to redraw; its glyphs wait for its first paint.
    auto* panel = qobject_cast<StatusPanel*>(parentWidget());
    if (panel && isVisible())
        update(panel->glyphs(font()).changedArea(textRect(), old, text));
    else
        update();
    if (QAccessible::isActive()) {
        QAccessibleTextUpdateEvent event(this, 0, old, text);
        QAccessible::updateAccessibility(&event);
    }
}

void StatusBox::measure() const
{
    // The sizes of a frameless line edit in this font and style, so the box sits in its
    // layout exactly as one would. The lines of a panel share them: one probe, not five.
    struct Measured {
        QFont font;
        const QStyle* style = nullptr;
        QSize hint;
        QSize minimum;
    };
    static Measured last;
    if (last.style != style() || last.font != font()) {
        QLineEdit probe;
        probe.setFrame(false);
        probe.setFont(font());
        probe.setStyle(style());
        last = {font(), style(), probe.sizeHint(), probe.minimumSizeHint()};
    }
    m_sizeHint = last.hint;
    m_minimumSizeHint = last.minimum;
}

QSize StatusBox::sizeHint() const
{
    if (!m_sizeHint.isValid())
        measure();
    return m_sizeHint;
}

QSize StatusBox::minimumSizeHint() const
{
    if (!m_minimumSizeHint.isValid())
        measure();
    return m_minimumSizeHint;
}

QRect StatusBox::textRect() const
{
    return rect().adjusted(HorizontalMargin, VerticalMargin, -HorizontalMargin, -VerticalMargin);
}

void StatusBox::paintLine(QPainter& painter, const QPoint& topLeft, LineGlyphs* glyphs,
                          const QRect& visible) const
{
    const QRect whole(topLeft, size());
    painter.fillRect(visible.isValid() ? whole & visible : whole, palette().brush(QPalette::Base));
    painter.setPen(palette().color(QPalette::Text));
    const QRect area = textRect().translated(topLeft);
    if (glyphs && glyphs->font() == font() && glyphs->draw(painter, area, m_text, visible))
        return;
    painter.setFont(font());
    painter.drawText(area, Qt::AlignCenter | Qt::TextSingleLine, m_text);
}

void StatusBox::paintEvent(QPaintEvent*)
{
    if (qobject_cast<StatusPanel*>(parentWidget()))
        return; // drawn by the panel
    QPainter painter(this);
    paintLine(painter, QPoint());
}

void StatusBox::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    QAction* copy = menu.addAction(QCoreApplication::translate("QLineEdit", "&Copy"));
    copy->setEnabled(!m_text.isEmpty());
    if (menu.exec(event->globalPos()) == copy)
        QApplication::clipboard()->setText(m_text);
}

void StatusBox::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        m_sizeHint = {};
        m_minimumSizeHint = {};
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

StatusPanel::StatusPanel(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    // The panel fills all of itself, so nothing behind it is drawn when a line changes.
    setAttribute(Qt::WA_OpaquePaintEvent);
    auto* lines = new QVBoxLayout(this);
    lines->setContentsMargins(1, 1, 1, 1);
    lines->setSpacing(0);
}

StatusBox* StatusPanel::addLine()
{
    auto* box = new StatusBox(this);
    // A see-through line lets its changes reach the panel's paint.
    box->setAttribute(Qt::WA_OpaquePaintEvent, false);
    layout()->addWidget(box);
    return box;
}

StatusPanel::~StatusPanel() = default;

LineGlyphs& StatusPanel::glyphs(const QFont& font)
{
    // Every line has the panel's font unless one was given its own.
    if (!m_glyphs || m_glyphs->font() != font)
        m_glyphs = std::make_unique<LineGlyphs>(font);
    return *m_glyphs;
}

void StatusPanel::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().brush(backgroundRole()));
    if (!contentsRect().contains(event->rect()))
        drawFrame(&painter);
    for (QObject* child : children()) {
        auto* box = qobject_cast<StatusBox*>(child);
        if (box && !box->isHidden() && event->region().intersects(box->geometry()))
            box->paintLine(painter, box->pos(), &glyphs(box->font()), event->rect());
    }
}

} // namespace tavrin
