/*
 * Reads a resolved document back as characters and recolours it in place. Runs are joined with
 * nothing between them, paragraphs with one "\r".
 */
#include "stage/text/TextDocument.h"

#include <QStringList>

namespace stage {

QString TextParagraph::text() const
{
    QString joined;
    for (const TextRun& run : runs)
        joined += run.text;
    return joined;
}

QString TextDocument::plainText() const
{
    QStringList texts;
    for (const TextParagraph& paragraph : paragraphs)
        texts.append(paragraph.text());
    return texts.join(QLatin1Char('\r'));
}

bool TextDocument::isEmpty() const
{
    for (const TextParagraph& paragraph : paragraphs)
        for (const TextRun& run : paragraph.runs)
            if (!run.text.isEmpty())
                return false;
    // Two empty paragraphs still count as content, since plainText() gives "\r" for them.
    return paragraphs.size() <= 1;
}

void TextDocument::setColor(std::uint32_t rgb)
{
    for (TextParagraph& paragraph : paragraphs) {
        paragraph.format.color = rgb;
        for (TextRun& run : paragraph.runs)
            run.format.color = rgb;
    }
}

} // namespace stage
