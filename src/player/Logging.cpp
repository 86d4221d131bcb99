#include "player/Logging.h"

namespace vorn {

// Quiet unless asked for: QT_LOGGING_RULES="vorn.player.debug=true" mirrors the log on stderr.
Q_LOGGING_CATEGORY(lcPlayer, "vorn.player", QtInfoMsg)

} // namespace vorn
