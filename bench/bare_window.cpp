// The baseline for start-up time and memory: a bare Qt window of the main window's size.
// With --text it also shows one line of Chinese text, which loads the CJK font and the text
// shaper that any window of the program needs.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Tavrin"));
    window.setFixedSize(300, 349);
    if (app.arguments().contains(QStringLiteral("--text")))
        new QLabel(QStringLiteral("系统已经运行时间：0:0:0"), &window);
    window.show();
    return app.exec();
}
