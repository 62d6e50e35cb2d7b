#pragma once
// The record keeper of one backup run, shared by its capture loop and its
// image pass: every record written goes into the working manifest and both
// files are rewritten at once. Main thread only.
#include "core/Backup/Manifest/MiroBackupManifest.h"

#include <QDateTime>
#include <QString>

#include <functional>

namespace zuvo {

class BackupLedger {
public:
    using Clock = std::function<QDateTime()>;
    using UpdateHandler = std::function<void(const MiroBackupRecord&)>;

    BackupLedger(MiroBackupManifest manifest, QString root, Clock now, UpdateHandler onUpdate);

    const MiroBackupManifest& manifest() const { return manifest_; }
    const QString& root() const { return root_; }
    bool needsSignIn() const { return needsSignIn_; }
    void setNeedsSignIn(bool needsSignIn) { needsSignIn_ = needsSignIn; }

    // Upserts, stamps and saves; tells onUpdate only when the save worked.
    // A save error is thrown, the record and date stay in the working copy.
    void record(const MiroBackupRecord& record);

private:
    MiroBackupManifest manifest_;
    bool needsSignIn_ = false;
    QString root_;
    Clock now_;
    UpdateHandler onUpdate_;
};

} // namespace zuvo
