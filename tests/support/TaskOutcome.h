#pragma once

#include "TestScreenServer.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace vorn {

// Starts a task and keeps its result once it has one, so that a test can look at a task that
// is still suspended. Whatever the task uses must outlive it.
template <typename T> std::shared_ptr<std::optional<T>> started(QCoro::Task<T> task)
{
    auto result = std::make_shared<std::optional<T>>();
    [](QCoro::Task<T> running, std::shared_ptr<std::optional<T>> out) -> QCoro::Task<void> {
        out->emplace(co_await running);
    }(std::move(task), result);
    return result;
}

// Runs the event loop until the task has completed, and gives its result; a task that does not
// complete within the wait ends the test binary.
template <typename T>
T completed(QCoro::Task<T> task, std::chrono::milliseconds patience = std::chrono::seconds(10))
{
    const auto outcome = started(std::move(task));
    if (!TestScreenServer::waitUntil([&] { return outcome->has_value(); }, patience)) {
        ADD_FAILURE() << "the task did not complete";
        std::abort();
    }
    return std::move(**outcome);
}

} // namespace vorn
