// The parameter list on files of 1,000 and 10,000 records: from the window's set-up to its first paint, and
// one page of a drag of the scroll thumb from top to bottom (the page read from the store and painted), and one
// page by the pointer: a click on the thumb's trough at the screen position a user clicks. None may grow with
// the number of records.

#include "console/parameters/parameters_window.h"
#include "core/data/file_managers.h"
#include "core/data/globals.h"
#include "core_data_bench_folder.h"
#include "data_bench_run.h"
#include "platform/os/paths.h"
#include "platform/settings/deployment.h"
#include "platform/text/locale.h"
#include "platform/ui/browse_list.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <memory>

namespace {

// One parameter file per size, filled once per run: names spread over the alphabet, as a thumb meets them.
const std::string& ParameterFile(int records) {
    static std::map<int, std::unique_ptr<BenchFolder>> folders;
    static std::map<int, std::string> files;
    if (auto found = files.find(records); found != files.end()) {
        return found->second;
    }
    folders[records] = std::make_unique<BenchFolder>();
    files[records] = platform::os::JoinPath(folders[records]->path(), "Parametre.DAT");
    Glo.ParametreFile = files[records];
    auto* file = Access_Parametreler;
    file->OpenFile();
    const char* letters = "ABCDEFGHIJKLMNOPRSTUVYZabcdefghijklmnoprstuvyz";
    for (int i = 0; i < records; ++i) {
        file->ClearRecord();
        Parametreler& prm = ParametrelerRecord();
        prm.PARAMETRE = std::string(1, letters[i % 46]) + "Parametre" + std::to_string(i);
        prm.ACIKLAMA = "Deneme açıklaması " + std::to_string(i);
        prm.DEGER = std::string(300, 'd');
        file->TryAdd();
    }
    file->CloseFile();
    return files[records];
}

void BM_ParametersFirstPaint(benchmark::State& state) {
    Glo.ParametreFile = ParameterFile(int(state.range(0)));
    for (auto _ : state) {
        NextWindowRequest = 0;
        ParametersWindow window;
        window.Setup();
        window.Window()->repaint();
        benchmark::DoNotOptimize(window.Browse().Queue().size());
        state.PauseTiming();
        window.Shutdown();
        state.ResumeTiming();
    }
}

void BM_ParametersThumbDragPage(benchmark::State& state) {
    Glo.ParametreFile = ParameterFile(int(state.range(0)));
    NextWindowRequest = 0;
    ParametersWindow window;
    window.Setup();
    auto& browse = window.Browse();
    const int range = platform::ui::BrowseList::ThumbRange();
    const int pageRows = browse.List()->VisibleRows();
    int place = 0;
    const std::int64_t before = browse.RowsRead();
    for (auto _ : state) {
        browse.OnThumb(place);
        browse.List()->viewport()->repaint();
        place = place >= range ? 0 : place + 5; // top to bottom in 200 drag steps, then again
    }
    state.counters["rows_per_page"] = double(browse.RowsRead() - before) / double(state.iterations());
    state.counters["page_rows"] = pageRows;
    window.Shutdown();
}

// The centre of the thumb's trough below its handle, on the screen.
QPoint TroughBelowHandle(const QScrollBar& thumb) {
    QStyleOptionSlider option;
    option.initFrom(&thumb);
    option.orientation = thumb.orientation();
    option.minimum = thumb.minimum();
    option.maximum = thumb.maximum();
    option.sliderPosition = thumb.sliderPosition();
    option.sliderValue = thumb.value();
    option.pageStep = thumb.pageStep();
    const QRect trough =
        thumb.style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddPage, &thumb);
    return thumb.mapToGlobal(trough.center());
}

// The click goes to whatever widget lies under the pointer, as a real one's would; the list's events are handled
// as they come, where the window's loop would take them.
void BM_ParametersThumbPageByPointer(benchmark::State& state) {
    Glo.ParametreFile = ParameterFile(int(state.range(0)));
    NextWindowRequest = 0;
    ParametersWindow window;
    window.Setup();
    window.Window()->show();
    QApplication::processEvents();
    auto& browse = window.Browse();
    platform::ui::BrowseList* list = browse.List();
    const auto poster = list->poster;
    list->poster = [&window](const platform::ui::Event& event) { window.OnEvent(event); };
    const QScrollBar& thumb = *list->Thumb();
    int reached = 0;
    std::int64_t timedRows = 0;
    bool moved = true;
    for (auto _ : state) {
        // At the last page a click brings nothing new: the next round starts at the top again.
        if (!moved) {
            state.PauseTiming();
            browse.OnScroll(platform::ui::EventKind::ScrollTop);
            state.ResumeTiming();
        }
        const std::int64_t start = browse.RowsRead();
        const QPoint screen = TroughBelowHandle(thumb);
        QWidget* target = QApplication::widgetAt(screen);
        reached += target == &thumb ? 1 : 0;
        const QPoint local = target != nullptr ? target->mapFromGlobal(screen) : QPoint();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent click(type, QPointF(local), QPointF(screen), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            if (target != nullptr) {
                QApplication::sendEvent(target, &click);
            }
        }
        list->viewport()->repaint();
        moved = browse.RowsRead() > start;
        timedRows += browse.RowsRead() - start;
    }
    state.counters["rows_per_page"] = double(timedRows) / double(state.iterations());
    state.counters["thumb_under_pointer"] = double(reached) / double(state.iterations());
    list->poster = poster;
    window.Shutdown();
}

} // namespace

BENCHMARK(BM_ParametersFirstPaint)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParametersThumbDragPage)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParametersThumbPageByPointer)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    return RunDataBenchmarks(argc, argv);
}
