#pragma once

#include "protocol/CancellationToken.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <chrono>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class QWebEngineCookieStore;

namespace vorn {

class Clock;

// The cookie filter of a website data store's profile: refuses cookies to every host but the
// screen server's own that could set a cookie the server gets, the hosts under any domain that
// takes in the server's host (its subdomains, its siblings, its parent domains), and to every
// origin whose host it cannot read. Whatever such a host sets, by a header, a redirect, a script
// or a worker, never gets into the store, nor does it read the server's cookies. Other hosts keep
// the engine's usual rules, and so does another port or scheme of the server's own host, which
// shares its cookies (RFC 6265, section 8.5).
//
// Measured with Qt 6.4.2: the engine asks the filter, with the origin the URL of the request or
// document that sets or reads, about a Set-Cookie on a page, an image, a redirect, a fetch and a
// worker's fetch, and about document.cookie in a page and a frame; not about the player's own
// QWebEngineCookieStore::setCookie. An about:blank or srcdoc frame comes as the URL of the page
// that made it, a blob: document as its blob: URL, whose host is the one inside it; a data: frame
// never asks. A host that the engine resolves but QUrl holds invalid (a label that starts or ends
// with a hyphen, "evil-.screens.test") comes as an empty URL. It asks on a thread of its own, so
// the filter only compares the origin's host with names fixed when it was made.
class ServerCookieFilter : public QObject
{
    Q_OBJECT

public:
    // Installs the filter for the server at `server` on `store`, in place of any other; it stays
    // there when this object goes. Refusals past the first few of a load are counted on `clock`.
    ServerCookieFilter(
        QWebEngineCookieStore &store, const QUrl &server, Clock &clock, QObject *parent = nullptr);
    ~ServerCookieFilter() override;

    // The player loads the page anew: the refusals of the new load are told afresh.
    void loading();

    // The domains whose cookies reach `host`, in the store's form (PageCookies::hostDomain), and
    // that another host may set: the host itself and each of its parent domains with a dot in it,
    // a public suffix ("co.uk") among them, whatever list of suffixes Qt or the engine knows. None
    // for an IP address.
    static QStringList sharedDomains(const QString &host);
    // The host of a cookie access by `origin` in the store's form, a blob: or filesystem: URL's the
    // one inside it; none when it cannot be read.
    static std::optional<QString> originHost(const QUrl &origin);
    // Whether the filter refuses a cookie access of `origin` for the server host `host`, whose
    // shared domains are `domains`.
    static bool refuses(const QString &host, const QStringList &domains, const QUrl &origin);

    // The hosts told of by name in one load; the rest are counted, in a line that tells of those
    // refused since the line before.
    static constexpr int toldByName = 10;
    // How long after the first host that a line does not tell of the count is told: lines come at
    // most this often.
    static constexpr std::chrono::seconds countPatience { 2 };
    // The hosts of one load that are told of or counted at most; the first past them is counted
    // too, and the count is "at least" from then on.
    static constexpr int countedAtMost = 1000;

Q_SIGNALS:
    // The filter refused `host` for the first time since the player's load; an empty host is one
    // it could not read. At most toldByName times a load.
    void refused(const QString &host);
    // The filter refused `count` more hosts in the load since the last line told of them, or at
    // least that many when `atLeast`: countPatience after the first of them.
    void refusedMore(int count, bool atLeast);

private:
    struct Refusals;

    void newlyRefused(const QString &host, bool beyondCount);
    static QCoro::Task<void> tellCount(
        QPointer<ServerCookieFilter> self, Clock &clock, CancellationToken cancel);

    Clock &m_clock;
    std::shared_ptr<Refusals> m_refusals;
    // Hosts refused since the load, and those of them that a line told of.
    int m_refusedHosts = 0;
    int m_toldHosts = 0;
    bool m_beyondCount = false;
    CancellationSource m_counting;
    bool m_countDue = false;
};

} // namespace vorn
