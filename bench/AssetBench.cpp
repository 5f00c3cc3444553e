/*
 * Times the two costs of showing a piece of SVG art: parsing its text into a description, and
 * building a display tree from a description already held. Both benchmarks use the same generated
 * SVG. One goes through a file in a temporary folder that the asset library is pointed at, the
 * other hands the bytes straight to the parser.
 */
#include "stage/assets/ArtParser.h"
#include "stage/assets/AssetLibrary.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace stage;

namespace {

// A screen's worth of art: a gradient sky, forty named buttons with labels and
// a two-frame look, and a hundred unnamed decorative shapes.
QByteArray screenArt()
{
    QString svg = QStringLiteral(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"480\" height=\"800\">"
        "<defs><linearGradient id=\"sky\" x2=\"0\" y2=\"1\"><stop offset=\"0\" stop-color=\"#00a1e2\"/>"
        "<stop offset=\"1\" stop-color=\"#DBF5FB\"/></linearGradient></defs>"
        "<rect width=\"480\" height=\"800\" fill=\"url(#sky)\"/>");
    // Multiplying by 37 and 53 and wrapping scatters the circles without a random source, so each
    // run draws the same art: circle 13 lands at x 481 % 480 = 1, y 689.
    for (int i = 0; i < 100; ++i)
        svg += QStringLiteral("<circle cx=\"%1\" cy=\"%2\" r=\"6\" fill=\"#ffffff\" opacity=\"0.6\"/>").arg(i * 37 % 480).arg(i * 53 % 800);
    // Rows are 20 units apart and 16 high, so button 39 spans 780 to 796 and still fits the 800
    // high page.
    for (int i = 0; i < 40; ++i) {
        svg += QStringLiteral(
            "<g id=\"button%1\" transform=\"translate(40 %2)\">"
            "<g data-frame=\"1\"><rect width=\"400\" height=\"16\" rx=\"8\" fill=\"#a5c54c\"/></g>"
            "<g data-frame=\"2\"><rect width=\"400\" height=\"16\" rx=\"8\" fill=\"#86B240\" stroke=\"#005691\"/></g>"
            "<path d=\"M380 4 l6 4 l-6 4\" fill=\"none\" stroke=\"#ffffff\" stroke-width=\"2\"/>"
            "<text id=\"labelField\" x=\"200\" y=\"12\" font-family=\"Arial\" font-size=\"12\" fill=\"#ffffff\" text-anchor=\"middle\" data-width=\"360\">Button %1</text>"
            "</g>")
                   .arg(i)
                   .arg(20 * i);
    }
    return (svg + QStringLiteral("</svg>")).toUtf8();
}

class ArtFolder {
public:
    ArtFolder()
    {
        QFile file(m_dir.filePath(QStringLiteral("ScreenAsset.svg")));
        file.open(QIODevice::WriteOnly);
        file.write(screenArt());
        file.close();
        AssetLibrary::setArtFolder(m_dir.path());
    }

private:
    QTemporaryDir m_dir;
};

// What every screen build pays: a new tree from the kept description.
void createScreenArt(benchmark::State& state)
{
    ArtFolder folder;
    // The first create reads and parses the file; done here, it stays out of the timed loop.
    AssetLibrary::create(QStringLiteral("ScreenAsset"));
    for (auto _ : state)
        benchmark::DoNotOptimize(AssetLibrary::create(QStringLiteral("ScreenAsset")));
}
BENCHMARK(createScreenArt)->Unit(benchmark::kMicrosecond);

// What the first create of a class pays once.
void parseScreenArt(benchmark::State& state)
{
    const QByteArray data = screenArt();
    for (auto _ : state)
        benchmark::DoNotOptimize(ArtParser::parse(data, QStringLiteral("ScreenAsset.svg"), QString()));
}
BENCHMARK(parseScreenArt)->Unit(benchmark::kMillisecond);

} // namespace
