/*
 * Times two costs of a styled text field apart: setting and measuring its markup, and painting it
 * once the markup is set. Both benchmarks take a new field from the same helper, so they use the
 * same width, wrapping and styles but share no field. The markup's class names must match the
 * style names set here, or the paragraphs lose their styling.
 */
#include "stage/text/StyleSheet.h"
#include "stage/text/TextField.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

using namespace stage;

namespace {

// The description screen's styles on a 720-wide device (scale 1.5).
std::shared_ptr<StyleSheet> descriptionStyles()
{
    auto sheet = std::make_shared<StyleSheet>();
    Style heading;
    heading.fontFamily = QStringLiteral("Arial");
    // Sizes are design size times device scale: 44 * 1.5 gives 66, and the body's 25 * 1.5 gives
    // 37.5.
    heading.fontSize = 44 * 1.5;
    heading.color = QStringLiteral("#005691");
    sheet->setStyle(QStringLiteral(".activityDescHeading"), heading);
    Style body;
    body.fontFamily = QStringLiteral("Arial");
    body.fontSize = 25 * 1.5;
    body.color = QStringLiteral("#666666");
    sheet->setStyle(QStringLiteral(".activityDescFactBody"), body);
    return sheet;
}

// Holds a decimal and a hexadecimal character reference, so decoding both is part of the measured
// parse.
const QString description = QStringLiteral(
    "<p class=\"activityDescHeading\">Splash and sing</p>"
    "<p class=\"activityDescFactBody\">Bath time is a lovely moment to talk to your baby&#8211;name the toys, "
    "the water and the bubbles, and sing the songs you both like. Your voice helps your baby&#x2019;s "
    "language grow, and gentle splashing builds the muscles of arms and legs.</p>"
    "<p class=\"activityDescFactBody\">Always keep one hand on your baby.</p>");

std::shared_ptr<TextField> descriptionField()
{
    auto field = std::make_shared<TextField>();
    field->setWidth(660);
    field->setAutoSize(AutoSize::Left);
    field->setMultiline(true);
    field->setWordWrap(true);
    field->setAntiAliasType(AntiAliasType::Advanced);
    field->setStyleSheet(descriptionStyles());
    return field;
}

// Setting a description's markup: parse, lay out and fit the box.
void layOutDescription(benchmark::State& state)
{
    const auto field = descriptionField();
    int round = 0;
    for (auto _ : state) {
        // A different text each round so the cache cannot answer.
        field->setHtmlText(description + QString::number(++round));
        benchmark::DoNotOptimize(field->textHeight());
    }
}
BENCHMARK(layOutDescription)->Unit(benchmark::kMicrosecond);

// Drawing a description that is already laid out, as a frame does.
void paintDescription(benchmark::State& state)
{
    const auto field = descriptionField();
    field->setHtmlText(description);
    // The cast drops the fraction, so one row is added to hold it: a box 300.4 high gets 301 rows.
    QImage image(720, static_cast<int>(field->boxHeight()) + 1, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // Without a new ground each round, smoothed glyph edges would blend over those of the
        // round before. The fill and the painter's set-up count in the measured time.
        image.fill(Qt::white);
        QPainter painter(&image);
        field->paintContent(painter);
    }
}
BENCHMARK(paintDescription)->Unit(benchmark::kMicrosecond);

} // namespace
