#include "webdeck/StoreRequests.h"

namespace vorn {

void StoreRequests::setUserAgent(QByteArray userAgent)
{
    m_userAgent = std::move(userAgent);
}

void StoreRequests::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    if (!m_userAgent.isEmpty())
        info.setHttpHeader(QByteArrayLiteral("User-Agent"), m_userAgent);
    if (info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame)
        Q_EMIT documentRequested(info.requestUrl(), info.navigationType());
}

} // namespace vorn
