#include "webdeck/Logging.h"

namespace vorn {

// Quiet unless asked for: QT_LOGGING_RULES="vorn.webdeck.debug=true" shows the page's console.
Q_LOGGING_CATEGORY(lcWebDeck, "vorn.webdeck", QtInfoMsg)

} // namespace vorn
