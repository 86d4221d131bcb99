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
};

} // namespace vorn
