#pragma once

#include <QByteArray>
#include <QUrl>
#include <QWebEngineUrlRequestInterceptor>

namespace vorn {

// Sees every request of a website data store's page before it goes out, on the main thread: gives
// each one the user agent of the preset showing, and tells of each one for a document of the main
// frame. One interceptor of the profile does both: the engine asks a page's own interceptor only
// about a request that the profile's left unchanged (Qt 6.4.2).
//
// The profile's own user agent reaches only the page, what the page itself requests and its
// service worker's script. Measured with Qt 6.4.2: a worker's fetches, and with them the page's
// requests that its worker passes on (the player's load of the page among them), carry the
// engine's default ("…QtWebEngine/6.4.2 Chrome/102…"), as does navigator.userAgent inside the
// worker, which no request header changes.
class StoreRequests : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT

public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    // The header's value from now on; requests keep the engine's own while it is empty.
    void setUserAgent(QByteArray userAgent);

    void interceptRequest(QWebEngineUrlRequestInfo &info) override;

Q_SIGNALS:
    // A request for a document of the main frame, the first of a navigation or one after a
    // redirect, with the type the engine gives the navigation that makes it.
    void documentRequested(const QUrl &url, QWebEngineUrlRequestInfo::NavigationType type);

private:
    QByteArray m_userAgent;
};

} // namespace vorn
