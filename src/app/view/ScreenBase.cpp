#include "app/view/ScreenBase.h"

#include "app/Main.h"
#include "app/model/data/activity/MomentType.h"
#include "stage/assets/AssetLibrary.h"

ScreenBase::ScreenBase(QString id)
    : _id(std::move(id))
    , appScale(Main::appScale)
    , deviceSize(Main::deviceSize)
    , guiFrame(Main::guiFrame())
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
    QString art;
    if (momentType == MomentType::PLAY_TIME)
        art = QStringLiteral("PlayTimeAsset");
    else if (momentType == MomentType::FRESH_AIR)
        art = QStringLiteral("FreshAirAsset");
    else if (momentType == MomentType::BATH_TIME)
        art = QStringLiteral("BathTimeAsset");
    else if (momentType == MomentType::QUIET_TIME)
        art = QStringLiteral("QuietTimeAsset");
    else
        return nullptr;
    auto icon = stage::AssetLibrary::create(art);
    icon->setScale(appScale);
    return icon;
}
