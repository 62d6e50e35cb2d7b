#pragma once
// The three ways to add boards, shown in the pane header and the empty state:
// import a board, back up from Miro, create a new one.
#include <QObject>

#include <functional>

class QPushButton;

namespace zuvo {

class LibraryViewModel;

struct LibraryAddButtons {
    QPushButton* importBoard = nullptr;
    QPushButton* backUpFromMiro = nullptr;
    QPushButton* createBoard = nullptr;
};

// Import and back up run the callers' actions (either may be empty); create asks
// the view model for a new board. The connections live as long as `context`.
void connectLibraryAddButtons(QObject* context, const LibraryAddButtons& buttons, LibraryViewModel& viewModel,
                              std::function<void()> importBoard, std::function<void()> backUpFromMiro);

} // namespace zuvo
