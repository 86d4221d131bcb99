#pragma once

#include <utility>
#include <variant>

namespace vorn {

// The outcome of a call that can fail: either a value or a typed error. The caller decides
// what to log; nothing throws across the event loop.
template <typename T, typename E> class Result
{
public:
    Result(T value)
        : m_state(std::in_place_index<0>, std::move(value))
    {
    }
    static Result failure(E error) { return Result(std::in_place_index<1>, std::move(error)); }

    bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }

    const T &value() const & { return std::get<0>(m_state); }
    T &&value() && { return std::get<0>(std::move(m_state)); }
    const T &operator*() const & { return value(); }
    const T *operator->() const { return &value(); }
    const E &error() const { return std::get<1>(m_state); }

private:
    template <std::size_t I, typename V>
    Result(std::in_place_index_t<I> tag, V &&v)
        : m_state(tag, std::forward<V>(v))
    {
    }

    std::variant<T, E> m_state;
};

} // namespace vorn
