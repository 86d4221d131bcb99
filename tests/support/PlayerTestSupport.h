#pragma once

#include "EventPump.h"
#include "FakeClock.h"
#include "RecordingSounds.h"
#include "TaskOutcome.h"
#include "definitions/LiveDrawing.h"
#include "player/LivePicture.h"
#include "player/PlayerModel.h"
#include "protocol/CommandEnvelope.h"
#include "protocol/MemoryCookieStore.h"

#include <QSettings>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace vorn::test {

// Gives fixed JPEG bytes (or none) and remembers what it was asked to draw.
class FixedPicture : public LivePicture
{
public:
    std::optional<QByteArray> jpeg(
        const std::optional<LiveDrawing> &drawing, const QString &by, QSize size) override
    {
        lastDrawing = drawing;
        lastBy = by;
        lastSize = size;
        return bytes;
    }
    std::optional<QByteArray> bytes = QByteArray(3000, 'j');
    std::optional<LiveDrawing> lastDrawing;
    QString lastBy;
    QSize lastSize;
};

// A command as the server would send it; `name` is the module and the action joined by ".".
inline CommandEnvelope command(const QString &id, const QString &name, CommandEnvelope::Args args = {})
{
    CommandEnvelope envelope;
    envelope.v = 1;
    envelope.type = QStringLiteral("command");
    envelope.id = id;
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    envelope.module = name.left(dot);
    envelope.action = name.mid(dot + 1);
    envelope.args = std::move(args);
    return envelope;
}

// Like started() of TaskOutcome.h, for a task without a result: the flag turns true when it has finished.
inline std::shared_ptr<bool> started(QCoro::Task<void> task)
{
    auto finished = std::make_shared<bool>(false);
    [](QCoro::Task<void> running, std::shared_ptr<bool> out) -> QCoro::Task<void> {
        co_await running;
        *out = true;
    }(std::move(task), finished);
    return finished;
}

// A model over a throwaway settings file, an in-memory cookie store and a fake clock. Members
// are declared so that the model goes first and the clock last.
struct ModelParts
{
    ModelParts()
        : settings(directory.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat)
    {
    }
    // Lets cancelled waits and aborted requests end before the clock and the store go away.
    ~ModelParts() { pumpEvents(); }

    QTemporaryDir directory;
    QSettings settings;
    FakeClock clock;
    MemoryCookieStore cookies;
    RecordingSounds sounds;
    FixedPicture pictures;
};

struct ModelFixture : ModelParts
{
    std::unique_ptr<PlayerModel> model
        = std::make_unique<PlayerModel>(settings, cookies, clock, sounds, pictures);
};

} // namespace vorn::test
