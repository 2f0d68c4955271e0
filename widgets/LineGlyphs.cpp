/*
 * Caches, for each character, the glyph index, raw font and advance that Qt's own layout picks, so
 * that a line made only of characters that never shape against each other can be measured and
 * drawn by summing advances instead of laying out the whole line. glyph fills the cache lazily and
 * also records characters that cannot be used, so each character is laid out at most once. lookUp
 * turns a text into cached glyphs and fails on the first unusable one; width, changedArea and draw
 * all build on it. m_fonts keeps each distinct raw font once, and glyphs refer to it by index.
 */
#include "widgets/LineGlyphs.h"

#include <QGlyphRun>
#include <QPainter>
#include <QRect>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace tavrin {

namespace {

bool standsAlone(QChar c)
{
    const char16_t u = c.unicode();
    // Below the combining marks, Latin needs no shaping; CJK characters and their
    // punctuation never join or reorder.
    return (u >= 0x20 && u < 0x0300) || c.script() == QChar::Script_Han || (u >= 0x3000 && u <= 0x303F) ||
           (u >= 0xFF01 && u <= 0xFF60);
}

// Antialiasing and a glyph's overhang reach this far beyond its advance.
constexpr int InkMargin = 2;

} // namespace

LineGlyphs::LineGlyphs(const QFont& font) : m_font(font) {}

const LineGlyphs::Glyph* LineGlyphs::glyph(QChar c)
{
    auto found = m_glyphs.constFind(c.unicode());
    if (found == m_glyphs.constEnd()) {
        std::optional<Glyph> made;
        if (standsAlone(c)) {
            // The font Qt itself picks for the character, fallbacks included.
            QTextLayout layout(QString(c), m_font);
            layout.beginLayout();
            const QTextLine line = layout.createLine();
            layout.endLayout();
            const QList<QGlyphRun> runs = layout.glyphRuns();
            // Only a character that Qt draws as one glyph in one run is kept; any other result
            // leaves made empty.
            if (runs.size() == 1 && runs[0].glyphIndexes().size() == 1) {
                const QRawFont raw = runs[0].rawFont();
                qsizetype at = m_fonts.indexOf(raw);
                if (at < 0) {
                    m_fonts << raw;
                    at = m_fonts.size() - 1;
                }
                made = Glyph{int(at), runs[0].glyphIndexes()[0], line.horizontalAdvance()};
            }
        }
        // Misses are stored as empty entries, so a character that failed is not laid out again.
        found = m_glyphs.insert(c.unicode(), made);
    }
    return found->has_value() ? &**found : nullptr;
}

bool LineGlyphs::lookUp(const QString& text, QList<const Glyph*>& glyphs)
{
    glyphs.clear();
    glyphs.reserve(text.size());
    for (const QChar c : text) {
        const Glyph* g = glyph(c);
        if (!g)
            return false;
        glyphs << g;
    }
    return true;
}

std::optional<qreal> LineGlyphs::width(const QString& text)
{
    QList<const Glyph*> glyphs;
    if (!lookUp(text, glyphs))
        return std::nullopt;
    qreal total = 0;
    for (const Glyph* g : glyphs)
        total += g->advance;
    return total;
}

QRect LineGlyphs::changedArea(const QRect& rect, const QString& old, const QString& text)
{
    const std::optional<qreal> oldWidth = width(old);
    const std::optional<qreal> newWidth = width(text);
    // When the widths differ, the centred text shifts and every column may change, so the whole
    // rect is returned; 0.01 allows for rounding in the summed advances.
    if (!oldWidth || !newWidth || qAbs(*oldWidth - *newWidth) > 0.01)
        return rect;
    qsizetype start = 0;
    while (start < old.size() && start < text.size() && old[start] == text[start])
        ++start;
    // Example: old "12:59" and text "13:00" give start 1 and end 0, so the area runs from after
    // "1" to the end of "13:00".
    qsizetype end = 0; // characters alike at the end, not counting into the start
    while (end < old.size() - start && end < text.size() - start &&
           old[old.size() - 1 - end] == text[text.size() - 1 - end])
        ++end;
    // The same centring that draw uses, so the columns found match the pixels drawn.
    const qreal left = rect.left() + (rect.width() - *newWidth) / 2;
    const qreal from = left + width(text.left(start)).value_or(0);
    const qreal to = left + width(text.left(text.size() - end)).value_or(*newWidth);
    return QRect(QPoint(int(std::floor(from)) - InkMargin, rect.top()),
                 QPoint(int(std::ceil(to)) + InkMargin, rect.bottom())) &
           rect;
}

bool LineGlyphs::draw(QPainter& painter, const QRect& rect, const QString& text, const QRect& visible)
{
    QList<const Glyph*> glyphs;
    if (!lookUp(text, glyphs))
        return false;
    qreal total = 0;
    qreal ascent = 0;
    qreal descent = 0;
    for (const Glyph* g : glyphs) {
        total += g->advance;
        ascent = std::max(ascent, m_fonts[g->font].ascent());
        descent = std::max(descent, m_fonts[g->font].descent());
    }
    // The baseline centres the tallest ascent plus descent among the fonts used, then drops by the
    // ascent.
    const QPointF origin(rect.left() + (rect.width() - total) / 2,
                         rect.top() + (rect.height() - (ascent + descent)) / 2 + ascent);
    // One run for each stretch of characters in the same font.
    qreal x = 0;
    for (qsizetype from = 0; from < glyphs.size();) {
        const int font = glyphs[from]->font;
        QList<quint32> indexes;
        QList<QPointF> positions;
        qsizetype to = from;
        for (; to < glyphs.size() && glyphs[to]->font == font; ++to) {
            const qreal at = origin.x() + x;
            // A glyph is kept when its advance, widened by InkMargin on both sides, overlaps the
            // columns of visible; an invalid visible keeps every glyph.
            const bool seen = !visible.isValid() || (at + glyphs[to]->advance + InkMargin >= visible.left() &&
                                                     at - InkMargin <= visible.right() + 1);
            if (seen) {
                indexes << glyphs[to]->index;
                positions << QPointF(x, 0);
            }
            // x advances even past skipped glyphs, so the glyphs after them keep their places.
            x += glyphs[to]->advance;
        }
        if (indexes.isEmpty()) {
            from = to;
            continue;
        }
        QGlyphRun run;
        run.setRawFont(m_fonts[font]);
        run.setGlyphIndexes(indexes);
        run.setPositions(positions);
        painter.drawGlyphRun(origin, run);
        from = to;
    }
    return true;
}

} // namespace tavrin
