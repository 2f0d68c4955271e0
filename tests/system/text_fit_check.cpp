// Reads the widgets a screen reader sees (atspi_probe.py dump) on stdin and checks that each
// one's text fits its extents, measured with the program's own font and style at the display's
// dots per inch. Prints every widget that cuts its text; exits 1 when there is one.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextStream>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QFontMetrics fm(QApplication::font());
    QTextStream in(stdin);
    QTextStream out(stdout);
    int checked = 0;
    int cut = 0;
    while (!in.atEnd()) {
        const QStringList f = in.readLine().split(u'\t');
        if (f.size() < 7)
            continue;
        const QString role = f[0];
        const QString text = f[1];
        const int width = f[4].toInt();
        const int height = f[5].toInt();
        if (text.isEmpty() || width <= 0)
            continue;
        int needW = 0;
        int needH = 0;
        if (role == QLatin1String("label")) {
            QLabel label(text);
            needW = label.sizeHint().width();
            needH = fm.height();
        } else if (role == QLatin1String("check box")) {
            // A check box reports the rectangle of its box and its caption, cut to its size.
            QCheckBox box(text);
            box.resize(box.sizeHint());
            QStyleOptionButton option;
            option.initFrom(&box);
            option.text = text;
            needW = box.style()->subElementRect(QStyle::SE_CheckBoxClickRect, &option, &box).width();
            needH = fm.height();
        } else if (role == QLatin1String("push button")) {
            // The caption inside the frame with a pixel to spare on each side: never touching it.
            const int frame = app.style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
            needW = fm.horizontalAdvance(text) + 2 * frame + 2;
            needH = fm.height();
        } else if (role == QLatin1String("text")) {
            needW = fm.horizontalAdvance(text) + 4;
            needH = fm.height();
        } else if (role == QLatin1String("combo box")) {
            QComboBox box;
            box.addItem(text);
            needW = box.sizeHint().width();
            needH = fm.height();
        } else {
            continue;
        }
        ++checked;
        if (needW > width || needH > height) {
            ++cut;
            out << "CUT " << f[6] << " / " << role << " \"" << text << "\": needs " << needW << "x" << needH
                << ", has " << width << "x" << height << "\n";
        }
    }
    out << checked << " texts checked, " << cut << " cut\n";
    return cut == 0 && checked > 0 ? 0 : 1;
}
