/*
 * Both checks work on parsed URL parts, and the redirect check builds on the address check, so a
 * hop meets the same rules as the first address.
 */
#include "board/image/ImageAddress.h"

namespace vorn {

bool isFetchableImageAddress(const QUrl &url)
{
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return false;
    // QUrl keeps schemes in lower case, so HTTPS compares equal here.
    const QString scheme = url.scheme();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

bool isAllowedImageRedirect(const QUrl &from, const QUrl &to)
{
    if (!isFetchableImageAddress(to))
        return false;
    return !(from.scheme() == QLatin1String("https") && to.scheme() == QLatin1String("http"));
}

} // namespace vorn
