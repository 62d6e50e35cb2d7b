/*
 * Turns exceptions into text for what() and for failure reports.
 */
#include "core/Model/Error.h"

namespace zuvo {

const char* Error::what() const noexcept
{
    try {
        // Kept in a member so that the returned pointer outlives this call.
        what_ = description().toStdString();
    } catch (...) {
        return "error";
    }
    return what_.c_str();
}

QString describeFailure(std::exception_ptr failure)
{
    try {
        // The failure must not be null: rethrowing a null pointer is undefined.
        std::rethrow_exception(failure);
    } catch (const Error& error) {
        return error.description();
    } catch (const std::exception& error) {
        return QString::fromLocal8Bit(error.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

} // namespace zuvo
