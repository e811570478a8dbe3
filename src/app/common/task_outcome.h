#pragma once

#include <exception>
#include <optional>
#include <utility>

namespace kevora {

/// How a task ended: with its value, or with the failure it threw.
template <typename T>
class TaskOutcome {
public:
    /// A task that gave `value`.
    static TaskOutcome of(T value) {
        TaskOutcome outcome;
        outcome.m_value.emplace(std::move(value));
        return outcome;
    }
    /// A task that threw `failure`.
    static TaskOutcome failedWith(std::exception_ptr failure) {
        TaskOutcome outcome;
        outcome.m_failure = std::move(failure);
        return outcome;
    }

    bool succeeded() const { return m_value.has_value(); }
    /// The value; only when succeeded.
    T& value() { return *m_value; }
    /// What the task threw; null when it succeeded.
    std::exception_ptr failure() const { return m_failure; }

private:
    TaskOutcome() = default;

    std::optional<T> m_value;
    std::exception_ptr m_failure;
};

/// How a task without a value ended: done, or with the failure it threw.
template <>
class TaskOutcome<void> {
public:
    /// A task that ran to its end.
    static TaskOutcome of() { return TaskOutcome(); }
    /// A task that threw `failure`.
    static TaskOutcome failedWith(std::exception_ptr failure) {
        TaskOutcome outcome;
        outcome.m_failure = std::move(failure);
        return outcome;
    }

    bool succeeded() const { return !m_failure; }
    /// What the task threw; null when it succeeded.
    std::exception_ptr failure() const { return m_failure; }

private:
    TaskOutcome() = default;

    std::exception_ptr m_failure;
};

} // namespace kevora
