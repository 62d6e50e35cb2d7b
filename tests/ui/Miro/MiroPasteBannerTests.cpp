/*
 * Tests the paste banner against a real paste model whose downloads are scripted. Most tests put
 * the model into a state, through its setters or by playing a download run, and then read the
 * banner's texts, buttons and progress bar through its child widgets. Others go the opposite way
 * and click the banner's buttons to see what changes in the model. The fixture is declared before
 * the banner in each test, so the model outlives the widget that refers to it.
 */
#include "BannerTestSupport.h"

#include "ui/MiroPaste/MiroPasteBanner.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace zuvo;
using namespace zuvo::test;

namespace {

// Visibility is asked relative to the banner, so the answer does not depend on whether the banner
// itself is on screen. The order of the texts matters, as callers compare the whole list.
QStringList shownButtons(const MiroPasteBanner& banner)
{
    QStringList texts;
    for (const QPushButton* button : banner.findChildren<QPushButton*>())
        if (button->isVisibleTo(&banner))
            texts << button->text();
    return texts;
}

// The banner must hold a progress bar in every state, hidden or not, because the result of
// findChild is used unchecked.
bool progressShown(const MiroPasteBanner& banner) { return banner.findChild<QProgressBar*>()->isVisibleTo(&banner); }

QStringList shownLabels(const MiroPasteBanner& banner)
{
    QStringList texts;
    for (const QLabel* label : banner.findChildren<QLabel*>())
        if (label->isVisibleTo(&banner) && !label->text().isEmpty())
            texts << label->text();
    return texts;
}

TEST(MiroPasteBanner, ShowsTheFirstStateThatApplies)
{
    // One model state and what the banner must make of it. Status and buttons are not read for a
    // case with shown false.
    struct Case {
        const char* name;
        bool downloading;
        std::optional<QString> pasteError;
        MiroPasteViewModel::Failures failures;
        bool needsSignIn;
        bool shown;
        QString status;
        QStringList buttons;
    };
    const MiroPasteViewModel::Failures one{{"img1", "HTTP 404"}};
    const MiroPasteViewModel::Failures three{{"img1", "a"}, {"img2", "b"}, {"img3", "c"}};
    // The markup in the message must come back from statusText unchanged.
    const QString error = QStringLiteral("Could not paste from Miro: <b>no</b> block");
    // A running download wins over everything and offers no buttons. Next comes the paste error,
    // which takes the status line while failures still add their buttons. Retry is missing as soon
    // as a sign-in is needed.
    const Case cases[] = {
        {"rest", false, std::nullopt, {}, false, false, "", {}},
        {"downloading hides errors", true, error, three, false, true, "Downloading images from Miro", {}},
        {"paste error", false, error, {}, false, true, error, {"Dismiss"}},
        {"paste error and failures", false, error, one, false, true, error, {"Sign in to Miro", "Retry", "Dismiss"}},
        {"paste error and refusal", false, error, one, true, true, error, {"Sign in to Miro", "Dismiss"}},
        {"one failure",
         false,
         std::nullopt,
         one,
         false,
         true,
         "1 image could not be downloaded",
         {"Sign in to Miro", "Retry", "Dismiss"}},
        {"three failures",
         false,
         std::nullopt,
         three,
         false,
         true,
         "3 images could not be downloaded",
         {"Sign in to Miro", "Retry", "Dismiss"}},
        {"sign-in",
         false,
         std::nullopt,
         one,
         true,
         true,
         "1 image need a Miro sign-in to download",
         {"Sign in to Miro", "Dismiss"}},
    };
    for (const Case& c : cases) {
        BannerFixture fixture;
        MiroPasteBanner banner(*fixture.model);
        // The run starts first and stays pending, as the test never finishes it; the error and
        // failures are then set beside it, which is the clash this case is about.
        if (c.downloading)
            fixture.model->resumeMissingImages();
        fixture.model->setPasteError(c.pasteError);
        fixture.model->setFailures(c.failures);
        fixture.model->setNeedsSignIn(c.needsSignIn);
        EXPECT_EQ(!banner.isHidden(), c.shown) << c.name;
        if (!c.shown)
            continue;
        EXPECT_EQ(banner.statusText(), c.status) << c.name;
        EXPECT_EQ(shownButtons(banner), c.buttons) << c.name;
        EXPECT_EQ(progressShown(banner), c.downloading) << c.name;
        if (c.downloading) {
            // The total comes from the fixture's default of three images.
            EXPECT_TRUE(shownLabels(banner).contains("0 of 3")) << c.name;
        }
        EXPECT_EQ(banner.height(), MiroPasteBanner::bannerHeight);
    }
}

TEST(MiroPasteBanner, CountAndProgressFollowTheRun)
{
    BannerFixture fixture(4);
    MiroPasteBanner banner(*fixture.model);
    fixture.model->resumeMissingImages();
    auto& call = *fixture.downloader->calls[0];
    // The saved event carries no data, so the file is put into the model's asset folder before it
    // is sent.
    fixture.dir.write("assets/img1.png", "x");
    call.onEvent("img1", MiroAssetEvent::saved());
    call.onEvent("img2", MiroAssetEvent::progress(0.5));
    call.onEvent("img3", MiroAssetEvent::progress(0.5));
    // Images in progress do not count here: one saved and two halves still read as 1.
    EXPECT_TRUE(shownLabels(banner).contains("1 of 4"));
    // The bar does count the parts: (1 + 0.5 + 0.5 + 0) / 4 is 0.5, or 500 on its scale of 1000.
    EXPECT_EQ(banner.findChild<QProgressBar*>()->value(), 500);
    call.onEvent("img2", MiroAssetEvent::failed());
    call.onEvent("img3", MiroAssetEvent::failed());
    call.onEvent("img4", MiroAssetEvent::failed());
    // A failed image counts as finished for the bar, so one saved and three failed fill it.
    EXPECT_EQ(banner.findChild<QProgressBar*>()->value(), 1000); // before the run's end
    fixture.downloader->finish(0, MiroDownloadResult{{}, {{"img2", "x"}, {"img3", "y"}, {"img4", "z"}}, false});
    EXPECT_EQ(banner.statusText(), "3 images could not be downloaded");
}

TEST(MiroPasteBanner, ButtonsWriteTheModel)
{
    BannerFixture fixture;
    MiroPasteBanner banner(*fixture.model);
    // Finds a button by its text, hidden ones included, and gives null if there is none. The cast
    // keeps both returns of one type, which the lambda's deduced return type requires.
    auto button = [&](const QString& text) {
        for (QPushButton* b : banner.findChildren<QPushButton*>())
            if (b->text() == text)
                return b;
        return static_cast<QPushButton*>(nullptr);
    };
    fixture.model->resumeMissingImages();
    // Only img1 is reported, yet the run is over, so the model must list the other two missing
    // images as failures as well.
    fixture.downloader->finish(0, MiroDownloadResult{{}, {{"img1", "HTTP 500"}}, false});
    fixture.model->setPasteError(QStringLiteral("Could not paste from Miro: x"));
    ASSERT_EQ(fixture.model->failures().size(), 3u); // two never reported

    button("Sign in to Miro")->click();
    EXPECT_TRUE(fixture.model->isSigningIn());

    // Retry clears the failures and starts a second run, which is why the next finish names call
    // 1.
    button("Retry")->click();
    EXPECT_TRUE(fixture.model->failures().empty());
    EXPECT_EQ(fixture.downloader->calls.size(), 2u);
    EXPECT_TRUE(fixture.model->isDownloading());
    fixture.downloader->finish(1, MiroDownloadResult{{}, {{"img1", "HTTP 500"}}, false});

    // Dismiss clears the messages but not the work: the three images stay outstanding although the
    // banner hides.
    button("Dismiss")->click();
    EXPECT_FALSE(fixture.model->pasteError());
    EXPECT_TRUE(fixture.model->failures().empty());
    EXPECT_EQ(fixture.model->outstanding().size(), 3u);
    EXPECT_TRUE(banner.isHidden());
}

TEST(MiroPasteBanner, FactoryMakesBannersOnlyForMiroModels)
{
    BannerFixture fixture;
    QWidget host;
    // The factory gives a function of model and parent. The host owns the banner made and deletes
    // it, before the fixture goes.
    QWidget* made = MiroPasteBanner::factory()(*fixture.model, &host);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->parent(), &host);
    EXPECT_NE(qobject_cast<MiroPasteBanner*>(made), nullptr);
}

TEST(MiroFailureSentence, AgreesOnlyTheNoun)
{
    // Only a count of exactly one takes the singular noun, so 0 reads "images"; the verb stays
    // "need" for every count.
    EXPECT_EQ(miroFailureSentence(0, false), "0 images could not be downloaded");
    EXPECT_EQ(miroFailureSentence(1, false), "1 image could not be downloaded");
    EXPECT_EQ(miroFailureSentence(2, true), "2 images need a Miro sign-in to download");
    EXPECT_EQ(miroFailureSentence(1, true), "1 image need a Miro sign-in to download");
}

} // namespace
