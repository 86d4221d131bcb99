#pragma once

#include "Fixtures.h"
#include "JSONTestSupport.h"
#include "QStringPrinting.h"
#include "protocol/JSONValue.h"

#include <QString>

namespace vorn::testing {

using vorn::test::parsed;

using vorn::test::fixture;

} // namespace vorn::testing
