/*
 * Pins down which host and port count as the Miro service and where that choice comes from. The
 * address check matters because the service's identity is compared on scheme, full host and port
 * together. The second test layers the sources: built-in default, stored settings, then
 * environment variables.
 */
#include "core/Miro/Transport/MiroService.h"

#include "core/Model/Settings/AppSettings.h"
#include "support/SettingsSandbox.h"

#include <gtest/gtest.h>

using namespace zuvo;

namespace {

TEST(MiroService, OnlyHttpsToTheConfiguredHostAndPortIsTheService)
{
    const MiroService service{QStringLiteral("miro.example"), 8443};
    struct Case {
        const char* url;
        bool isService;
    };
    // The host must match as a whole, ignoring letter case: neither a subdomain nor a longer name
    // that starts with it will do.
    const Case cases[] = {
        {"https://miro.example:8443/api", true},
        {"https://MIRO.EXAMPLE:8443/api", true},
        {"https://miro.example/api", false}, // port 443
        {"http://miro.example:8443/api", false},
        {"https://sub.miro.example:8443/", false},
        {"https://miro.example.evil:8443/", false},
        {"wss://miro.example:8443/", false},
        {"/api", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(service.isServiceURL(QUrl(QString::fromLatin1(c.url))), c.isService) << c.url;
    // A default service is miro.com on the implied https port.
    EXPECT_TRUE(MiroService{}.isServiceURL(QUrl("https://miro.com/app")));
    EXPECT_EQ(service.url("/a b").toEncoded(), "https://miro.example:8443/a%20b");
}

TEST(MiroService, TheSettingsAndThenTheEnvironmentOverrideTheRealService)
{
    const test::SettingsSandbox sandbox;
    // Kept so the variables can be put back, then removed so the first reading sees the defaults
    // alone.
    const QByteArray host = qgetenv("ZUVO_MIRO_HOST");
    const QByteArray port = qgetenv("ZUVO_MIRO_PORT");
    qunsetenv("ZUVO_MIRO_HOST");
    qunsetenv("ZUVO_MIRO_PORT");
    const MiroService standard = MiroService::fromSettings();
    AppSettings stored;
    // Expected back trimmed and in lower case, as "miro.example".
    stored.setMiroServiceHost(QStringLiteral(" Miro.Example "));
    stored.setMiroServicePort(8443);
    const MiroService configured = MiroService::fromSettings();
    qputenv("ZUVO_MIRO_HOST", "LocalHost");
    qputenv("ZUVO_MIRO_PORT", "4443");
    const MiroService overridden = MiroService::fromSettings();
    // Above 65535, so it is no port: the result is 443, not the 8443 in the settings.
    qputenv("ZUVO_MIRO_PORT", "99999");
    const MiroService badPort = MiroService::fromSettings();
    for (const auto& [name, value] : {std::pair{"ZUVO_MIRO_HOST", host}, std::pair{"ZUVO_MIRO_PORT", port}}) {
        // A null value means the variable was not set, which differs from one set to empty text.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    EXPECT_EQ(standard, MiroService{});
    EXPECT_EQ(configured, (MiroService{QStringLiteral("miro.example"), 8443}));
    EXPECT_EQ(overridden, (MiroService{QStringLiteral("localhost"), 4443}));
    EXPECT_EQ(badPort.port, 443);
}

} // namespace
