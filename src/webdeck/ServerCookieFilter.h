#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <memory>

class QWebEngineCookieStore;

namespace vorn {

// The cookie filter of a website data store's profile: refuses cookies to every host but the
// screen server's own that could set a cookie the server gets, the hosts under any domain that
// takes in the server's host (its subdomains, its siblings, its parent domains). Whatever such a
// host sets, by a header, a redirect, a script or a worker, never gets into the store, nor does
// it read the server's cookies. Other hosts keep the engine's usual rules, and so does another
// port or scheme of the server's own host, which shares its cookies (RFC 6265, section 8.5).
//
// Measured with Qt 6.4.2: the engine asks the filter, with the origin the URL of the request or
// document that sets or reads, about a Set-Cookie on a page, an image, a redirect, a fetch and a
// worker's fetch, and about document.cookie in a page and a frame; not about the player's own
// QWebEngineCookieStore::setCookie. It asks on a thread of its own, so the filter only compares
// the origin's host with names fixed when it was made.
class ServerCookieFilter : public QObject
{
    Q_OBJECT

public:
    // Installs the filter for the server at `server` on `store`, in place of any other; it stays
    // there when this object goes.
    ServerCookieFilter(QWebEngineCookieStore &store, const QUrl &server, QObject *parent = nullptr);
    ~ServerCookieFilter() override;

    // The player loads the page anew: the next refusal of each host is told again.
    void loading();

    // The domains whose cookies reach `host`, in the store's form (PageCookies::hostDomain), and
    // that another host can set: the host itself and its parent domains, but not a public suffix
    // ("co.uk") or a top-level domain alone. None for an IP address.
    static QStringList sharedDomains(const QString &host);
    // Whether the filter refuses a cookie access of `origin` for the server host `host`, whose
    // shared domains are `domains`.
    static bool refuses(const QString &host, const QStringList &domains, const QUrl &origin);

Q_SIGNALS:
    // The filter refused `host` for the first time since the player's load.
    void refused(const QString &host);

private:
    struct Refusals;
    std::shared_ptr<Refusals> m_refusals;
};

} // namespace vorn
