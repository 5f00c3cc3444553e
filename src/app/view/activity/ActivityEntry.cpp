#include "app/view/activity/ActivityEntry.h"

#include "app/Main.h"
#include "app/util/AppTextUtil.h"
#include "stage/assets/AssetLibrary.h"
#include "stage/text/TextField.h"

#include <algorithm>

namespace {
constexpr int SHORT_DESCRIPTION_LENGTH = 30;
}

std::shared_ptr<stage::MovieClip> ActivityEntry::create(const QString& artClass, const ActivityData& activity)
{
    auto bubble = stage::AssetLibrary::create(artClass);
    bubble->setScale(Main::appScale);
    bubble->setMouseChildren(false);
    if (auto title = bubble->child<stage::TextField>(u"titleField"))
        title->setHtmlText(AppTextUtil::filterGenderCopy(activity.title));
    if (auto description = bubble->child<stage::TextField>(u"descriptionField")) {
        // The field itself reads the markup into the text it would show.
        description->setHtmlText(AppTextUtil::filterGenderCopy(activity.description));
        const QString shortened = shortenDescription(description->text());
        description->setHtmlText(QStringLiteral("<p class=\"activityDescStyle\">%1</p>").arg(shortened.toHtmlEscaped()));
    }
    // Drawn once: scrolling then only moves the pictures.
    bubble->setCacheAsBitmap(true);
    return bubble;
}

QString ActivityEntry::shortenDescription(const QString& plainText)
{
    qsizetype kept = std::min<qsizetype>(plainText.size(), SHORT_DESCRIPTION_LENGTH);
    // The cut never parts the two halves of a character outside the 16-bit range.
    if (kept > 0 && kept < plainText.size() && plainText[kept - 1].isHighSurrogate())
        --kept;
    for (qsizetype i = kept - 1; i >= 0; --i)
        if (plainText[i] == QLatin1Char(' '))
            return plainText.left(i) + QStringLiteral(" ...");
    return plainText.left(kept) + QStringLiteral("...");
}
