#pragma once

#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

namespace vorn {

// Opens the addresses of the links that boards show: the desktop's browser or mail program,
// unless another opener is installed (tests install one that records).
using LinkOpener = std::function<void(const QUrl &)>;
void setLinkOpener(LinkOpener opener);
void openLink(const QUrl &url);

// The address a link may show and open: a text that parses as an address whose scheme, in any
// case, is http, https or mailto; none for any other text.
std::optional<QUrl> linkAddress(const QString &text);

} // namespace vorn
