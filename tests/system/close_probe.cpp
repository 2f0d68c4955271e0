// A window for the close-programs system test. Usage: close_probe TITLE accept|refuse
// Prints "window 0x<id>" once shown and "close requested" whenever it is asked to close;
// with "accept" it then closes and exits 0, with "refuse" it stays.
#include <QApplication>
#include <QCloseEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

class ProbeWindow final : public QWidget {
public:
    explicit ProbeWindow(bool accept) : m_accept(accept) {}

protected:
    void closeEvent(QCloseEvent* event) override
    {
        std::printf("close requested\n");
        std::fflush(stdout);
        if (m_accept)
            event->accept();
        else
            event->ignore();
    }

private:
    bool m_accept;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() != 3)
        return 2;
    ProbeWindow window(args[2] == QLatin1String("accept"));
    window.setWindowTitle(args[1]);
    window.resize(240, 120);
    window.show();
    QTimer::singleShot(0, &window, [&window] {
        std::printf("window 0x%llx\n", static_cast<unsigned long long>(window.winId()));
        std::fflush(stdout);
    });
    return QApplication::exec();
}
