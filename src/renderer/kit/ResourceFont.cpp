/*
 * Loads the reading font from the application's resources and remembers the outcome. Both public
 * functions go through registration(), so either may be called first.
 */
#include "renderer/kit/ResourceFont.h"

#include <QFile>
#include <QFontDatabase>
#include <QStringList>

namespace vorn {

namespace {

struct Registration
{
    bool registered = false;
    QString family;
};

const Registration &registration()
{
    // The static runs the lambda once, with other threads waiting for it. A failure is kept as
    // well: later calls do not try again.
    static const Registration result = [] {
        const QString path
            = QStringLiteral(":/fonts/") + QLatin1String(readingFontName) + QStringLiteral(".ttf");
        if (!QFile::exists(path))
            return Registration {};
        const int id = QFontDatabase::addApplicationFont(path);
        if (id < 0)
            return Registration {};
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (families.isEmpty())
            return Registration {};
        return Registration { true, families.front() };
    }();
    return result;
}

} // namespace

bool registerResourceFont()
{
    return registration().registered;
}

QString readingFontFamily()
{
    return registration().family;
}

} // namespace vorn
