#pragma once
// The outcome of importing one capture folder: which board, and whether it was
// written, had no payload, or failed (with the error's plain text).
#include <QString>

#include <cstdint>
#include <map>

namespace zuvo {

struct CaptureImportResult {
    struct Status {
        enum class Kind { failed, imported, noPayload };
        Kind kind = Kind::imported;
        QString failure; // the error's plain description; empty unless failed

        static Status failed(QString text) { return {Kind::failed, std::move(text)}; }
        static Status imported() { return {Kind::imported, {}}; }
        static Status noPayload() { return {Kind::noPayload, {}}; }

        bool operator==(const Status&) const = default;
    };

    QString id;    // the capture's content id; the folder's name when it failed
    QString title; // the capture's title; the folder's name when its metadata failed
    Status status;
    std::int64_t itemCount = 0;                   // 0 unless imported
    std::map<QString, std::int64_t> countsByKind; // empty unless imported

    bool operator==(const CaptureImportResult&) const = default;
};

} // namespace zuvo
