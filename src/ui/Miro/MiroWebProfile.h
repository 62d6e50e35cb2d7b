#pragma once
// The application's one persistent web profile, shared by every Miro web view
// (sign-in, listing, capture) and read by the Miro session through the cookie
// mirror made with it. Nothing here starts the web engine until it is asked
// for the profile.
#include "core/Miro/Session/MiroCookieMirror.h"

#include <QString>

class QObject;
class QWebEngineProfile;

namespace zuvo {

// Made on first use (the first web view, the first image download), owned by
// the application object; main thread.
QWebEngineProfile* miroWebProfile();
// Whether miroWebProfile() has made the profile yet.
bool isMiroWebProfileMade();

// A profile named `name` (off the record when the name is empty) that keeps
// its data in `storageFolder` (the name's default folder when empty), with its
// cookie mirror made at once: filled from the cookies stored there, then
// following the store.
QWebEngineProfile* makeMiroWebProfile(const QString& name, const QString& storageFolder, QObject* parent);

// The mirror of the profile's cookie store; made on first call for a profile
// made elsewhere, which then holds only what the store changes from then on.
const MiroCookieMirror& miroCookieMirror(QWebEngineProfile* profile);

} // namespace zuvo
