/*
 * Turns an icon name into the path of an SVG resource and draws it in a square. The name is
 * checked, mapped through the alias list and looked up among the resources; a failure at any step
 * gives an empty path.
 */
#include "board/layout/LucideIcon.h"

#include <QFile>
#include <QHash>

namespace vorn {

namespace {

// Without "/" or "." a name can only be one file's stem inside the icon folder.
bool isResourceName(const QString &name)
{
    if (name.isEmpty())
        return false;
    for (QChar c : name) {
        const char16_t u = c.unicode();
        const bool allowed
            = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'-';
        if (!allowed)
            return false;
    }
    return true;
}

// Old name to current name, from the list shipped beside the icons.
const QHash<QString, QString> &renamedIcons()
{
    // Read once, on first use. If the list can't be opened the map stays empty and names are used
    // as given.
    static const QHash<QString, QString> renamed = [] {
        QHash<QString, QString> names;
        QFile file(QStringLiteral(":/Lucide/aliases.txt"));
        if (!file.open(QIODevice::ReadOnly))
            return names;
        for (const QByteArray &line : file.readAll().split('\n')) {
            const QList<QByteArray> pair = line.split(' ');
            // A line counts only as two parts around a single space.
            if (pair.size() == 2 && !line.startsWith('#'))
                names.insert(QString::fromLatin1(pair[0]), QString::fromLatin1(pair[1]));
        }
        return names;
    }();
    return renamed;
}

} // namespace

QString LucideIcon::resourcePath(const QString &name)
{
    if (!isResourceName(name))
        return {};
    const QString current = renamedIcons().value(name, name);
    const QString path = QStringLiteral(":/Lucide/") + current + QStringLiteral(".svg");
    return QFile::exists(path) ? path : QString();
}

View LucideIcon::body() const
{
    const double edge = size * scale;
    const QString path = resourcePath(name);
    // The transparent square keeps the icon's room, so neighbours don't shift.
    if (path.isEmpty())
        return Rectangle(AppearanceColor(Qt::transparent)).frame(edge, edge);
    return VectorImage(path, true).frame(edge, edge);
}

} // namespace vorn
