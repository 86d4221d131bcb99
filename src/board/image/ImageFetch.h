#pragma once

#include "protocol/Clock.h"
#include "protocol/ScreenRequest.h"

#include <QByteArray>
#include <QUrl>
#include <chrono>
#include <qcoro/qcorotask.h>

class QNetworkAccessManager;

namespace vorn {

// The bounds of one picture download.
struct ImageFetchLimits
{
    // The whole answer is held in memory; the same bound as the screen server's answers.
    qint64 maxBytes = ScreenRequest::maxAnswerBytes;
    // From sending to the end of the answer; the HTTP client has no limit of its own.
    std::chrono::milliseconds timeout = std::chrono::seconds(60);
    int maxRedirects = 5;
};

// The outcome of one picture download.
struct ImageFetch
{
    // False for a refused address, a transport failure, a time-out, a refused redirect or an
    // answer larger than the limit.
    bool answered = false;
    int status = 0;
    QByteArray body;

    bool succeeded() const { return answered && status >= 200 && status < 300; }
};

// GETs a picture without cookies or credentials. Redirects are followed (pictures often live
// behind a redirect to a content host) while isAllowedImageRedirect() holds for each hop; the
// time-out runs on `clock`.
QCoro::Task<ImageFetch> fetchImage(
    QNetworkAccessManager &manager, Clock &clock, QUrl url, ImageFetchLimits limits);

} // namespace vorn
