/*
 * Checks the helpers behind the Miro web pages by calling them directly, without loading a page.
 * The script builders are judged by the text they return: settings must appear in it as quoted,
 * escaped literals or plain numbers. The user agent and the two lock predicates are compared with
 * fixed examples, both those that must change or be blocked and those that must be left alone.
 */
#include "ui/Miro/MiroBackupWebView.h"
#include "ui/Miro/MiroPageScripts.h"
#include "ui/Miro/MiroWebPage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace zuvo;

namespace {

// A literal is the JSON text of the string, so JSON reads it back unchanged,
// and it never holds "</" that could close a script element.
TEST(MiroPageScripts, LiteralsKeepEveryTextIntact)
{
    const QString texts[] = {"plain",
                             "quote \" and \\ backslash",
                             "line\nbreak\ttab",
                             "</script><script>x()</script>",
                             QString::fromUtf8("emoji \xF0\x9F\x98\x80 and \xE2\x80\xA8 separator"),
                             ""};
    for (const QString& text : texts) {
        const QString literal = MiroPageScripts::literal(text);
        EXPECT_FALSE(literal.contains("</")) << literal.toStdString();
        // The literal is wrapped in brackets because a bare string is not accepted as a JSON
        // document; the text is then read back as the array's first element.
        const QJsonDocument back = QJsonDocument::fromJson(("[" + literal + "]").toUtf8());
        ASSERT_TRUE(back.isArray()) << literal.toStdString();
        EXPECT_EQ(back.array().at(0).toString(), text);
    }
}

TEST(MiroPageScripts, ScriptsCarryTheirSettingsAsLiterals)
{
    const QString listing = MiroPageScripts::listingScript(MiroService{"localhost", 8443},
                                                           MiroListingHosts{"^x\"y$", "eu.example:444"});
    EXPECT_TRUE(listing.contains("\"https://localhost:8443\""));
    // The quote inside the pattern must come out escaped, or it would end the literal early.
    EXPECT_TRUE(listing.contains("\"^x\\\"y$\""));
    EXPECT_TRUE(listing.contains("\"eu.example:444\""));
    // A default service gives the origin without a port, while 8443 above is written out.
    EXPECT_TRUE(MiroPageScripts::listingScript(MiroService{}, MiroListingHosts{}).contains("\"https://miro.com\""));
    EXPECT_TRUE(MiroPageScripts::copyScript(std::chrono::milliseconds(500)).contains("setTimeout(resolve, 500)"));
    const QString started = MiroPageScripts::started("return 1;", "__zuvoRun7", 64);
    EXPECT_TRUE(started.contains("\"__zuvoRun7\""));
    EXPECT_TRUE(started.contains("maxText = 64"));
}

TEST(MiroWebPage, UserAgentDropsOnlyQtsToken)
{
    // The space after the token goes with it, so Chrome follows the preceding bracket after a
    // single space.
    EXPECT_EQ(MiroWebPage::userAgentWithoutQtToken(
                  "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) QtWebEngine/6.4.2 "
                  "Chrome/102.0.5005.177 Safari/537.36"),
              "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/102.0.5005.177 "
              "Safari/537.36");
    EXPECT_EQ(MiroWebPage::userAgentWithoutQtToken("Mozilla/5.0 Chrome/1 Safari/2"), "Mozilla/5.0 Chrome/1 Safari/2");
}

TEST(MiroWebPage, LockBlocksTheEditingActionsOnly)
{
    for (auto action : {QWebEnginePage::Paste, QWebEnginePage::PasteAndMatchStyle, QWebEnginePage::Cut,
                        QWebEnginePage::Undo, QWebEnginePage::Redo})
        EXPECT_TRUE(MiroWebPage::isBlockedWhileLocked(action)) << action;
    // Actions that do not edit the board stay available under the lock.
    for (auto action : {QWebEnginePage::Copy, QWebEnginePage::SelectAll, QWebEnginePage::Reload, QWebEnginePage::Stop})
        EXPECT_FALSE(MiroWebPage::isBlockedWhileLocked(action)) << action;
}

TEST(MiroBackupWebView, TheLockDropsInputEventsOnly)
{
    // ShortcutOverride belongs here because Qt sends it ahead of a key press to let a widget claim
    // the key.
    for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonDblClick, QEvent::Wheel, QEvent::KeyPress,
                      QEvent::ShortcutOverride, QEvent::ContextMenu, QEvent::Drop, QEvent::TouchBegin})
        EXPECT_TRUE(MiroBackupWebView::isUserInput(type)) << type;
    // Without these the locked view could not draw, resize or take part in focus changes.
    for (auto type : {QEvent::Paint, QEvent::Resize, QEvent::FocusIn, QEvent::Show, QEvent::UpdateRequest})
        EXPECT_FALSE(MiroBackupWebView::isUserInput(type)) << type;
}

} // namespace
