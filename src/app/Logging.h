/*
 * Declares the logging categories defined in Logging.cpp for the app's other sources.
 */
#pragma once

#include <QLoggingCategory>

namespace vorn {

Q_DECLARE_LOGGING_CATEGORY(lcApp)
Q_DECLARE_LOGGING_CATEGORY(lcMemory)

} // namespace vorn
