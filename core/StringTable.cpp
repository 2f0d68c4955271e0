#include "core/StringTable.h"

#include <QFile>
#include <QHash>

namespace tavrin {

namespace {

QString unescape(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const QChar next = text[++i];
        if (next == u'n')
            out += u'\n';
        else if (next == u't')
            out += u'\t';
        else
            out += next;
    }
    return out;
}

QHash<int, QString> parseTable()
{
    QHash<int, QString> table;
    QFile file(QStringLiteral(":/tavrin/strings.tsv"));
    if (!file.open(QIODevice::ReadOnly))
        return table;
    const QString content = QString::fromUtf8(file.readAll());
    for (QStringView line : QStringView(content).split(u'\n')) {
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        // id<TAB>name<TAB>text: the name serves the build only.
        const qsizetype tab = line.indexOf(u'\t');
        const qsizetype textTab = line.indexOf(u'\t', tab + 1);
        bool ok = false;
        const int id = line.left(tab).toInt(&ok);
        if (tab > 0 && textTab > tab && ok)
            table.insert(id, unescape(line.mid(textTab + 1)));
    }
    return table;
}

} // namespace

QString LoadResText(int id)
{
    // Immutable after the first call; the program is single-threaded.
    static const QHash<int, QString> table = parseTable();
    return table.value(id);
}

QString ZeroDigits(int n)
{
    return n > 0 ? QString(n, u'0') : QString();
}

QString PadNumber(qint64 value, int width)
{
    // The magnitude as unsigned: negating the smallest 64-bit value would overflow.
    const quint64 magnitude = value < 0 ? 0 - static_cast<quint64>(value) : static_cast<quint64>(value);
    const QString digits = QString::number(magnitude);
    const QString padded = ZeroDigits(width - int(digits.size())) + digits;
    return value < 0 ? u'-' + padded : padded;
}

} // namespace tavrin
