#pragma once

#include <QFuture>
#include <QPromise>
#include <QThreadPool>
#include <memory>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>
#include <type_traits>

namespace vorn {

// Runs blocking calls one after another, in the order they were made, on a thread of its own.
// A coroutine on the main thread awaits each call's result while the main thread goes on with
// its events.
class SerialWorker
{
public:
    SerialWorker();
    // Waits for every call made so far to end.
    ~SerialWorker() = default;

    template <typename Call> QCoro::Task<std::invoke_result_t<Call>> run(Call call);

private:
    QThreadPool m_thread;
};

template <typename Call> QCoro::Task<std::invoke_result_t<Call>> SerialWorker::run(Call call)
{
    using Value = std::invoke_result_t<Call>;
    // Queued before the first suspension, so calls queue in the order they were made.
    auto promise = std::make_shared<QPromise<Value>>();
    QFuture<Value> done = promise->future();
    promise->start();
    m_thread.start([promise, call = std::move(call)]() mutable {
        if constexpr (std::is_void_v<Value>)
            call();
        else
            promise->addResult(call());
        promise->finish();
    });
    co_return co_await done;
}

} // namespace vorn
