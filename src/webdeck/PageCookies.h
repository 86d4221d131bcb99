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

    // "vorn_screen" with `value` for the server's host and the path "/screen", ten years from
    // `now`, HttpOnly, SameSite Strict, Secure for https only. None for a server without a host or
    // a value the engine would not take.
    static std::optional<QNetworkCookie> deviceCookie(
        const QString &value, const QUrl &server, const QDateTime &now);
    // The domain with its leading and trailing dots taken off.
    static QString bareDomain(const QString &domain);
    // The value of the first "vorn_screen" cookie whose bare domain is exactly `host`, in the
    // order given; none when there is no such cookie or its value is empty. A subdomain's cookie
    // is not the server's.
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
