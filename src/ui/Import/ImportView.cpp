/*
 * Shows the import sheet as a picture of its view model: changes of state, imported ids or library
 * error arrive as signals, and the content area, the footer or both are built again from them.
 * Input runs the other way, from the footer's buttons, Return or the first showing to trigger and
 * pickFolder, and from the picker to handlePickedFolder, which starts the import on a later turn
 * of the event loop. Building the footer, Return and Escape each derive the footer model afresh,
 * so keys and buttons obey the same rules. While an import runs, picking, rejecting and closing
 * are refused.
 */
#include "ui/Import/ImportView.h"

#include "ui/Import/ImportSheetWidgets.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace zuvo {

namespace {

const QString kPickerMessage = QStringLiteral("Choose a downloaded board folder: its JSON files and assets");

// Empties a layout, going down into nested ones. The widgets go through deleteLater, so a button
// whose own click led to a rebuild still exists until its handler has returned.
void clearLayout(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget())
            widget->deleteLater();
        else if (QLayout* inner = item->layout())
            clearLayout(inner);
        // takeAt hands over ownership, so the item is freed here. For a nested layout the item is
        // the layout itself; a stretch has neither widget nor layout and needs nothing else.
        delete item;
    }
}

} // namespace

// Takes ownership of the view model and the picker. The two layouts kept as plain pointers belong
// to the sheet's layout tree and go with it.
ImportView::ImportView(std::unique_ptr<ImportViewModel> viewModel, OpenAction open, QWidget* parent,
                       std::unique_ptr<FolderPicker> picker)
    : QDialog(parent), viewModel_(std::move(viewModel)), open_(std::move(open)), picker_(std::move(picker))
{
    setWindowTitle(QStringLiteral("Import Board"));
    setWindowModality(Qt::WindowModal);
    setFixedSize(sheetWidth, sheetHeight);
    setAutoFillBackground(true);
    QPalette surface = palette();
    surface.setColor(QPalette::Window, importPaletteColor(PaletteColor::surface));
    setPalette(surface);

    auto* stack = new QVBoxLayout(this);
    stack->setSpacing(0);
    stack->setContentsMargins(0, 0, 0, 0);
    content_ = new QVBoxLayout;
    content_->setContentsMargins(32, 32, 32, 32);
    // The stretch factor gives the content all the height that the divider and the footer leave
    // over.
    stack->addLayout(content_, 1);
    auto* divider = new QWidget(this);
    divider->setObjectName(QStringLiteral("divider"));
    divider->setFixedHeight(1);
    divider->setAutoFillBackground(true);
    QPalette line = divider->palette();
    line.setColor(QPalette::Window, importPaletteColor(PaletteColor::border));
    divider->setPalette(line);
    stack->addWidget(divider);
    footer_ = new QHBoxLayout;
    footer_->setSpacing(8);
    footer_->setContentsMargins(24, 24, 24, 24);
    stack->addLayout(footer_);

    // Each signal rebuilds just the parts derived from its value: the state feeds both, the
    // imported ids only the footer, the library error only the content.
    connect(viewModel_.get(), &ImportViewModel::stateChanged, this, &ImportView::rebuild);
    connect(viewModel_.get(), &ImportViewModel::importedIDsChanged, this, &ImportView::rebuildFooter);
    connect(viewModel_.get(), &ImportViewModel::libraryErrorChanged, this, &ImportView::rebuildContent);
    // The signals report later changes only, so the first content and footer are built here.
    rebuild();
}

ImportView::~ImportView() = default;

bool ImportView::isImporting() const { return viewModel_->state().kind == ImportViewModel::State::Kind::importing; }

void ImportView::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A sheet can be hidden and shown again. The flag limits the automatic picker to the first
    // showing, and that chance is used up even if the state is not idle then.
    if (appeared_)
        return;
    appeared_ = true;
    // A fresh sheet asks for a folder by itself, once it is on screen.
    if (viewModel_->state().kind == ImportViewModel::State::Kind::idle)
        QTimer::singleShot(0, this, &ImportView::pickFolder);
}

// Allows one picker at a time. The flag is cleared in the completion, so a picker has to call back
// on cancelling too, with no folder, before another can be opened.
void ImportView::pickFolder()
{
    if (isPickingFolder_ || isImporting())
        return;
    isPickingFolder_ = true;
    // The completion may come after the sheet is destroyed; the guarded pointer is then null and
    // the answer is dropped.
    QPointer<ImportView> self(this);
    picker_->pick(this, kPickerMessage, [self](const std::optional<QString>& folder) {
        if (!self)
            return;
        self->isPickingFolder_ = false;
        // Without a window manager nothing hands the keyboard back to the
        // sheet when the folder dialog goes.
        self->activateWindow();
        self->handlePickedFolder(folder);
    });
}

void ImportView::handlePickedFolder(const std::optional<QString>& folder)
{
    if (!folder)
        return; // cancelled: the sheet stays as it was
    // Started from the event loop, as its own main-thread task.
    QPointer<ImportView> self(this);
    // The timer fires after this call has returned, so the lambda carries its own copy of the path
    // instead of the caller's reference.
    const QString picked = *folder;
    QTimer::singleShot(0, this, [self, picked] {
        if (self)
            self->viewModel_->importFolder(picked);
    });
}

void ImportView::handlePickerError(const QString& message)
{
    // The failure is set as the view model's state rather than drawn here, so content and footer
    // are derived from it as from any other state.
    viewModel_->setState(ImportViewModel::State::failed(message));
}

void ImportView::reject()
{
    // Escape acts only through a button that has the cancel key; nothing
    // cancels a running import.
    const ImportSheetFooter footer = ImportSheetFooter::of(viewModel_->state(), viewModel_->importedIDs());
    // A cancel button that is present but disabled counts as none, so Escape does nothing then.
    const bool hasCancelKey = std::any_of(footer.trailing.begin(), footer.trailing.end(),
                                          [](const ImportSheetButton& b) { return b.isCancel && b.enabled; });
    if (isImporting() || !hasCancelKey)
        return;
    QDialog::reject();
}

void ImportView::closeEvent(QCloseEvent* event)
{
    if (isImporting()) {
        event->ignore();
        return;
    }
    // QDialog answers a close by calling reject, which is overridden above, so a visible sheet
    // also stays open when its footer has no enabled cancel button.
    QDialog::closeEvent(event);
}

void ImportView::rebuild()
{
    rebuildContent();
    rebuildFooter();
}

void ImportView::rebuildContent()
{
    const ImportSheetContent content = ImportSheetContent::of(viewModel_->state(), viewModel_->libraryError());
    // The flag matters for the first build: a default shownContent_ might equal the wanted content
    // although no widget exists yet.
    if (hasContent_ && content == shownContent_)
        return; // keeps a running progress indicator and the list's scroll position
    shownContent_ = content;
    hasContent_ = true;
    clearLayout(content_);
    content_->addWidget(makeImportContentWidget(content, this), 1);
}

void ImportView::rebuildFooter()
{
    const ImportSheetFooter footer = ImportSheetFooter::of(viewModel_->state(), viewModel_->importedIDs());
    clearLayout(footer_);
    if (footer.showsImportAnother) {
        QPushButton* another = makeImportButton(QStringLiteral("Import Another\u2026"), false, this);
        another->setObjectName(QStringLiteral("importAnotherButton"));
        another->setEnabled(footer.importAnotherEnabled);
        connect(another, &QPushButton::clicked, this, &ImportView::pickFolder);
        footer_->addWidget(another);
    }
    footer_->addStretch(1);
    for (const ImportSheetButton& wanted : footer.trailing) {
        QPushButton* button = makeImportButton(wanted.text, wanted.filled, this);
        // The object name is how defaultButton finds this button again.
        button->setObjectName(importButtonObjectName(wanted.action));
        button->setEnabled(wanted.enabled);
        button->setDefault(wanted.isDefault);
        // Push buttons in a QDialog start out auto-default, which lets a focused one take over as
        // the default. Of the trailing buttons only the wanted default keeps that.
        button->setAutoDefault(wanted.isDefault);
        // Copied because wanted refers into the local footer, which is gone by the time of a
        // click.
        const ImportSheetButton::Action action = wanted.action;
        connect(button, &QPushButton::clicked, this, [this, action] { trigger(action); });
        footer_->addWidget(button);
    }
    focusDefaultButton();
}

QPushButton* ImportView::defaultButton() const
{
    // Buttons taken out by a rebuild remain children, under the same object name, until their
    // deferred deletion. A match therefore counts only if the footer layout still holds it;
    // otherwise focus or a click could go to a button on its way out.
    const ImportSheetFooter footer = ImportSheetFooter::of(viewModel_->state(), viewModel_->importedIDs());
    for (const ImportSheetButton& wanted : footer.trailing)
        if (wanted.isDefault && wanted.enabled)
            for (QPushButton* button : findChildren<QPushButton*>(importButtonObjectName(wanted.action)))
                if (button->parentWidget() == this && footer_->indexOf(button) >= 0)
                    return button;
    return nullptr;
}

void ImportView::focusDefaultButton()
{
    // The footer's buttons before went with their focus; the default one
    // takes it, unless the keyboard is elsewhere in the sheet.
    QWidget* focused = focusWidget();
    // rebuildContent puts a single widget into this layout, so its first item covers everything
    // the user can focus there, such as a list being scrolled.
    QWidget* content = content_->count() > 0 ? content_->itemAt(0)->widget() : nullptr;
    if (focused && content && content->isAncestorOf(focused))
        return;
    if (QPushButton* button = defaultButton()) {
        button->show(); // a new button shows only once the layout gets to it
        button->setFocus(Qt::OtherFocusReason);
    }
}

void ImportView::keyPressEvent(QKeyEvent* event)
{
    // Return takes the default button of the state the sheet shows, whatever
    // Qt's own default-button bookkeeping made of the buttons rebuilt under it.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    // The keypad's Enter carries KeypadModifier, which is masked out above, so it counts as plain.
    // Shift+Return does not and goes on to QDialog.
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        if (QPushButton* button = defaultButton())
            button->click();
        // The key is used up even without an enabled default button, so that QDialog cannot press
        // a button of its own choosing.
        return;
    }
    QDialog::keyPressEvent(event);
}

void ImportView::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Coming back to the sheet, for instance from the folder dialog, puts the keyboard on the
    // default button again unless the content holds the focus.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        focusDefaultButton();
}

void ImportView::trigger(ImportSheetButton::Action action)
{
    using Action = ImportSheetButton::Action;
    switch (action) {
    case Action::cancel:
    case Action::done:
        if (!isImporting())
            accept();
        return;
    case Action::chooseFolder:
        pickFolder();
        return;
    case Action::openBoard: {
        // Opening needs exactly one board; with none or several the sheet stays open.
        if (viewModel_->importedIDs().size() != 1)
            return;
        // The id and the callback are copied before accept, since closing may lead the owner to
        // destroy the sheet, and with it the view model and open_. Nothing after accept touches a
        // member.
        const QUuid id = viewModel_->importedIDs().front();
        const OpenAction open = open_;
        accept();
        if (open)
            open(id);
        return;
    }
    }
}

} // namespace zuvo
