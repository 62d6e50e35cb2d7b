#include "ui/BoardWindow/TitleBar/BoardShareBar.h"

#include "core/Document/BoardDocument.h"
#include "ui/Style/PaletteQColor.h"
#include "ui/Style/PlainTextAlert.h"
#include "ui/Style/SystemImage.h"
#include "ui/Style/TextButtonPainting.h"
#include "ui/BoardWindow/TitleBar/BundleCopy.h"
#include "ui/BoardWindow/TitleBar/SaveStatusView.h"
#include "ui/Style/Typography.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>

namespace zuvo {

namespace {

constexpr int shareHeight = 36;

// "Share" with its symbol, white on the accent colour.
class ShareButton final : public QPushButton {
public:
    explicit ShareButton(QWidget* parent)
        : QPushButton(QStringLiteral("Share"), parent)
    {
        setFont(Typography::bodySemibold().font);
        setIcon(SystemImage::icon(QStringLiteral("square.and.arrow.up"), Qt::white, textButtonIconSize));
        setToolTip(QStringLiteral("Share a copy of this board"));
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
    }

    QSize sizeHint() const override
    {
        return {textButtonSize(text(), true, font()).width(), shareHeight};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        TextButtonLook look;
        look.fill = paletteQColor(PaletteColor::accent);
        look.foreground = Qt::white;
        look.opacity = isDown() ? 0.75 : 1.0;
        paintTextButton(painter, rect(), text(), icon(), font(), look);
    }
};

std::optional<QString> chooseFolderWithDialog(QWidget* parent)
{
    const QString folder = QFileDialog::getExistingDirectory(parent, QStringLiteral("Save a Copy"));
    if (folder.isEmpty())
        return std::nullopt;
    return folder;
}

} // namespace

BoardShareBar::BoardShareBar(BoardDocument& document, QString bundlePath, QWidget* parent)
    : FloatingPanel(parent)
    , document_(&document)
    , bundlePath_(std::move(bundlePath))
    , chooseFolder_(chooseFolderWithDialog)
{
    setPadding({4, 4, 4, 4});
    auto* row = new QHBoxLayout(this);
    row->setSpacing(0);
    row->setContentsMargins(contentsMargins());
    setContentsMargins(0, 0, 0, 0);

    status_ = new SaveStatusView(document, this);
    share_ = new ShareButton(this);
    menu_ = new QMenu(share_);
    menu_->addAction(QStringLiteral("Save a Copy…"), this, [this] { saveACopy(); });
    menu_->addAction(QStringLiteral("Show in File Manager"), this, [this] { showInFileManager(); });
    connect(share_, &QPushButton::clicked, this, [this] {
        // The button sits at the window's right edge: the menu opens leftwards
        // from its right side so it stays inside the window.
        const int x = share_->width() - menu_->sizeHint().width();
        menu_->popup(share_->mapToGlobal(QPoint(x, share_->height() + 4)));
    });
    row->addWidget(status_);
    row->addWidget(share_);
    connect(status_, &SaveStatusView::statusChanged, this, &BoardShareBar::placeStatus);
    placeStatus();
}

void BoardShareBar::placeStatus()
{
    // The status is inset 8 on each side while it shows something.
    const int inset = status_->isShowingStatus() ? 8 : 0;
    status_->setContentsMargins(inset, 0, inset, 0);
    status_->setVisible(status_->isShowingStatus());
    layout()->activate();
    const QRect panel = panelGeometry();
    const QSize hint = panelSizeHint();
    // Keep the trailing edge where it is, so the bar grows to the left.
    setPanelGeometry(QRect(panel.right() + 1 - hint.width(), panel.top(), hint.width(), hint.height()));
}

bool BoardShareBar::saveBeforeSharing()
{
    if (!document_)
        return false;
    document_->save();
    return !document_->saveError().has_value();
}

std::optional<QString> BoardShareBar::saveACopy()
{
    if (!saveBeforeSharing())
        return std::nullopt;
    const std::optional<QString> folder = chooseFolder_ ? chooseFolder_(window()) : std::nullopt;
    if (!folder)
        return std::nullopt;
    const BundleCopyResult result = copyBundleInto(bundlePath_, *folder);
    if (result.error) {
        QMessageBox* alert = makePlainTextAlert(QStringLiteral("Could Not Save a Copy"), *result.error, window());
        alert->addButton(QMessageBox::Ok);
        alert->setAttribute(Qt::WA_DeleteOnClose);
        copyAlert_ = alert;
        alert->open();
    }
    return result.copiedPath;
}

bool BoardShareBar::showInFileManager()
{
    if (!saveBeforeSharing())
        return false;
    return fileManager_.reveal(bundlePath_);
}

} // namespace zuvo
