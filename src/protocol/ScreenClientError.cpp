/*
 * Gives each error its fixed text; only Status includes a number, so an answer that was not HTTP
 * reads "HTTP 0."
 */
#include "protocol/ScreenClientError.h"

namespace vorn {

QString ScreenClientError::description() const
{
    switch (m_kind) {
    case Kind::Status:
        return QStringLiteral("HTTP ") + QString::number(m_status) + u'.';
    case Kind::Offline:
        return QStringLiteral("Offline (simulated).");
    case Kind::NoCookie:
        return QStringLiteral("The server gave no device cookie.");
    }
    // The switch has no default, which lets compilers warn about a new kind without a text.
    return {};
}

} // namespace vorn
