// The pane beside a peer: a Qt 6 QToolBox with eight pages, each a list widget (the first
// with three rows, as the demo's first list view), rendered into a QImage of the control's
// size; and our control as the demo shows it, its selected list view repainted with it.
// Beside the steady repaint, three that find less to reuse: the selection alternating
// between the first two items, every kept drawing forgotten before each repaint, and all
// eight labels new each time (the peer changes the same). Both run in this one process, in interleaved rounds (a batch of ours, then a batch of
// Qt's), so that the machine's load falls on both alike; each figure is the median of the
// rounds. Counters: ns (ours), qt_ns, x_qt (ours over Qt's), base_ns (memset and memcpy
// of the whole buffer) and x_base.

#include "bench/support/Baseline.h"
#include "bench/support/BenchPane.h"

#include "platform/gfx/KeptDrawingCache.h"
#include "styles/PelmoraTabCtrlCustom1.h"
#include "styles/PelmoraTabCtrlCustom2.h"
#include "styles/PelmoraTabCtrlCustom3.h"
#include "styles/PelmoraTabCtrlCustom4.h"

#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QToolBox>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* const kTexts[] = {"Mail",  "Calendar",    "Contacts", "Tasks", "Business Affairs",
                              "Notes", "Folder List", "Shortcuts"};

QApplication& App() {
    static int argc = 1;
    static char name[] = "bench_peer-qt";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        // No display needed, and none used when there is one: Qt's in-memory platform.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // That platform says on every show that it cannot pass size hints on; nothing else.
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (!text.contains("propagateSizeHints")) std::fprintf(stderr, "qt %d: %s\n", type, qPrintable(text));
        });
        return new QApplication(argc, argv);
    }();
    return *app;
}

class QtPeer {
public:
    QtPeer(int width, int height) : image(width, height, QImage::Format_ARGB32_Premultiplied) {
        for (int i = 0; i < 8; ++i) {
            auto* list = new QListWidget;
            if (i == 0)
                for (const char* row : {"33333333333", "22222222222", "11111111111"}) list->addItem(row);
            box.addItem(list, kTexts[i]);
        }
        box.resize(width, height);
        box.setAttribute(Qt::WA_DontShowOnScreen);
        box.show();
        QApplication::processEvents();
    }
    void Render() {
        box.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    // A change, then its layout (posted events) and the rendering.
    void Select(int index) {
        box.setCurrentIndex(index);
        QApplication::processEvents();
        Render();
    }
    void Relabel(const std::array<std::string, 8>& texts) {
        for (int i = 0; i < 8; ++i) box.setItemText(i, QString::fromStdString(texts[static_cast<std::size_t>(i)]));
        QApplication::processEvents();
        Render();
    }

private:
    QApplication& app = App(); // before any widget
    QToolBox box;
    QImage image;
};

template <class Style> void BM_BesideQt(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    Style style;
    BenchPane::Options o = BenchPane::Styled(style, width, height);
    o.listChildren = true;
    BenchPane pane(o);
    pane.MoveTo(BenchPane::Center(pane.Item(3)->rect));
    pane.Pump();
    const std::vector<HWND> tree = pane.SelectedWindowTree();
    QtPeer peer(width, height);
    auto ours = [&] { pane.RepaintAll(tree); };
    auto theirs = [&] { peer.Render(); };
    Baseline::Pair medians;
    for (auto _ : state) medians = Baseline::MeasureInterleaved(ours, theirs, 15);
    const double us = medians.a, qt = medians.b;
    const double floor = Baseline::MeasureClearAndCopy(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    state.counters["ns"] = us;
    state.counters["qt_ns"] = qt;
    state.counters["x_qt"] = qt > 0 ? us / qt : 0.0;
    state.counters["base_ns"] = floor;
    state.counters["x_base"] = floor > 0 ? us / floor : 0.0;
}
BENCHMARK_TEMPLATE(BM_BesideQt, PelmoraTabCtrlCustom1)->Args({200, 400})->Args({1200, 900})->Iterations(1);
BENCHMARK_TEMPLATE(BM_BesideQt, PelmoraTabCtrlCustom2)->Args({200, 400})->Args({1200, 900})->Iterations(1);
BENCHMARK_TEMPLATE(BM_BesideQt, PelmoraTabCtrlCustom3)->Args({200, 400})->Args({1200, 900})->Iterations(1);
BENCHMARK_TEMPLATE(BM_BesideQt, PelmoraTabCtrlCustom4)->Args({200, 400})->Args({1200, 900})->Iterations(1);

enum class Change { SelectionAlternating, KeptDrawingsCleared, AllLabelsNew };

// The full repaint after a change that leaves less to reuse, beside the peer doing the same.
template <class Style> void BM_BesideQtChanged(benchmark::State& state) {
    const auto change = static_cast<Change>(state.range(0));
    const int width = 200, height = 400;
    Style style;
    BenchPane::Options o = BenchPane::Styled(style, width, height);
    o.listChildren = true;
    BenchPane pane(o);
    pane.MoveTo(BenchPane::Center(pane.Item(3)->rect));
    pane.Pump();
    QtPeer peer(width, height);
    std::array<std::vector<HWND>, 2> trees;
    for (int i : {1, 0}) {
        pane.ctrl.SelectItem(pane.Item(i));
        pane.Pump();
        trees[static_cast<std::size_t>(i)] = pane.SelectedWindowTree();
    }
    int selected = 0;
    unsigned serial = 0;
    std::array<std::string, 8> texts;
    auto relabel = [&] {
        ++serial;
        for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = std::string(kTexts[i]) + " " + std::to_string(serial);
    };
    std::function<void()> ours, theirs;
    switch (change) {
    case Change::SelectionAlternating:
        state.SetLabel("selection alternating");
        ours = [&] {
            selected ^= 1;
            pane.ctrl.SelectItem(pane.Item(selected));
            pane.RepaintAll(trees[static_cast<std::size_t>(selected)]);
        };
        theirs = [&] { peer.Select(selected ^= 1); };
        break;
    case Change::KeptDrawingsCleared:
        state.SetLabel("kept drawings cleared");
        ours = [&] {
            gfx::KeptDrawingCache::Instance().Clear();
            pane.RepaintAll(trees[0]);
        };
        theirs = [&] { peer.Render(); };
        break;
    case Change::AllLabelsNew:
        state.SetLabel("all eight labels new");
        ours = [&] {
            relabel();
            for (int i = 0; i < 8; ++i) pane.Item(i)->text = texts[static_cast<std::size_t>(i)];
            pane.ctrl.Update();
            pane.RepaintAll(trees[0]);
        };
        theirs = [&] {
            relabel();
            peer.Relabel(texts);
        };
        break;
    }
    Baseline::Pair medians;
    for (auto _ : state) medians = Baseline::MeasureInterleaved(ours, theirs, 15);
    const double us = medians.a, qt = medians.b;
    state.counters["ns"] = us;
    state.counters["qt_ns"] = qt;
    state.counters["x_qt"] = qt > 0 ? us / qt : 0.0;
}
BENCHMARK_TEMPLATE(BM_BesideQtChanged, PelmoraTabCtrlCustom1)->DenseRange(0, 2)->Iterations(1);
BENCHMARK_TEMPLATE(BM_BesideQtChanged, PelmoraTabCtrlCustom2)->DenseRange(0, 2)->Iterations(1);
BENCHMARK_TEMPLATE(BM_BesideQtChanged, PelmoraTabCtrlCustom3)->DenseRange(0, 2)->Iterations(1);
BENCHMARK_TEMPLATE(BM_BesideQtChanged, PelmoraTabCtrlCustom4)->DenseRange(0, 2)->Iterations(1);

} // namespace
