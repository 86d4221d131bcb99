#include "app/VornPlayerApp.h"

#include <QApplication>

int main(int argc, char **argv)
{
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
