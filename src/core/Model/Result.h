#pragma once
// The outcome of a call that can fail without throwing: its value, or the
// user-facing text of why there is none. Failures that unwind work travel as
// exceptions (zuvo::Error); a function whose caller goes on either way returns
// a Result. Result<> carries no value, only success or the failure's text.
#include <QString>

#include <cassert>
#include <utility>
#include <variant>

namespace zuvo {

// Why a call failed, in words for the user; converts to a failed Result of any type.
struct Failure {
    QString text;
};

template <class T = void> class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure.text)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    const T& value() const
    {
        assert(ok());
        return std::get<0>(state_);
    }
    T& value()
    {
        assert(ok());
        return std::get<0>(state_);
    }
    // The failure's text; empty for a success.
    QString error() const { return ok() ? QString() : std::get<1>(state_); }

private:
    std::variant<T, QString> state_;
};

template <> class [[nodiscard]] Result<void> {
public:
    Result() = default; // success
    Result(Failure failure) : failed_(true), error_(std::move(failure.text)) {}

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    // The failure's text; empty for a success.
    const QString& error() const { return error_; }

    bool operator==(const Result&) const = default;

private:
    bool failed_ = false;
    QString error_;
};

} // namespace zuvo
