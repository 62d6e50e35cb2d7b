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

} // namespace zuvo
