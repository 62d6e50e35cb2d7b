#pragma once
// A document operation that cannot be carried out on this board.
#include "core/Model/Error.h"

namespace zuvo {

class BoardDocumentError : public Error {
public:
    enum class Kind { noFreeItemIDs };

    explicit BoardDocumentError(Kind kind) : kind_(kind) {}
    Kind kind() const { return kind_; }
    QString description() const override;

private:
    Kind kind_;
};

} // namespace zuvo
