#pragma once

#include <QFont>
#include <QHash>
#include <QList>
#include <QRawFont>

#include <optional>

class QPainter;
class QRect;
class QString;

namespace tavrin {

/// Draws one-line texts from glyphs looked up once per character, for lines whose text
/// changes every second: laying out and shaping the whole line again on every change costs
/// more than everything else the second does. Only characters whose glyph never depends on
/// their neighbours take this way (Latin letters and digits, Han characters and the CJK and
/// full-width punctuation); a text with any other character is left to QPainter.
class LineGlyphs final {
public:
    explicit LineGlyphs(const QFont& font);

    const QFont& font() const { return m_font; }

    /// Draws \a text centred in \a rect with the painter's pen, only the characters that
    /// reach into the columns of \a visible when it is given; false, and nothing drawn, when
    /// the text has a character that needs the whole line shaped.
    bool draw(QPainter& painter, const QRect& rect, const QString& text, const QRect& visible = {});

    /// The width \a text takes, or nothing when it cannot be drawn here.
    std::optional<qreal> width(const QString& text);

    /// The columns of \a rect that differ when \a text, centred in it, replaces \a old: the
    /// characters between their common start and end, when both are as wide; else all of it.
    QRect changedArea(const QRect& rect, const QString& old, const QString& text);

private:
    struct Glyph {
        int font = 0;
        quint32 index = 0;
        qreal advance = 0;
    };
    const Glyph* glyph(QChar c);
    bool lookUp(const QString& text, QList<const Glyph*>& glyphs);

    QFont m_font;
    QHash<char16_t, std::optional<Glyph>> m_glyphs;
    QList<QRawFont> m_fonts;
};

} // namespace tavrin
