/*
 * Holds what screens share and turns their first placement on the display into a build.
 * onFirstAddedToStage() calls onAdded(), which calls onResize(); the other hooks are empty until a
 * subclass fills them. Scale, device rectangle and frame are copied from Main at construction, so
 * later changes there do not reach an existing screen.
 */
#include "app/view/ScreenBase.h"

#include "app/Main.h"
#include "app/model/data/activity/MomentType.h"
#include "stage/assets/AssetLibrary.h"

#include <QHash>

ScreenBase::ScreenBase(QString id)
    : _id(std::move(id))
    , appScale(Main::appScale)
    , deviceSize(Main::deviceSize)
    , m_guiFrame(Main::guiFrame())
{
    setClassName(QStringLiteral("ScreenBase"));
    setScrollRect(QRectF(QPointF(), deviceSize.size()));
}

ScreenBase::~ScreenBase() = default;

void ScreenBase::onFirstAddedToStage()
{
    onAdded();
}

void ScreenBase::onAdded()
{
    onResize();
}

void ScreenBase::onResize() { }

void ScreenBase::dispose() { }

void ScreenBase::transitionComplete() { }

void ScreenBase::transitionStart() { }

std::shared_ptr<stage::MovieClip> ScreenBase::getIconAsset(const QString& momentType) const
{
    static const QHash<QString, QString> icons { { MomentType::PLAY_TIME, QStringLiteral("PlayTimeAsset") },
        { MomentType::FRESH_AIR, QStringLiteral("FreshAirAsset") }, { MomentType::BATH_TIME, QStringLiteral("BathTimeAsset") },
        { MomentType::QUIET_TIME, QStringLiteral("QuietTimeAsset") } };
    const auto icon = icons.constFind(momentType);
    // A moment type outside the table gives null, so callers check the result before using it.
    if (icon == icons.constEnd())
        return nullptr;
    auto asset = stage::AssetLibrary::create(*icon);
    asset->setScale(appScale);
    return asset;
}
