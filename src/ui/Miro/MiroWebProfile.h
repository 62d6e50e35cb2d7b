#pragma once
// The application's one persistent web profile, shared by every Miro web view
// (sign-in, listing, capture) and read by the session's cookie mirror.
class QWebEngineProfile;

namespace zuvo {

// Made on first use, owned by the application object; main thread.
QWebEngineProfile* miroWebProfile();

} // namespace zuvo
