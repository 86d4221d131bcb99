#pragma once

#include <QDateTime>
#include <QList>
#include <QNetworkCookie>
#include <QObject>
#include <QUrl>
#include <optional>

class QWebEngineCookieStore;

namespace vorn {

// What a website data store's cookie store holds, in the order the store told of it, kept from
// its change signals: the web engine only reports cookies as they come and go. Also sets and
// removes single cookies there, and makes the device cookie that the host seeds.
class PageCookies : public QObject
{
    Q_OBJECT

public:
    // Starts from every cookie the store holds already.
    explicit PageCookies(QWebEngineCookieStore &store, QObject *parent = nullptr);

    const QList<QNetworkCookie> &cookies() const { return m_cookies; }

    // Sets `cookie` as a document of `origin` would.
    void set(const QNetworkCookie &cookie, const QUrl &origin);
    // Takes away the one cookie of that name, domain and path, whatever its value; a nameless one
    // along with every other nameless cookie that a request for its domain and path would carry.
    void remove(const QNetworkCookie &cookie);
    // Takes away every cookie named `name` that a request for `url` would carry, those the store
    // keeps on disk and has not told of among them (measured with Qt 6.4.2).
    void removeFor(const QByteArray &name, const QUrl &url);

    // The name of the device cookie.
    static constexpr const char *deviceCookieName = "vorn_screen";

    // "vorn_screen" with `value` at the path of the screen page `page`, ten years from `now`,
    // HttpOnly, SameSite Strict, Secure for https only. It has no domain: set with the server's
    // address as its origin, it belongs to the server's host alone, which the store then reports as
    // its domain (hostDomain). None for a page without a host or a value the engine would not take.
    static std::optional<QNetworkCookie> deviceCookie(
        const QString &value, const QUrl &page, const QDateTime &now);
    // The domain the store gives a cookie of the host of `url` alone: the host, an IPv6 address in
    // brackets ("[::1]", measured with Qt 6.4.2).
    static QString hostDomain(const QUrl &url);
    // Whether `host` is `domain` or a host under it, both as the store writes them without a dot
    // before them: the hosts whose requests carry a cookie for `domain`.
    static bool isUnder(const QString &host, const QString &domain);

Q_SIGNALS:
    void added(const QNetworkCookie &cookie);
    // Also when a cookie is replaced, just before the replacement is added.
    void removed(const QNetworkCookie &cookie);

private:
    void add(const QNetworkCookie &cookie);
    void drop(const QNetworkCookie &cookie);

    QWebEngineCookieStore &m_store;
    QList<QNetworkCookie> m_cookies;
};

} // namespace vorn
