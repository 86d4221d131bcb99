#pragma once

#include "TestScreenServer.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace vorn {

template <typename T>
QCoro::Task<void> keepOutcome(QCoro::Task<T> task, std::shared_ptr<std::optional<T>> outcome)
{
    outcome->emplace(co_await std::move(task));
}

// Runs a call as a task of its own; its outcome, once the call has completed. Whatever the call
// uses must outlive it.
template <typename T> std::shared_ptr<std::optional<T>> start(QCoro::Task<T> task)
{
    auto outcome = std::make_shared<std::optional<T>>();
    keepOutcome(std::move(task), outcome);
    return outcome;
}

// Runs a call and pumps the event loop until it completes; aborts the test when it does not.
template <typename T> T complete(QCoro::Task<T> task)
{
    const auto outcome = start(std::move(task));
    if (!TestScreenServer::waitUntil([&] { return outcome->has_value(); })) {
        ADD_FAILURE() << "the call did not complete";
        std::abort();
    }
    return std::move(**outcome);
}

} // namespace vorn
