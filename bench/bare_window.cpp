// The baseline for start-up time and memory: a bare Qt window of the main window's size.
// With --text it also shows one line of Chinese text, which loads the CJK font and the text
// shaper that any window of the program needs. With --tick that line changes once a second,
// which is the least any window showing a running time can cost.
#include <QApplication>
#include <QLabel>
#include <QTime>
#include <QTimer>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Tavrin"));
    window.setFixedSize(300, 349);
    const bool tick = app.arguments().contains(QStringLiteral("--tick"));
    QLabel* label = nullptr;
    if (tick || app.arguments().contains(QStringLiteral("--text"))) {
        label = new QLabel(QStringLiteral("系统已经运行时间：0:0:0"), &window);
        label->setMinimumWidth(280);
    }
    QTimer timer;
    if (tick) {
        QObject::connect(&timer, &QTimer::timeout, label, [label] {
            label->setText(QStringLiteral("系统已经运行时间：") + QTime::currentTime().toString());
        });
        timer.start(1000);
    }
    window.show();
    return app.exec();
}
