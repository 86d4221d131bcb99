/*
 * Signals main-frame document requests and leaves every request unblocked and unchanged.
 */
#include "webdeck/DocumentRequests.h"

namespace vorn {

void DocumentRequests::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    // Embedded frames carry ResourceTypeSubFrame, so they stay unreported.
    if (info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame)
        Q_EMIT requested(info.requestUrl(), info.navigationType());
}

} // namespace vorn
