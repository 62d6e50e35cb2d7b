/*
 * Lays out the section title and its buttons by hand, without a QLayout, because the arrangement
 * depends on the width. The section decides in shownButtons which buttons count; fitsSideBySide
 * then chooses between one line and buttons stacked under the title. heightForWidth reports the
 * height of that choice to the parent's layout and place carries it out, so both must keep using
 * the same measurements. sync runs on view model signals and resizeEvent on size changes, and both
 * end in place.
 */
#include "ui/LibraryWindow/Pane/LibraryPaneHeader.h"

#include "core/LibraryWindow/ViewModel/LibraryViewModel.h"
#include "ui/Style/FilledButtonStyle.h"
#include "ui/Style/OutlinedButtonStyle.h"
#include "ui/Style/Typography.h"
#include "ui/LibraryWindow/Pane/LibraryAddButtons.h"
#include "ui/LibraryWindow/Painting/LibraryWindowPalette.h"
#include "ui/Style/PlainTextToolTip.h"
#include "ui/LibraryWindow/Controls/TextButtonWidth.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace zuvo {

namespace {
// Pixels between neighbouring buttons and between wrapped lines; the title keeps twice this
// distance from buttons beside it.
constexpr int gap = 8;
}

LibraryPaneHeader::LibraryPaneHeader(LibraryViewModel& viewModel, std::function<void()> importBoard,
                                     std::function<void()> backUpFromMiro, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel)
{
    // Ignored makes the layout disregard the width hint, so a long title cannot force the pane
    // wider.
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
    FilledButtonStyle::apply(*create_, QStringLiteral("list-add"));
    for (QPushButton* button : {emptyTrash_, import_, backUp_, create_})
        keepIdealWidth(*button);

    connect(emptyTrash_, &QPushButton::clicked, this, [this] { viewModel_.requestEmptyTrash(); });
    connectLibraryAddButtons(this, {import_, backUp_, create_}, viewModel_, std::move(importBoard),
                             std::move(backUpFromMiro));
    for (auto signal :
         {&LibraryViewModel::sectionChanged, &LibraryViewModel::spacesChanged, &LibraryViewModel::boardsChanged})
        connect(&viewModel_, signal, this, &LibraryPaneHeader::sync);
    sync();
}

void LibraryPaneHeader::sync()
{
    const QString title = viewModel_.sectionTitle();
    title_->setText(title);
    title_->setToolTip(plainTextToolTip(title));
    const bool trash = viewModel_.section().kind() == LibrarySection::Kind::trash;
    emptyTrash_->setVisible(trash);
    emptyTrash_->setEnabled(viewModel_.trashCount() > 0);
    import_->setVisible(!trash);
    backUp_->setVisible(!trash);
    create_->setVisible(!trash);
    // A new title or button set can change the height needed, so the parent layout is told. The
    // children are placed at once as well, since no resize event comes if the header's size stays
    // the same.
    updateGeometry();
    place(width());
}

// Goes by the section and not by isVisible(), which is false for children of a header not yet on
// screen. The result is never empty, which the front() and back() calls below rely on.
std::vector<QPushButton*> LibraryPaneHeader::shownButtons() const
{
    if (viewModel_.section().kind() == LibrarySection::Kind::trash)
        return {emptyTrash_};
    return {import_, backUp_, create_};
}

// Each button adds a gap and the last one is taken off again: widths 100, 140 and 90 give 108 +
// 148 + 98 - 8 = 346.
int LibraryPaneHeader::buttonsWidth() const
{
    int total = 0;
    for (QPushButton* button : shownButtons())
        total += button->minimumWidth() + gap;
    return total - gap;
}

bool LibraryPaneHeader::isSideBySide() const { return fitsSideBySide(width()); }

bool LibraryPaneHeader::fitsSideBySide(int width) const
{
    // With a title 120 wide and buttons of 346 the sum is 120 + 16 + 346 = 482, so 482 is the
    // narrowest width for one line.
    return title_->sizeHint().width() + 2 * gap + buttonsWidth() <= width;
}

// For width 260, a title 30 high and buttons 32 high with widths 100, 140 and 90: the first two go
// at x 0 and 108 on y 38. The third would end at 256 + 90 = 346, so it wraps to x 0, y 78.
std::vector<QRect> LibraryPaneHeader::stackedButtonPlaces(int width) const
{
    // Under the title the buttons form one row; where even that row is wider
    // than the header, it wraps, so no button is ever cut or squeezed.
    const int buttonHeight = shownButtons().front()->sizeHint().height();
    std::vector<QRect> places;
    int x = 0;
    int y = title_->sizeHint().height() + gap;
    for (QPushButton* button : shownButtons()) {
        const int buttonWidth = button->minimumWidth();
        // The x > 0 test keeps a button wider than the header on the line it starts, instead of
        // leaving an empty line above it.
        if (x > 0 && x + buttonWidth > width) {
            x = 0;
            y += buttonHeight + gap;
        }
        places.emplace_back(x, y, buttonWidth, buttonHeight);
        x += buttonWidth + gap;
    }
    return places;
}

int LibraryPaneHeader::heightForWidth(int width) const
{
    if (fitsSideBySide(width))
        return std::max(title_->sizeHint().height(), shownButtons().front()->sizeHint().height());
    // QRect::bottom() is the last row of pixels inside the rectangle, so one is added to get a
    // height.
    return stackedButtonPlaces(width).back().bottom() + 1;
}

QSize LibraryPaneHeader::sizeHint() const
{
    // This is exactly the width at which fitsSideBySide holds, so the hint describes the one-line
    // arrangement.
    const int width = title_->sizeHint().width() + 2 * gap + buttonsWidth();
    return {width, heightForWidth(width)};
}

// At width 0 each button wraps to its own line, which gives the tallest arrangement; the zero
// width lets the pane shrink freely.
QSize LibraryPaneHeader::minimumSizeHint() const { return {0, heightForWidth(0)}; }

void LibraryPaneHeader::place(int width)
{
    const int height = heightForWidth(width);
    const QSize titleSize = title_->sizeHint();
    const auto buttons = shownButtons();
    if (fitsSideBySide(width)) {
        const int buttonHeight = buttons.front()->sizeHint().height();
        title_->setGeometry(0, (height - titleSize.height()) / 2, titleSize.width(), titleSize.height());
        // The buttons are set against the right edge, and the space left over lies between them
        // and the title.
        int x = width - buttonsWidth();
        for (QPushButton* button : buttons) {
            button->setGeometry(x, (height - buttonHeight) / 2, button->minimumWidth(), buttonHeight);
            x += button->minimumWidth() + gap;
        }
        return;
    }
    // A title wider than the header is cut at the header's edge.
    title_->setGeometry(0, 0, std::min(width, titleSize.width()), titleSize.height());
    // The places come in the order of shownButtons, so one index serves both lists.
    const auto places = stackedButtonPlaces(width);
    for (size_t i = 0; i < buttons.size(); ++i)
        buttons[i]->setGeometry(places[i]);
}

void LibraryPaneHeader::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place(width());
}

} // namespace zuvo
