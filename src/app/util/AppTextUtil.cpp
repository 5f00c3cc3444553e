#include "app/util/AppTextUtil.h"

#include "app/model/DataModel.h"
#include "app/model/data/ApplicationData.h"
#include "app/model/data/activity/BabyGender.h"

#include <array>
#include <utility>

QString AppTextUtil::filterGenderCopy(const QString& input)
{
    return filterGenderCopy(input, DataModel::applicationData ? DataModel::applicationData->babyGender : QString());
}

QString AppTextUtil::filterGenderCopy(const QString& input, const QString& gender)
{
    const bool male = gender == BabyGender::MALE;
    if (!male && gender != BabyGender::FEMALE)
        return input;
    // In this order, each on the result of the one before. "she/he" already resolves
    // "she/he’ll" (the "’ll" keeps the case it was written in), so the last step finds
    // nothing left; it stays so the steps read as the rule does.
    const std::array<std::pair<QString, QString>, 5> steps { {
        { HE_HER_SELF, male ? QStringLiteral("himself") : QStringLiteral("herself") },
        { HE_HER, male ? QStringLiteral("his") : QStringLiteral("her") },
        { HIM_HER, male ? QStringLiteral("him") : QStringLiteral("her") },
        { HE_SHE, male ? QStringLiteral("he") : QStringLiteral("she") },
        { HE_SHE_WILL, male ? QStringLiteral("he\u2019ll") : QStringLiteral("she\u2019ll") },
    } };
    QString text = input;
    for (const auto& [form, word] : steps)
        text.replace(form, word, Qt::CaseInsensitive);
    return text;
}
