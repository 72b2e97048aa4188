// Laying out a companion text that is one long line without a break point, against an ordinary
// text of the same size, in a panel as the viewer builds it (offscreen).

#include "app/widgets/fonts.h"
#include "app/widgets/text_view.h"

#include <QPlainTextEdit>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr qsizetype TEXT_SIZE = 200 * 1024;

QString unbroken_line()
{
    return QString(TEXT_SIZE, u'x');
}

// Words and paragraphs as people write them.
QString ordinary_text()
{
    QString text;
    for (int word = 0; text.size() < TEXT_SIZE; ++word)
        text += word % 80 == 79 ? QStringLiteral("words\n") : QStringLiteral("words ");
    return text.left(TEXT_SIZE);
}

double seconds_to_lay_out(QPlainTextEdit& view, const QString& text)
{
    const auto start = std::chrono::steady_clock::now();
    replace_text(&view, text);
    benchmark::DoNotOptimize(view.grab());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each iteration also lays out the ordinary text, so that the ratio holds on a busy machine.
void BM_LayOutUnbrokenLine(benchmark::State& state)
{
    QWidget panel;
    QPlainTextEdit* view = make_read_only_text_view(&panel, QFont(QString::fromLatin1(UI_FONT_FAMILY), 10));
    view->setWordWrapMode(QTextOption::WrapMode(state.range(0)));
    view->resize(320, 700);
    panel.show();
    const QString unbroken = unbroken_line();
    const QString ordinary = ordinary_text();
    double ordinary_total = 0;
    double unbroken_total = 0;
    for (auto _ : state) {
        ordinary_total += seconds_to_lay_out(*view, ordinary);
        const double seconds = seconds_to_lay_out(*view, unbroken);
        unbroken_total += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["ratio_to_ordinary_text"] = unbroken_total / ordinary_total;
}
BENCHMARK(BM_LayOutUnbrokenLine)
    ->ArgName("wrap_mode")
    ->Arg(QTextOption::WrapAtWordBoundaryOrAnywhere)
    ->Arg(QTextOption::WordWrap)
    ->Arg(QTextOption::WrapAnywhere)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
