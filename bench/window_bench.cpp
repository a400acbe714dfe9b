// Hoopforge: benchmarks of a press of "Randomize" offscreen against its floor
// One press of "Randomize" in the window, offscreen, against a floor of the
// same 30 box texts and one repaint with no generation and no logo.

#include <algorithm>
#include <chrono>
#include <vector>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <benchmark/benchmark.h>

#include "generation/logo_folder.h"
#include "generation/random_source.h"
#include "platform/installed_logos.h"
#include "window/newgame.h"

namespace {

void press(benchmark::State& state)
{
    hoopforge::pcg_source source(42);
    hoopforge::window::newgame window(source, hoopforge::logo_folder(hoopforge::platform::installed_logo_folder()));
    window.show();
    auto* command = window.findChild<QPushButton*>("Command2");
    for (auto _ : state) {
        command->click();
        window.repaint();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(press)->Unit(benchmark::kMicrosecond);

void floor_texts_and_repaint(benchmark::State& state)
{
    hoopforge::pcg_source source(42);
    hoopforge::window::newgame window(source, hoopforge::logo_folder(hoopforge::platform::installed_logo_folder()));
    window.show();
    const auto boxes = window.findChildren<QLineEdit*>();
    // Two sets of texts of a prospect's lengths, so every box really changes.
    const QString texts[2][3] = {{"Tyris Dickerson", "724", "1.79310344827586"}, {"O.J. Van Horn", "81", "0.357"}};
    int turn = 0;
    for (auto _ : state) {
        for (qsizetype i = 0; i < boxes.size(); ++i)
            boxes[i]->setText(texts[turn][i % 3]);
        window.repaint();
        turn ^= 1;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["boxes"] = static_cast<double>(boxes.size());
}
BENCHMARK(floor_texts_and_repaint)->Unit(benchmark::kMicrosecond);

// The spread of single presses: a press must stay well inside one frame.
void press_percentiles(benchmark::State& state)
{
    hoopforge::pcg_source source(7);
    hoopforge::window::newgame window(source, hoopforge::logo_folder(hoopforge::platform::installed_logo_folder()));
    window.show();
    auto* command = window.findChild<QPushButton*>("Command2");
    std::vector<double> milliseconds;
    for (auto _ : state) {
        milliseconds.clear();
        for (int i = 0; i < 5000; ++i) {
            const auto start = std::chrono::steady_clock::now();
            command->click();
            window.repaint();
            milliseconds.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    state.counters["p50_ms"] = milliseconds[milliseconds.size() / 2];
    state.counters["p99_ms"] = milliseconds[milliseconds.size() * 99 / 100];
    state.counters["max_ms"] = milliseconds.back();
}
BENCHMARK(press_percentiles)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
