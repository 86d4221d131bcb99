/*
 * Narrows link texts to a few schemes and hands what passes to one opener shared by the whole
 * process.
 */
#include "board/node/LinkOpener.h"

#include <QDesktopServices>

namespace vorn {

namespace {

LinkOpener &installedOpener()
{
    // Starts out empty, which openLink() takes as the sign to use the desktop; setting an empty
    // function restores that.
    static LinkOpener opener;
    return opener;
}

} // namespace

void setLinkOpener(LinkOpener opener)
{
    installedOpener() = std::move(opener);
}

void openLink(const QUrl &url)
{
    // Checked again here: whatever reaches the desktop must be one of the allowed schemes.
    if (!linkAddress(url.toString(QUrl::FullyEncoded)))
        return;
    if (const LinkOpener &opener = installedOpener())
        opener(url);
    else
        QDesktopServices::openUrl(url);
}

std::optional<QUrl> linkAddress(const QString &text)
{
    // Strict mode refuses malformed text instead of repairing it. A text without a scheme can
    // still parse as a relative address, and the scheme test below turns it away.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")
        && scheme != QLatin1String("mailto"))
        return std::nullopt;
    return url;
}

} // namespace vorn
