#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <optional>
#include <qcoro/qcorotask.h>

namespace vorn {

// The screen page of the "html" form as the player model needs it: the web deck host implements
// it and hands the model a weak reference while its page exists.
class ScreenPage : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Has the page post `body` (a JSON text) to "/screen/action" of its own origin with its own
    // cookies, and gives the page script's answer, the list [status, response text]; none when
    // the script or its fetch failed.
    virtual QCoro::Task<std::optional<QVariantList>> postAction(QString body) = 0;
    // Completes once the page's website data store has told of every change it made to the
    // page's cookies before the call, and the player has read them; also when the page goes first.
    virtual QCoro::Task<void> heardOut() = 0;
};

} // namespace vorn
