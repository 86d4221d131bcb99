#include "app/VornPlayerApp.h"

#include <QApplication>

int main(int argc, char **argv)
{
    // The web engine shares its graphics context with the window; it has to be said up front.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Zorvik"));
    QApplication::setOrganizationDomain(QStringLiteral("zorvik.com"));
    QApplication::setApplicationName(QStringLiteral("Vorn Player"));
    QApplication::setApplicationDisplayName(QStringLiteral("Vorn Player"));
    QApplication::setDesktopFileName(QStringLiteral("com.zorvik.vorn.player"));
    vorn::VornPlayerApp player;
    player.show();
    return application.exec();
}
