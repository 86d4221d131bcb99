#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vorn Player"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Vorn Player"));
    window.resize(1400, 820);
    window.setMinimumSize(640, 400);
    window.show();
    return app.exec();
}
