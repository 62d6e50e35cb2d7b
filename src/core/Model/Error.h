#pragma once
// Base of every error the system throws: carries the text a user reads.
#include <QString>

#include <exception>
#include <string>

namespace zuvo {

class Error : public std::exception {
public:
    // The user-facing text of the error.
    virtual QString description() const = 0;
    const char* what() const noexcept override;

private:
    mutable std::string what_;
};

// The description of a failure in flight, whatever was thrown: an Error's
// description, another exception's what(), else "Unknown error".
QString describeFailure(std::exception_ptr failure);

} // namespace zuvo
