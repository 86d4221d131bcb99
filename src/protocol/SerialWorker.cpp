#include "protocol/SerialWorker.h"

namespace vorn {

SerialWorker::SerialWorker()
{
    m_thread.setMaxThreadCount(1);
    // The thread stays for the next call rather than being started anew.
    m_thread.setExpiryTimeout(-1);
}

} // namespace vorn
