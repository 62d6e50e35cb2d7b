#pragma once
// Access to a folder the user chose, held for as long as a board in it is open.
// Linux has no sandbox to ask, so `GrantingAccessScope` grants every request and
// does nothing else; the viewer still pairs every start with a stop.
#include <QString>

namespace zuvo {

class AccessScope {
public:
    virtual ~AccessScope() = default;
    // True when access to the folder was started (and must be stopped later).
    virtual bool startAccessing(const QString& url) = 0;
    virtual void stopAccessing(const QString& url) = 0;
};

class GrantingAccessScope final : public AccessScope {
public:
    bool startAccessing(const QString&) override { return true; }
    void stopAccessing(const QString&) override {}
};

} // namespace zuvo
