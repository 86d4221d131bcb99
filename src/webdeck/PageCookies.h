#pragma once

#include <QDateTime>
#include <QList>
#include <QNetworkCookie>
#include <QObject>
#include <QUrl>
#include <optional>

class QWebEngineCookieStore;

namespace vorn {

// What a page's cookie store holds, in the order the store told of it, kept from its change
// signals: the web engine only reports cookies as they come and go. Also makes the device cookie
// that the host seeds.
class PageCookies : public QObject
{
    Q_OBJECT

public:
    // Starts from every cookie the store holds already.
    explicit PageCookies(QWebEngineCookieStore &store, QObject *parent = nullptr);

    const QList<QNetworkCookie> &cookies() const { return m_cookies; }

    // "vorn_screen" with `value` and the path "/screen", ten years from `now`, HttpOnly, SameSite
    // Strict, Secure for https only. It has no domain: set with the server's address as its
    // origin, it belongs to the server's host alone, which the store then reports as its domain.
    // None for a server without a host or a value the engine would not take.
    static std::optional<QNetworkCookie> deviceCookie(
        const QString &value, const QUrl &server, const QDateTime &now);
    // The value of the server's "vorn_screen" cookie: the first one of `host` alone, else the
    // first one for the domain `host` (leading and trailing dots aside), in the order given; none
    // when there is no such cookie or its value is empty. A subdomain can set a cookie for its
    // parent's domain, but only the host itself can set one for the host alone; a subdomain's own
    // cookie is not the server's either.
    static std::optional<QString> deviceCookieValue(
        const QList<QNetworkCookie> &cookies, const QString &host);

Q_SIGNALS:
    void added(const QNetworkCookie &cookie);

private:
    void add(const QNetworkCookie &cookie);
    void remove(const QNetworkCookie &cookie);

    QList<QNetworkCookie> m_cookies;
};

} // namespace vorn
