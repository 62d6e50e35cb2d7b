/*
 * Places the save status beside a Share button and runs the two actions of that button's menu.
 * Both actions save the document first and stop if an error remains. Saving a copy then asks for a
 * target and, if needed, for leave to replace it, through callbacks that can be swapped, and hands
 * the work to copyBundleTo. Outcomes are told in a notice that takes the place of the previous
 * one. When the status changes, the panel is resized and panelResized is emitted if its size
 * differs.
 */
#include "ui/BoardWindow/TitleBar/BoardShareBar.h"

#include "core/Document/BoardDocument.h"
#include "ui/Style/AppIcon.h"
#include "ui/Style/PaletteQColor.h"
#include "ui/Style/PlainTextAlert.h"
#include "ui/Style/RecentFolder.h"
#include "ui/Style/TextButtonPainting.h"
#include "core/Model/Files/FolderCopy.h"
#include "ui/BoardWindow/TitleBar/BundleCopy.h"
#include "ui/BoardWindow/TitleBar/BundleSaveDialog.h"
#include "ui/BoardWindow/TitleBar/SaveStatusView.h"
#include "ui/Style/Typography.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QHBoxLayout>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>

namespace zuvo {

namespace {

constexpr int shareHeight = 36;
constexpr int statusInset = 8;

// "Share" with its symbol, white on the accent colour.
class ShareButton final : public QPushButton {
public:
    explicit ShareButton(QWidget* parent) : QPushButton(QStringLiteral("Share"), parent)
    {
        setFont(Typography::bodySemibold().font);
        setIcon(AppIcon::icon(QStringLiteral("document-send"), Qt::white, textButtonIconSize));
        setToolTip(QStringLiteral("Share a copy of this board"));
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
    }

    // The width follows the label and font while the height is fixed. minimumSizeHint returns the
    // same size, so a layout does not squeeze the button below its label.
    QSize sizeHint() const override { return {textButtonSize(text(), true, font()).width(), shareHeight}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        TextButtonLook look;
        look.fill = paletteQColor(PaletteColor::accent);
        look.foreground = Qt::white;
        // The base class's painting is not called, so this opacity is what shows that the button
        // is pressed.
        look.opacity = isDown() ? 0.75 : 1.0;
        paintTextButton(painter, rect(), text(), icon(), font(), look);
    }
};

std::optional<QString> chooseTargetWithDialog(QWidget* parent, const QString& proposed)
{
    BundleSaveDialog dialog(parent, proposed);
    // An accepted dialog without a selected file counts as cancelled, because front() needs a list
    // that is not empty.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front();
}

bool askReplaceWithAlert(QWidget* parent, const QString& target)
{
    const QFileInfo info(target);
    QMessageBox* question = makePlainTextAlert(
        QStringLiteral("“%1” already exists. Do you want to replace it?").arg(info.fileName()),
        QStringLiteral("An item with this name is already in “%1”. Replacing it overwrites what it holds.")
            .arg(info.absolutePath()),
        parent);
    question->setWindowTitle(QStringLiteral("Replace"));
    QPushButton* replace = question->addButton(QStringLiteral("Replace"), QMessageBox::DestructiveRole);
    QPushButton* cancel = question->addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    // Cancel is both the default and the escape button, so Return in a freshly opened question, or
    // Escape, keeps the existing item.
    question->setDefaultButton(cancel);
    question->setEscapeButton(cancel);
    question->exec();
    // Read before the delete, since the buttons belong to the message box and go with it.
    const bool replacing = question->clickedButton() == replace;
    delete question;
    return replacing;
}

// Where a copy is proposed at first: the documents folder, else home.
} // namespace

BoardShareBar::BoardShareBar(BoardDocument& document, QString bundlePath, QWidget* parent)
    : FloatingPanel(parent), document_(&document), bundlePath_(std::move(bundlePath)),
      title_([] { return QStringLiteral("Board"); }), chooseTarget_(chooseTargetWithDialog),
      askReplace_(askReplaceWithAlert)
{
    setPadding({4, 4, 4, 4});
    auto* row = new QHBoxLayout(this);
    row->setSpacing(0);
    // The widget's margins move into the layout. They must be read before the next line clears
    // them, and cleared because the layout system would otherwise count both.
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
        // With a button 90 wide and a menu 200 wide, x is -110, so their right edges meet.
        menu_->popup(share_->mapToGlobal(QPoint(x, share_->height() + 4)));
    });
    row->addWidget(status_);
    row->addWidget(share_);
    connect(status_, &SaveStatusView::statusChanged, this, &BoardShareBar::placeStatus);
    // The signal tells only of later changes, so the first placement is made by hand.
    placeStatus();
}

int BoardShareBar::widestPanelWidth() const
{
    // A hidden status takes no room in the panel's hint, so nothing is subtracted for it. With a
    // hint of 100 and a widest text of 120, the result is 100 - 0 + 120 + 16 = 236.
    const int shown = status_->isShowingStatus() ? status_->sizeHint().width() : 0;
    return panelSizeHint().width() - shown + status_->widestStatusWidth() + 2 * statusInset;
}

void BoardShareBar::setCompactStatus(bool compact) { status_->setCompact(compact); }

void BoardShareBar::placeStatus()
{
    // The status is inset 8 on each side while it shows something.
    const int inset = status_->isShowingStatus() ? statusInset : 0;
    status_->setContentsMargins(inset, 0, inset, 0);
    status_->setVisible(status_->isShowingStatus());
    // Runs the layout at once, after the margins and visibility have changed, so the hint below
    // reflects the new state.
    layout()->activate();
    // QRect::right() is left + width - 1, hence the + 1 below. A panel at 500 with width 100 has
    // right() 599; a hint of 160 moves its left to 440, and it still ends at 599.
    const QRect panel = panelGeometry();
    const QSize hint = panelSizeHint();
    // Keep the trailing edge where it is, so the bar grows to the left.
    setPanelGeometry(QRect(panel.right() + 1 - hint.width(), panel.top(), hint.width(), hint.height()));
    if (hint != panel.size())
        emit panelResized();
}

bool BoardShareBar::saveBeforeSharing()
{
    // document_ is a QPointer and reads null once the document is destroyed; both sharing actions
    // then stop without an alert.
    if (!document_)
        return false;
    document_->save();
    return !document_->saveError().has_value();
}

std::optional<QString> BoardShareBar::saveACopy()
{
    if (!saveBeforeSharing())
        return std::nullopt;
    // Without a title source the empty title makes bundleCopyName propose "Board.zuvo". A title
    // such as "Q1/Q2" becomes "Q1-Q2.zuvo".
    const QString proposed = QDir(RecentFolder::start()).filePath(bundleCopyName(title_ ? title_() : QString()));
    const std::optional<QString> target = chooseTarget_ ? chooseTarget_(window(), proposed) : std::nullopt;
    if (!target)
        return std::nullopt;
    // This answer is also the replace flag for copyBundleTo: if nothing is here now, an item that
    // appears later makes the copy fail instead of being overwritten.
    const bool exists = pathExists(*target);
    if (exists && !(askReplace_ && askReplace_(window(), *target)))
        return std::nullopt;
    const Result<QString> result = copyBundleTo(bundlePath_, *target, exists);
    if (!result) {
        showAlert(QStringLiteral("Could Not Save a Copy"), result.error());
        return std::nullopt;
    }
    const QFileInfo copied(result.value());
    // Cancelled and failed copies have returned by now, so only the folder of a finished copy is
    // remembered.
    RecentFolder::remember(copied.absolutePath());
    showAlert(QStringLiteral("Copy Saved"),
              QStringLiteral("“%1” is saved in “%2”.").arg(copied.fileName(), copied.absolutePath()));
    // showAlert has just set alert_ to the new notice; only the success notice gets this icon.
    alert_->setIcon(QMessageBox::Information);
    return result.value();
}

bool BoardShareBar::showInFileManager()
{
    if (!saveBeforeSharing())
        return false;
    if (fileManager_.reveal(bundlePath_))
        return true;
    showAlert(FileManagerReveal::failureTitle(),
              FileManagerReveal::failureMessage(QStringLiteral("the board's folder"), bundlePath_));
    return false;
}

void BoardShareBar::showAlert(const QString& title, const QString& message)
{
    // A notice that has already been destroyed reads as null here, so only one that still exists
    // is closed.
    if (alert_)
        alert_->close();
    alert_ = openPlainTextNotice(title, message, window());
}

} // namespace zuvo
