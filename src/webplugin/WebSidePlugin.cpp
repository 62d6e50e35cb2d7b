// The web side of the program (see ui/App/WebSide.h), built as the plugin
// "libzuvo-web.so". The rest of the program's code it uses comes from the
// program itself, which exports it, so both share one copy of every object.
#include "ui/App/WebSide.h"

#include "ui/Backup/BackupWizardView.h"
#include "ui/Miro/MiroSignInView.h"
#include "ui/Miro/WebEngineMiroSession.h"

namespace zuvo {

namespace {

class WebSidePlugin final : public WebSide {
public:
    QWidget* makeBackupWizard(AppEnvironment& environment, std::function<void()> didSave, QWidget* parent) override
    {
        auto* wizard = new BackupWizardView(environment, parent);
        QObject::connect(wizard, &BackupWizardView::miroBackupDidSave, wizard, std::move(didSave));
        return wizard;
    }

    QWidget* makeSignInSheet(std::function<void()> finished, const MiroService& service, QWidget* parent) override
    {
        return new MiroSignInView(std::move(finished), service, nullptr, parent);
    }

    std::shared_ptr<MiroSessionProviding> makeSession(const MiroService& service) override
    {
        return std::make_shared<WebEngineMiroSession>(WebEngineMiroSession::ProfileSource(), service);
    }
};

} // namespace

} // namespace zuvo

extern "C" Q_DECL_EXPORT zuvo::WebSide* zuvoWebSide()
{
    static zuvo::WebSidePlugin side;
    return &side;
}
