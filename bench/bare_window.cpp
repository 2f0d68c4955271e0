// The baseline for start-up time and memory: a bare Qt window of the main window's size.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Tavrin"));
    window.setFixedSize(300, 349);
    window.show();
    return app.exec();
}
