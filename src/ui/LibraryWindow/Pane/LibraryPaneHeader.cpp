#include "ui/LibraryWindow/Pane/LibraryPaneHeader.h"

#include "core/Library/ViewModel/LibraryViewModel.h"
#include "ui/BoardWindow/Style/FilledButtonStyle.h"
#include "ui/BoardWindow/Style/OutlinedButtonStyle.h"
#include "ui/Canvas/Text/Typography.h"
#include "ui/LibraryWindow/Pane/LibraryAddButtons.h"
#include "ui/LibraryWindow/LibraryWindowPalette.h"
#include "ui/LibraryWindow/Controls/PlainToolTip.h"
#include "ui/LibraryWindow/Controls/TextButtonWidth.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace zuvo {

namespace {
constexpr int gap = 8;
}

LibraryPaneHeader::LibraryPaneHeader(LibraryViewModel& viewModel, std::function<void()> importBoard,
                                     std::function<void()> backUpFromMiro, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel)
{
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    title_ = new QLabel(this);
    // A space's name is the user's: shown as it is, never as markup.
    title_->setTextFormat(Qt::PlainText);
    title_->setFont(Typography::displayTitle().font);
    QPalette palette = title_->palette();
    palette.setColor(QPalette::WindowText, libraryColor(PaletteColor::ink));
    title_->setPalette(palette);

    emptyTrash_ = new QPushButton(QStringLiteral("Empty Trash"), this);
    import_ = new QPushButton(QStringLiteral("Import board"), this);
    backUp_ = new QPushButton(QStringLiteral("Back Up from Miro"), this);
    create_ = new QPushButton(QStringLiteral("Create new"), this);
    OutlinedButtonStyle::apply(*emptyTrash_);
    OutlinedButtonStyle::apply(*import_);
    OutlinedButtonStyle::apply(*backUp_);
    FilledButtonStyle::apply(*create_, QStringLiteral("plus"));
    for (QPushButton* button : {emptyTrash_, import_, backUp_, create_})
        keepIdealWidth(*button);

    connect(emptyTrash_, &QPushButton::clicked, this, [this] { viewModel_.requestEmptyTrash(); });
    connectLibraryAddButtons(this, {import_, backUp_, create_}, viewModel_, std::move(importBoard),
                             std::move(backUpFromMiro));
    for (auto signal : {&LibraryViewModel::sectionChanged, &LibraryViewModel::spacesChanged,
                        &LibraryViewModel::boardsChanged})
        connect(&viewModel_, signal, this, &LibraryPaneHeader::sync);
    sync();
}

void LibraryPaneHeader::sync()
{
    const QString title = viewModel_.sectionTitle();
    title_->setText(title);
    title_->setToolTip(plainToolTip(title));
    const bool trash = viewModel_.section().kind() == LibrarySection::Kind::trash;
    emptyTrash_->setVisible(trash);
    emptyTrash_->setEnabled(viewModel_.trashCount() > 0);
    import_->setVisible(!trash);
    backUp_->setVisible(!trash);
    create_->setVisible(!trash);
    updateGeometry();
    place(width());
}

std::vector<QPushButton*> LibraryPaneHeader::shownButtons() const
{
    if (viewModel_.section().kind() == LibrarySection::Kind::trash)
        return {emptyTrash_};
    return {import_, backUp_, create_};
}

int LibraryPaneHeader::buttonsWidth() const
{
    int total = 0;
    for (QPushButton* button : shownButtons())
        total += button->minimumWidth() + gap;
    return total - gap;
}

bool LibraryPaneHeader::isSideBySide() const
{
    return title_->sizeHint().width() + gap + gap + buttonsWidth() <= width();
}

int LibraryPaneHeader::heightForWidth(int width) const
{
    const int buttonHeight = shownButtons().front()->sizeHint().height();
    const int titleHeight = title_->sizeHint().height();
    if (title_->sizeHint().width() + 2 * gap + buttonsWidth() <= width)
        return std::max(titleHeight, buttonHeight);
    return titleHeight + gap + buttonHeight;
}

QSize LibraryPaneHeader::sizeHint() const
{
    const int width = title_->sizeHint().width() + 2 * gap + buttonsWidth();
    return {width, heightForWidth(width)};
}

QSize LibraryPaneHeader::minimumSizeHint() const { return {0, heightForWidth(0)}; }

void LibraryPaneHeader::place(int width)
{
    const int height = heightForWidth(width);
    const QSize titleSize = title_->sizeHint();
    const bool side = titleSize.width() + 2 * gap + buttonsWidth() <= width;
    const auto buttons = shownButtons();
    const int buttonHeight = buttons.front()->sizeHint().height();
    if (side) {
        title_->setGeometry(0, (height - titleSize.height()) / 2, titleSize.width(), titleSize.height());
        int x = width - buttonsWidth();
        for (QPushButton* button : buttons) {
            const QSize size(button->minimumWidth(), button->sizeHint().height());
            button->setGeometry(x, (height - buttonHeight) / 2, size.width(), size.height());
            x += size.width() + gap;
        }
        return;
    }
    title_->setGeometry(0, 0, std::min(width, titleSize.width()), titleSize.height());
    int x = 0;
    for (QPushButton* button : buttons) {
        const QSize size(button->minimumWidth(), button->sizeHint().height());
        button->setGeometry(x, titleSize.height() + gap, size.width(), size.height());
        x += size.width() + gap;
    }
}

void LibraryPaneHeader::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place(width());
}

} // namespace zuvo
