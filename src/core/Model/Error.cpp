#include "core/Model/Error.h"

namespace zuvo {

const char* Error::what() const noexcept
{
    try {
        what_ = description().toStdString();
    } catch (...) {
        return "error";
    }
    return what_.c_str();
}

} // namespace zuvo
