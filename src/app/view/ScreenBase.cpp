#include "app/view/ScreenBase.h"

#include "app/Main.h"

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
