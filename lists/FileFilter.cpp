/*
 * Builds Qt name filters from a "description|patterns" text; each pattern is rewritten so that
 * every cased letter matches both cases.
 */
#include "lists/FileFilter.h"

namespace tavrin {

namespace {

QString caseless(const QString& pattern)
{
    if (pattern == QLatin1String("*.*"))
        return QStringLiteral("*");
    QString out;
    for (const QChar c : pattern) {
        const QChar lower = c.toLower();
        const QChar upper = c.toUpper();
        // "*.TXT" becomes "*.[tT][xX][tT]"; "*" and "." have no case and stay as they are.
        if (lower != upper)
            out += u'[' + QString(lower) + QString(upper) + u']';
        else
            out += c;
    }
    return out;
}

} // namespace

QStringList parseFilterText(const QString& filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    // Steps in pairs; a last description without patterns is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& pattern : parts[i + 1].split(u';', Qt::SkipEmptyParts))
            patterns << caseless(pattern.trimmed());
        filters << parts[i] + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
    return filters;
}

} // namespace tavrin
