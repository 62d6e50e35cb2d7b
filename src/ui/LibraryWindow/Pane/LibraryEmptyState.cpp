/*
 * Builds a centred column of icon, title, message and button row once, then refills it from the
 * view model. The constructor makes the widgets, passes the three buttons and both callbacks to
 * connectLibraryAddButtons, and ties sync to the search, section and boards signals. Each sync
 * asks libraryEmptyStateContent what to show for the present search, section and board list, then
 * changes only the icon, texts and visibility. The view model is held by reference and is not
 * owned here.
 */
#include "ui/LibraryWindow/Pane/LibraryEmptyState.h"

#include "core/LibraryWindow/ViewModel/LibraryViewModel.h"
#include "core/LibraryWindow/LibraryEmptyStateContent.h"
#include "ui/Style/AppIcon.h"
#include "ui/Style/FilledButtonStyle.h"
#include "ui/Style/OutlinedButtonStyle.h"
#include "ui/Style/Typography.h"
#include "ui/LibraryWindow/Pane/LibraryAddButtons.h"
#include "ui/LibraryWindow/Painting/LibraryWindowPalette.h"
#include "ui/LibraryWindow/Controls/TextButtonWidth.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zuvo {

namespace {

QLabel* centredLabel(const QFont& font, PaletteColor color, QWidget* parent)
{
    auto* label = new QLabel(parent);
    // Titles hold the user's search text: never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    label->setFont(font);
    // palette() gives a const reference, so the palette is copied, changed in one role and set
    // back; the other roles stay as they were.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, libraryColor(color));
    label->setPalette(palette);
    return label;
}

} // namespace

LibraryEmptyState::LibraryEmptyState(LibraryViewModel& viewModel, std::function<void()> importBoard,
                                     std::function<void()> backUpFromMiro, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel)
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 64, 0, 64);
    stack->setSpacing(8);
    iconLabel_ = new QLabel(this);
    iconLabel_->setAlignment(Qt::AlignHCenter);
    title_ = centredLabel(Typography::bodySemibold().font, PaletteColor::ink, this);
    message_ = centredLabel(Typography::body().font, PaletteColor::inkSecondary, this);
    stack->addWidget(iconLabel_);
    stack->addWidget(title_);
    stack->addWidget(message_);

    actions_ = new QWidget(this);
    auto* buttons = new QHBoxLayout(actions_);
    buttons->setContentsMargins(0, 8, 0, 0);
    import_ = new QPushButton(QStringLiteral("Import board"), actions_);
    backUp_ = new QPushButton(QStringLiteral("Back Up from Miro"), actions_);
    create_ = new QPushButton(QStringLiteral("Create new"), actions_);
    OutlinedButtonStyle::apply(*import_);
    OutlinedButtonStyle::apply(*backUp_);
    FilledButtonStyle::apply(*create_);
    for (QPushButton* button : {import_, backUp_, create_})
        keepIdealWidth(*button);
    buttons->addStretch(1);
    buttons->addWidget(import_);
    buttons->addWidget(backUp_);
    buttons->addWidget(create_);
    buttons->addStretch(1);
    stack->addWidget(actions_);

    // Both callbacks are moved away here, so nothing after this call may use the two parameters.
    connectLibraryAddButtons(this, {import_, backUp_, create_}, viewModel_, std::move(importBoard),
                             std::move(backUpFromMiro));
    // The braced list compiles only because the three signals have the same signature; a signal
    // with other parameters needs a connect of its own.
    for (auto signal :
         {&LibraryViewModel::searchChanged, &LibraryViewModel::sectionChanged, &LibraryViewModel::boardsChanged})
        connect(&viewModel_, signal, this, &LibraryEmptyState::sync);
    // The signals report later changes only, so the first content has to be filled in by hand.
    sync();
}

void LibraryEmptyState::sync()
{
    const LibraryEmptyStateContent content = libraryEmptyStateContent(viewModel_.search(), viewModel_.section(),
                                                                      viewModel_.boards().empty());
    icon_ = content.icon;
    AppIcon::showOn(*iconLabel_, content.icon, libraryColor(PaletteColor::inkSecondary), 32);
    title_->setText(content.title);
    // Without a message the label is cleared and hidden, and a hidden widget takes no room in the
    // column.
    message_->setText(content.message.value_or(QString()));
    message_->setVisible(content.message.has_value());
    // Hiding the holder hides its three buttons together, so they need no visibility of their own.
    actions_->setVisible(content.showsActions);
}

} // namespace zuvo
