#pragma once
// A request to Miro or an image host that ended without a usable HTTP answer.
#include "core/Model/Error.h"

#include <QString>

#include <chrono>

namespace zuvo {

class MiroTransportError : public Error {
public:
    enum class Kind {
        cancelled,         // the caller cancelled the request
        timedOut,          // no progress within the transfer timeout
        tookTooLong,       // still arriving when the request's time was up
        tooManyRedirects,  // a fifth redirect
        badServerResponse, // not an HTTP answer, or an answer cut short
        tooLarge,          // the body passed the caller's size cap
        refusedURL,        // not an https URL: nothing was sent
        network,           // connection, TLS or other transport failure
        file,              // the body could not be written to its file
    };

    MiroTransportError(Kind kind, QString detail = QString()) : kind_(kind), detail_(std::move(detail)) {}
    // tookTooLong, naming the bound ("more than 10 minutes").
    static MiroTransportError tookLongerThan(std::chrono::milliseconds bound);

    Kind kind() const { return kind_; }
    QString description() const override;

private:
    Kind kind_;
    QString detail_;
};

} // namespace zuvo
