/*
 * Connects the three buttons to their actions, with `context` as the receiver that ends the
 * connections when it is destroyed.
 */
#include "ui/LibraryWindow/Pane/LibraryAddButtons.h"

#include "core/LibraryWindow/ViewModel/LibraryViewModel.h"

#include <QPushButton>

namespace zuvo {

namespace {

void connectAction(QObject* context, QPushButton* button, std::function<void()> action)
{
    QObject::connect(button, &QPushButton::clicked, context, [action = std::move(action)] {
        // Calling an empty std::function throws, so a button without an action does nothing.
        if (action)
            action();
    });
}

} // namespace

void connectLibraryAddButtons(QObject* context, const LibraryAddButtons& buttons, LibraryViewModel& viewModel,
                              std::function<void()> importBoard, std::function<void()> backUpFromMiro)
{
    connectAction(context, buttons.importBoard, std::move(importBoard));
    connectAction(context, buttons.backUpFromMiro, std::move(backUpFromMiro));
    // Holds a reference, so the view model must outlive `context` or the button.
    QObject::connect(buttons.createBoard, &QPushButton::clicked, context, [&viewModel] { viewModel.createBoard(); });
}

} // namespace zuvo
