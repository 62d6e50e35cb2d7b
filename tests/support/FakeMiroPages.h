#pragma once
// Fake pages of Miro's web application on the loopback fake server, for the
// web-view tests: a login that sets a host cookie, a "localhost" domain cookie
// and an expired one and redirects through the dashboard to an org dashboard;
// board pages that answer a trusted Ctrl+A by becoming "selected" and whose
// copy handler writes a "miro-data-v1" block with scripted widget counts,
// count user clicks and keys, hold an iframe and, when told to, open a window
// on Ctrl+A (the board "stall" never finishes loading); the listing endpoints,
// with paging tokens, of two teams; and image metadata and files for the
// signed-in session.
#include "support/FakeMiroServer.h"

#include <QString>

#include <map>
#include <vector>

namespace zuvo::test {

class FakeMiroPages {
public:
    static constexpr const char* orgID = "3074457";

    // Installs itself as the server's handler; lives as long as the server.
    explicit FakeMiroPages(FakeMiroServer& server);

    // "/login/" shows a sign-in form instead of signing in at once; the form's
    // link "/login/?submit=1" signs in.
    bool loginShowsForm = false;
    // "/login/" never finishes loading within a test.
    bool loginStalls = false;
    // "/api/v1/users/me/" answers 500.
    bool usersFail = false;
    // The team list answers an HTML page instead of JSON.
    bool teamsGarbage = false;
    // The board listing of the first team never stops handing out new tokens.
    bool endlessPaging = false;
    // Per board id, the copy results in turn (the last repeats): a widget
    // count, 0 for no HTML, -1 for a block broken by line breaks.
    std::map<QString, std::vector<int>> counts;
    // Per board id, the resource ids of image widgets its copies hold besides
    // the counted ones. Their metadata and files are served on the service
    // host to a signed-in session only (401 and 403 otherwise).
    std::map<QString, QStringList> images;
    // The sign-in cookie lasts a day instead of ending with the browser.
    bool lastingSession = false;
    // "/login/" sends a request that is already signed in on to the dashboard
    // without signing in again, as the real sign-in page does.
    bool loginSeesSession = false;

    // The SHA-256 of the server's certificate, as the web views' test setting wants it.
    static QString certificateFingerprint();
    // The org dashboard's path.
    static QString orgDashboardPath();

private:
    std::optional<FakeAnswer> answer(const FakeRequest& request) const;
    FakeAnswer boardPage(const QString& id, const QString& query) const;
    std::optional<FakeAnswer> api(const FakeRequest& request) const;
    std::optional<FakeAnswer> imageService(const FakeRequest& request) const;

    FakeMiroServer& server_;
};

} // namespace zuvo::test
