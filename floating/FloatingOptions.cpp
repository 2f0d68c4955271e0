/*
 * Reads and writes the floating window's options as text values of its settings section. load
 * starts from the defaults for the main window's colour and reads each key with that default as
 * its fallback; an edge or style out of range is turned into the value that checks no item. save
 * writes every field back: flags as "1" or "0", colours as signed numbers, the rest as plain
 * numbers or text.
 */
#include "floating/FloatingOptions.h"

#include "core/SettingsFile.h"

namespace tavrin {

namespace {

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// For example, 0xFF000000 is written as -16777216; load casts the int it reads back to quint32,
// which gives the same bits.
QString colour(quint32 value)
{
    // Kept as the signed 32-bit number other versions of the file hold.
    return QString::number(qint32(value));
}

} // namespace

FloatingOptions FloatingOptions::defaults(quint32 windowColour)
{
    FloatingOptions o;
    o.frameColour = windowColour;
    o.backgroundColour = windowColour;
    return o;
}

FloatingOptions FloatingOptions::load(const SettingsFile& settings, quint32 windowColour)
{
    // d only supplies the fallbacks. o starts from the struct's own initialisers, whose colours
    // are 0, but every field is then overwritten by a read.
    const FloatingOptions d = defaults(windowColour);
    FloatingOptions o;
    const auto number = [&settings](const SettingKey& key, int fallback) {
        return settings.readInt(key, fallback);
    };
    // Any nonzero number counts as checked, so a stored 2 or -1 reads as true.
    const auto checked = [&](const SettingKey& key, bool fallback) {
        return number(key, fallback ? 1 : 0) != 0;
    };
    o.twips =
        QRect(number(Setting::FloatLeft, d.twips.x()), number(Setting::FloatTop, d.twips.y()),
              number(Setting::FloatWidth, d.twips.width()), number(Setting::FloatHeight, d.twips.height()));
    o.shown = checked(Setting::FloatShown, d.shown);
    o.onTop = checked(Setting::FloatOnTop, d.onTop);
    o.autoHide = checked(Setting::FloatAutoHide, d.autoHide);
    o.flash = checked(Setting::FloatFlash, d.flash);
    o.edge = number(Setting::FloatHidePosition, d.edge);
    // A stored edge of 7 becomes EdgeNone (4); EdgeNone itself is within range and kept.
    if (o.edge < EdgeTop || o.edge > EdgeNone)
        o.edge = EdgeNone;
    o.hideOnPointer = checked(Setting::FloatHideOnPointer, d.hideOnPointer);
    o.noFrame = checked(Setting::FloatNoFrame, d.noFrame);
    // The fallback goes through qint32 so that it matches the signed form save writes.
    o.frameColour = quint32(number(Setting::FloatFrameColour, qint32(d.frameColour)));
    o.backgroundColour = quint32(number(Setting::FloatBackgroundColour, qint32(d.backgroundColour)));
    o.textColour = quint32(number(Setting::FloatTextColour, qint32(d.textColour)));
    o.FloatingPicturePath = settings.read(Setting::FloatPicture);
    o.style = number(Setting::FloatStyle, d.style);
    // A stored style of 9 becomes StyleNone (5).
    if (o.style < StyleTrafficLight || o.style > StyleNone)
        o.style = StyleNone;
    return o;
}

void FloatingOptions::save(SettingsFile& settings) const
{
    settings.write(Setting::FloatLeft, QString::number(twips.x()));
    settings.write(Setting::FloatTop, QString::number(twips.y()));
    settings.write(Setting::FloatWidth, QString::number(twips.width()));
    settings.write(Setting::FloatHeight, QString::number(twips.height()));
    settings.write(Setting::FloatShown, flag(shown));
    settings.write(Setting::FloatOnTop, flag(onTop));
    settings.write(Setting::FloatAutoHide, flag(autoHide));
    settings.write(Setting::FloatFlash, flag(flash));
    settings.write(Setting::FloatHidePosition, QString::number(edge));
    settings.write(Setting::FloatHideOnPointer, flag(hideOnPointer));
    settings.write(Setting::FloatNoFrame, flag(noFrame));
    settings.write(Setting::FloatFrameColour, colour(frameColour));
    settings.write(Setting::FloatBackgroundColour, colour(backgroundColour));
    settings.write(Setting::FloatTextColour, colour(textColour));
    settings.write(Setting::FloatPicture, FloatingPicturePath);
    settings.write(Setting::FloatStyle, QString::number(style));
}

} // namespace tavrin
