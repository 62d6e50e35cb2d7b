// The window's sheets and alerts: the import sheet, the CSV file chooser, the
// library's error alert and the question about a board that cannot be saved.
// All texts are plain; nothing from a board or the disk is read as markup.
#include "ui/App/RootView.h"

#include "core/Import/Capture/CaptureImporter.h"
#include "core/ImportSheet/ImportViewModel.h"
#include "core/Library/LibraryService.h"
#include "core/LibraryWindow/ViewModel/LibraryViewModel.h"
#include "core/Model/Error.h"
#include "ui/Import/ImportView.h"
#include "ui/Style/PlainTextAlert.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace zuvo {

namespace {

QString describe(const std::exception& e)
{
    if (auto* error = dynamic_cast<const Error*>(&e))
        return error->description();
    return QString::fromUtf8(e.what());
}

QString defaultTableChooser(QWidget* parent)
{
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Import Miro Table (CSV)"), QString(),
                                        QStringLiteral("Comma-separated text (*.csv);;Plain text (*.txt *.text)"));
}

} // namespace

// The import sheet; whatever happens in it, the library is reloaded when it goes.
void RootView::presentImportSheet()
{
    if (!library_.isImportingBoard() || importSheet_)
        return;
    auto model = std::make_unique<ImportViewModel>(std::make_shared<CaptureImporter>(), library_.sharedService());
    auto* sheet = new ImportView(
        std::move(model),
        [this](const QUuid& id) {
            library_.closeBoard();
            reloadReporting();
            library_.open(id);
        },
        this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    connect(sheet, &QDialog::finished, this, [this] {
        library_.setIsImportingBoard(false);
        reloadReporting();
    });
    importSheet_ = sheet;
    sheet->open();
}

void RootView::presentTableChooser()
{
    if (!library_.isImportingTable() || choosingTable_)
        return;
    choosingTable_ = true;
    const QString path = chooseTableFile_ ? chooseTableFile_(this) : defaultTableChooser(this);
    choosingTable_ = false;
    library_.setIsImportingTable(false);
    if (path.isEmpty())
        return; // cancelled: nothing to say
    try {
        library_.importTableCSV(path);
    } catch (const std::exception& e) {
        library_.setErrorMessage(describe(e));
    }
}

void RootView::presentError()
{
    const std::optional<QString> message = library_.errorMessage();
    if (!message) {
        if (errorAlert_)
            errorAlert_->close();
        return;
    }
    // The heading stays; a later message replaces the one shown.
    if (errorAlert_) {
        setPlainTextAlertMessage(*errorAlert_, *message);
        return;
    }
    QMessageBox* box = makePlainTextAlert(QStringLiteral("Something went wrong"), *message, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    connect(box, &QMessageBox::finished, this, [this] { library_.setErrorMessage(std::nullopt); });
    errorAlert_ = box;
    box->open();
}

void RootView::presentSaveFailure()
{
    const std::optional<QString> message = library_.saveFailure();
    if (!message) {
        if (saveFailureAlert_)
            saveFailureAlert_->close();
        return;
    }
    if (saveFailureAlert_) {
        setPlainTextAlertMessage(*saveFailureAlert_, *message);
        return;
    }
    QMessageBox* box = makePlainTextAlert(QStringLiteral("Could Not Save Board"), *message, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton* retry = box->addButton(QStringLiteral("Retry"), QMessageBox::AcceptRole);
    QPushButton* discard = box->addButton(QStringLiteral("Discard"), QMessageBox::DestructiveRole);
    // Return never throws the changes away: it keeps the board open.
    QPushButton* cancel = box->addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    connect(box, &QMessageBox::buttonClicked, this, [this, retry, discard](QAbstractButton* button) {
        const auto answer = [this, retrying = button == retry, discarding = button == discard] {
            if (retrying)
                library_.retrySave();
            else if (discarding)
                library_.discardUnsavedBoard();
            else
                library_.keepUnsavedBoard();
        };
        // After the box is gone: a second failure asks again with a new one.
        QMetaObject::invokeMethod(this, answer, Qt::QueuedConnection);
    });
    saveFailureAlert_ = box;
    box->open();
}

} // namespace zuvo
