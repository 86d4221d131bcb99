#pragma once

#include <QUrl>

namespace vorn {

// Whether a picture address from the server may be fetched: an absolute http or https address
// with a host. The HTTP client would also read file:, qrc: and data: addresses, which would let a
// server draw local files on the screen (and upload them with a picture of the screen).
bool isFetchableImageAddress(const QUrl &url);

// Whether a picture's download may follow a redirect from `from` to `to`: the target must be
// fetchable itself, and an https download never continues over plain http.
bool isAllowedImageRedirect(const QUrl &from, const QUrl &to);

} // namespace vorn
