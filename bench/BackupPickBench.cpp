// The backup wizard's picking step with a large account: one keystroke in the
// search field, from the edit to the tree laid out and painted again.
#include "BenchSmoke.h"
#include "core/Backup/Wizard/BackupWizardViewModel.h"
#include "core/Miro/Listing/MiroBoardListing.h"
#include "ui/Backup/BackupWizardPickView.h"

#include <QApplication>
#include <QLineEdit>
#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>

namespace {

using namespace zuvo;

// An account held in memory: the boards are made once in the constructor, so listing them costs a
// copy and no network.
class ManyBoards : public MiroBoardListing {
public:
    // Since 20 divides 400, boards of one space share one team: indexes 5 and 405 are both in
    // Space 5 of Team 5. 100000 boards give 250 per space.
    explicit ManyBoards(int count)
    {
        for (int i = 0; i < count; ++i) {
            MiroBoardSummary board;
            board.id = QStringLiteral("uXjV%1=").arg(i);
            board.title = QStringLiteral("Board %1 plan").arg(i);
            board.teamName = QStringLiteral("Team %1").arg(i % 20);
            board.spaceID = QStringLiteral("s%1").arg(i % 400);
            board.spaceName = QStringLiteral("Space %1").arg(i % 400);
            // Days stop at 28, so the date exists in every month. Index 30 gives 2026-07-03.
            board.lastModifiedAt = QStringLiteral("2026-%1-%2T10:00:00Z")
                                       .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                                       .arg(1 + i % 28, 2, 10, QLatin1Char('0'));
            board.isMine = i % 3 == 0;
            boards_.push_back(std::move(board));
        }
    }
    QCoro::Task<std::vector<MiroBoardSummary>> listBoards(std::shared_ptr<MiroCancellation>) override
    {
        std::vector<MiroBoardSummary> copy = boards_;
        co_return copy;
    }

private:
    std::vector<MiroBoardSummary> boards_;
};

// Loading, showing and the first round of events happen before the loop, so they are not counted
// as part of a keystroke.
void BM_PickSearchKeystroke(benchmark::State& state)
{
    BackupWizardViewModel model(false, std::make_shared<ManyBoards>(int(state.range(0))), MiroBackupRunner{}, [] {});
    QCoro::waitFor(model.loadBoards());
    BackupWizardPickView view(&model, [] {});
    view.resize(900, 600);
    view.show();
    QApplication::processEvents();
    QLineEdit* search = view.findChild<QLineEdit*>();
    // Typing "Board 1", then taking the "1" back, and again.
    const QString texts[] = {QStringLiteral("Board 1"), QStringLiteral("Board ")};
    // All titles contain "Board ", but "Board 1" only those whose number starts with 1: 111 of
    // 1000.
    int n = 0;
    for (auto _ : state) {
        search->setText(texts[n++ % 2]);
        // QLineEdit emits textEdited only for a user's edits, not for setText(), so the signal is
        // sent by hand.
        emit search->textEdited(search->text());
        // Layout and painting arrive as events; handling them here brings them into the measured
        // time.
        QApplication::processEvents();
    }
}
BENCHMARK(BM_PickSearchKeystroke)
    ->Apply(zuvo::bench::sizes<1000, 100000>)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The floor of a keystroke: the model's filtering and grouping alone, no view.
void BM_PickVisibleGroups(benchmark::State& state)
{
    BackupWizardViewModel model(false, std::make_shared<ManyBoards>(int(state.range(0))), MiroBackupRunner{}, [] {});
    QCoro::waitFor(model.loadBoards());
    const QString texts[] = {QStringLiteral("Board 1"), QStringLiteral("Board ")};
    int n = 0;
    for (auto _ : state) {
        // The text changes on every iteration, so no search repeats the one before it.
        model.setSearch(texts[n++ % 2]);
        benchmark::DoNotOptimize(model.visibleSpaces());
    }
}
BENCHMARK(BM_PickVisibleGroups)->Arg(zuvo::bench::size(100000, 1000))->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
