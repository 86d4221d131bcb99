#pragma once

#include <QUrl>
#include <QWebEngineUrlRequestInterceptor>

namespace vorn {

// Tells of every request a page makes for a document of its main frame, the first of a
// navigation and each one after a redirect, with the type the engine gives the navigation that
// makes it. The engine asks it on the main thread, before the request goes out.
class DocumentRequests : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT

public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void interceptRequest(QWebEngineUrlRequestInfo &info) override;

Q_SIGNALS:
    void requested(const QUrl &url, QWebEngineUrlRequestInfo::NavigationType type);
};

} // namespace vorn
