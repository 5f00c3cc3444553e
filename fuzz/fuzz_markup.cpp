// Markup from the catalogue and from screens must lay out, measure and paint whatever it holds.
#include "FuzzSupport.h"
#include "stage/text/Markup.h"
#include "stage/text/StyleSheet.h"
#include "stage/text/TextField.h"

#include <QImage>
#include <QPainter>
#include <cstddef>
#include <cstdint>

namespace {
// Built on the first call and then shared by every input. The static pointer keeps the sheet
// alive, which the raw pointer in the hover context below relies on.
std::shared_ptr<stage::StyleSheet> sheet()
{
    static const auto styles = [] {
        auto s = std::make_shared<stage::StyleSheet>();
        stage::Style heading;
        heading.fontFamily = QStringLiteral("Arial");
        heading.fontSize = 37.5;
        heading.color = QStringLiteral("#005691");
        heading.fontWeight = QStringLiteral("bold");
        heading.textAlign = stage::TextAlign::Center;
        heading.leading = 4;
        s->setStyle(QStringLiteral(".heading"), heading);
        stage::Style body;
        body.fontFamily = QStringLiteral("_sans");
        body.fontSize = 26;
        body.color = QStringLiteral("#666666");
        body.letterSpacing = 1;
        s->setStyle(QStringLiteral(".body"), body);
        stage::Style link;
        link.color = QStringLiteral("#0087cc");
        link.textDecoration = QStringLiteral("none");
        s->setStyle(QStringLiteral("a:link"), link);
        // The same style is used again, so hovering changes the decoration and keeps the colour.
        link.textDecoration = QStringLiteral("underline");
        s->setStyle(QStringLiteral("a:hover"), link);
        return s;
    }();
    return styles;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ensureFuzzApplication();
    // Invalid UTF-8 turns into replacement characters, and the explicit length lets zero bytes
    // through as part of the text.
    const QString markup = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    stage::TextField field;
    // The first byte picks a width from 20 to 275 and is also the start of the markup: a leading
    // "<" (60) gives 80. Empty input has no byte to read, hence the fixed 300.
    field.setWidth(size > 0 ? 20 + data[0] : 300);
    field.setAutoSize(stage::AutoSize::Left);
    field.setMultiline(true);
    field.setWordWrap(true);
    field.setStyleSheet(sheet());
    field.setHtmlText(markup);

    (void)field.textHeight();
    (void)field.textWidth();
    (void)field.text();
    const int lines = field.numLines();
    for (int i = 0; i < lines; ++i)
        (void)field.lineMetrics(i);
    (void)field.linkAt(QPointF(10, 10));

    // The picture's size is fixed, so memory stays bounded however tall the text gets; what lies
    // outside is clipped. The painter is declared after the image and so ends before it.
    QImage image(128, 128, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    field.paintContent(painter);

    // The hover style of the first link, as drawn while the pointer is over it.
    stage::MarkupContext hovered { field.defaultTextFormat(), sheet().get(), 0, true };
    (void)stage::Markup::parse(markup, hovered).plainText();
    return 0;
}
