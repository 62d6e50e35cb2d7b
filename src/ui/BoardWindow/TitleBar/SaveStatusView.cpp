/*
 * Mirrors a document's save state in a dot, a label and an alert. Document signals lead to
 * showStatus, which redraws the indicator and emits statusChanged, and to showAlert, which opens,
 * updates or closes the message box. Both recompute from the document each time, so they can be
 * called repeatedly and in either order. The document and the alert are held by QPointer, since
 * either may be destroyed elsewhere.
 */
#include "ui/BoardWindow/TitleBar/SaveStatusView.h"

#include "core/BoardWindow/SaveStatus.h"
#include "core/Document/BoardDocument.h"
#include "ui/Style/AppIcon.h"
#include "ui/Style/PaletteQColor.h"
#include "ui/Style/PlainTextAlert.h"
#include "ui/Canvas/Scene/CanvasColors.h"
#include "ui/Style/Typography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace zuvo {

SaveStatusView::SaveStatusView(BoardDocument& document, QWidget* parent) : QWidget(parent), document_(&document)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    dot_ = new QLabel(this);
    dot_->setPixmap(AppIcon::pixmap(QStringLiteral("dot"), CanvasColors::orange(), 6, devicePixelRatioF()));
    dot_->setFixedSize(6, 6);
    label_ = new QLabel(this);
    label_->setTextFormat(Qt::PlainText);
    label_->setFont(Typography::caption().font);
    QPalette palette = label_->palette();
    palette.setColor(QPalette::WindowText, paletteQColor(PaletteColor::inkSecondary));
    label_->setPalette(palette);
    row->addWidget(dot_);
    row->addWidget(label_);

    connect(&document, &BoardDocument::hasUnsavedChangesChanged, this, &SaveStatusView::showStatus);
    connect(&document, &BoardDocument::saveErrorChanged, this, [this] {
        showStatus();
        showAlert();
    });
    showStatus();
    showAlert();
}

SaveStatusView::~SaveStatusView()
{
    // The alert is made for window() rather than for this view, so it is disposed of explicitly.
    if (alert_)
        alert_->deleteLater();
}

bool SaveStatusView::isShowingStatus() const
{
    return document_ && SaveStatus::indicator(*document_) != SaveIndicator::hidden;
}

void SaveStatusView::setCompact(bool compact)
{
    if (compact == compact_)
        return;
    compact_ = compact;
    showStatus();
}

int SaveStatusView::widestStatusWidth() const
{
    if (compact_)
        return dot_->width();
    const QFontMetrics metrics(label_->font());
    int text = 0;
    // Measures both visible texts whatever the current state, so the result changes only with
    // compact mode. With a 6 pixel dot, spacing of 4 and a widest text of 90, it is 100.
    for (SaveIndicator indicator : {SaveIndicator::unsaved, SaveIndicator::notSaved})
        text = std::max(text, metrics.horizontalAdvance(SaveStatus::text(indicator)));
    return dot_->width() + layout()->spacing() + text;
}

void SaveStatusView::showStatus()
{
    const SaveIndicator indicator = document_ ? SaveStatus::indicator(*document_) : SaveIndicator::hidden;
    const QString text = SaveStatus::text(indicator);
    label_->setText(text);
    dot_->setVisible(indicator != SaveIndicator::hidden);
    label_->setVisible(indicator != SaveIndicator::hidden && !compact_);
    setToolTip(compact_ ? text : QString());
    setAccessibleName(text);
    updateGeometry();
    emit statusChanged();
}

void SaveStatusView::setAlertWithheld(bool withheld)
{
    if (alertWithheld_ == withheld)
        return;
    alertWithheld_ = withheld;
    showAlert();
}

void SaveStatusView::showAlert()
{
    if (!document_ || alertWithheld_ || !SaveStatus::isAlertPresented(*document_)) {
        closeAlert();
        return;
    }
    if (!alert_) {
        alert_ = makePlainTextAlert(SaveStatus::alertTitle(), QString(), window());
        QPushButton* retry = alert_->addButton(SaveStatus::retryTitle(), QMessageBox::AcceptRole);
        QPushButton* dismiss = alert_->addButton(SaveStatus::dismissTitle(), QMessageBox::RejectRole);
        alert_->setDefaultButton(retry);
        alert_->setEscapeButton(dismiss);
        QMessageBox* box = alert_;
        connect(box, &QMessageBox::finished, this, [this, box, retry] {
            const bool retrying = box->clickedButton() == retry;
            // Forgotten before the error is dismissed: clearing the error can lead back into
            // showAlert, which must not find this finished box.
            if (alert_ == box)
                alert_ = nullptr;
            box->disconnect(this);
            box->deleteLater();
            if (!document_)
                return;
            // Dismissing the alert clears the error first, so a retry that
            // fails again raises a fresh alert.
            SaveStatus::dismiss(*document_);
            if (retrying)
                SaveStatus::retry(*document_);
        });
    }
    // Runs for an alert already open too, so a newer error replaces its message. The dereference
    // relies on isAlertPresented being true only while an error is held.
    setPlainTextAlertMessage(*alert_, *document_->saveError());
    if (!alert_->isVisible())
        alert_->open();
}

void SaveStatusView::closeAlert()
{
    if (!alert_)
        return;
    QMessageBox* box = alert_;
    alert_ = nullptr;
    // Closing a message box emits finished. Disconnecting first keeps the handler from treating
    // this as a dismissal and clearing the error, so a withheld alert can come back later.
    box->disconnect(this);
    box->close();
    box->deleteLater();
}

} // namespace zuvo
