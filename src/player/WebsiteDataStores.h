#pragma once

#include <QUuid>
#include <qcoro/qcorotask.h>

namespace vorn {

// The web engine's persistent website data stores, one per preset and server host.
class WebsiteDataStores
{
public:
    virtual ~WebsiteDataStores() = default;
    // Removes the store with this identifier from disk; a failure is dropped.
    virtual QCoro::Task<void> remove(QUuid id) = 0;
};

} // namespace vorn
