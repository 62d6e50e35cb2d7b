/*
 * Shows three paste banners together in one window and checks the size the layout gives them. Each
 * banner has its own fixture and model, put into its state before the banner is made, so the
 * banner must pick up a state that already exists. The finished window is saved as a picture.
 */
#include "../Miro/BannerTestSupport.h"

#include "support/EventWait.h"
#include "ui/MiroPaste/MiroPasteBanner.h"

#include <QDir>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace zuvo;
using namespace zuvo::test;

namespace {

// Three banners in a real window: a run under way, plain failures, a refused
// session. The screenshot goes to ZUVO_SCREENSHOTS (or the temp folder).
TEST(MiroPasteBannerWindow, ShowsEachStateInARealWindow)
{
    // Declared before the window, so the models outlive the banners, which the window deletes as
    // its children.
    BannerFixture downloading(5), failed, refused;
    downloading.model->resumeMissingImages();
    downloading.dir.write("assets/img1.png", "x");
    downloading.downloader->calls[0]->onEvent("img1", MiroAssetEvent::saved());
    // With one image saved and one at 0.6, the bar stands at 1.6 of 5, about a third.
    downloading.downloader->calls[0]->onEvent("img2", MiroAssetEvent::progress(0.6));
    failed.model->setFailures({{"img1", "HTTP 404"}, {"img2", "HTTP 500"}});
    refused.model->setFailures({{"img1", "Miro refused the session"}});
    refused.model->setNeedsSignIn(true);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Miro paste banner"));
    window.setObjectName(QStringLiteral("host"));
    window.setStyleSheet(QStringLiteral("QWidget#host { background: #e9e9ee; }"));
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    std::vector<MiroPasteBanner*> banners;
    for (BannerFixture* fixture : {&downloading, &failed, &refused}) {
        auto* banner = new MiroPasteBanner(*fixture->model, &window);
        // The alignment lets a banner keep its own width; without it the layout would stretch it
        // across the column.
        column->addWidget(banner, 0, Qt::AlignHCenter);
        banners.push_back(banner);
    }
    window.resize(900, 260);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    drainEvents(); // the layout requests of the banners
    for (MiroPasteBanner* banner : banners) {
        EXPECT_TRUE(banner->isVisible());
        EXPECT_EQ(banner->height(), MiroPasteBanner::bannerHeight);
        EXPECT_LT(banner->width(), window.width()); // ideal width, not stretched
    }
    const QString folder = qEnvironmentVariableIsSet("ZUVO_SCREENSHOTS") ? qEnvironmentVariable("ZUVO_SCREENSHOTS")
                                                                         : QDir::tempPath();
    EXPECT_TRUE(window.grab().save(QDir(folder).filePath(QStringLiteral("miro-paste-banner.png"))));
}

} // namespace
