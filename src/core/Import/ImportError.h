#pragma once
// The failures of the Miro clipboard envelope and widget payload readers.
#include "core/Model/Error.h"

#include <QString>

#include <cstdint>

namespace zuvo {

class ImportError : public Error {
public:
    enum class Kind { unsupportedVersion, missingPayload, invalidBase64, invalidJSON };

    static ImportError unsupportedVersion(std::int64_t version) { return {Kind::unsupportedVersion, version}; }
    static ImportError missingPayload() { return {Kind::missingPayload, 0}; }
    static ImportError invalidBase64() { return {Kind::invalidBase64, 0}; }
    static ImportError invalidJSON() { return {Kind::invalidJSON, 0}; }

    Kind kind() const { return kind_; }
    // The payload's version number; meaningful for unsupportedVersion only.
    std::int64_t version() const { return version_; }

    // The fixed, non-localised form recorded by the capture import: the case
    // name, and for unsupportedVersion the number in parentheses.
    QString plainDescription() const;
    // The text shown to the user.
    QString description() const override;

    bool operator==(const ImportError& other) const
    {
        return kind_ == other.kind_ && (kind_ != Kind::unsupportedVersion || version_ == other.version_);
    }

private:
    ImportError(Kind kind, std::int64_t version) : kind_(kind), version_(version) {}

    Kind kind_;
    std::int64_t version_;
};

} // namespace zuvo
