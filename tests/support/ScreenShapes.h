#pragma once

#include "stage/display/VisibleObjects.h"
#include "stage/display/Sprite.h"
#include "stage/display/Stage.h"

#include <QImage>
#include <QSize>
#include <QStringList>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// The portrait screens every screen must be finished on: the design's own 480x800
// and 720x1280, 3:4 tablets (600x800, 768x1024) and 20:9 phones (1080x2400, 1440x3200).
inline const std::vector<QSize>& screenShapes()
{
    static const std::vector<QSize> shapes { { 480, 800 }, { 600, 800 }, { 768, 1024 }, { 720, 1280 }, { 1080, 2400 }, { 1440, 3200 } };
    return shapes;
}

// "600x800", for parameterised test names.
inline std::string shapeName(const ::testing::TestParamInfo<QSize>& info)
{
    return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
}

// The shown objects drawn after the target whose own drawing meets what of the
// target shows, by instance name (else class): what is painted over it.
inline QStringList drawnOver(const stage::Stage& stage, const stage::DisplayObject& target)
{
    using stage::VisibleObjects;
    const QRectF covered = stage::VisibleObjects::visibleBounds(target, stage);
    const auto isInside = [&](const stage::DisplayObject& object) {
        for (const stage::DisplayObject* node = &object; node; node = node->parent())
            if (node == &target)
                return true;
        return false;
    };
    QStringList over;
    bool after = false;
    stage::VisibleObjects::forEachShown(stage, [&](const stage::DisplayObject& object) {
        if (&object == &target) {
            after = true;
            return;
        }
        if (!after || isInside(object))
            return;
        QRectF drawing = stage::VisibleObjects::visibleBounds(object, stage);
        if (dynamic_cast<const stage::Container*>(&object)) {
            // A container draws only its own graphics; its children are visited in turn.
            const auto* sprite = dynamic_cast<const stage::Sprite*>(&object);
            const QRectF own = sprite ? sprite->graphics().bounds() : QRectF();
            drawing = own.isEmpty() ? QRectF() : drawing & object.concatenatedTransform().mapRect(own);
        }
        const QRectF overlap = drawing & covered;
        if (overlap.width() > 0.5 && overlap.height() > 0.5)
            over << (object.name().isEmpty() ? object.className() : object.name());
    });
    return over;
}

// The WCAG contrast ratio of two colours, 1 to 21.
inline double contrastRatio(QRgb a, QRgb b)
{
    const auto luminance = [](QRgb c) {
        const auto channel = [](int v) {
            const double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A magenta sheet under everything on the stage: where it shows, the app drew nothing.
inline void layUncoveredProbe(stage::Stage& stage)
{
    auto probe = std::make_shared<stage::Sprite>();
    probe->setName(QStringLiteral("uncoveredProbe"));
    probe->graphics().beginFill(0xff00ff);
    probe->graphics().drawRect(0, 0, stage.stageWidth(), stage.stageHeight());
    probe->graphics().endFill();
    probe->setMouseEnabled(false);
    stage.addChildAt(probe, 0);
}

// Pixels where the probe shows through, even faintly (no colour of the app is magenta).
inline int uncoveredPixels(const QImage& picture)
{
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            count += qRed(p) > qGreen(p) + 60 && qBlue(p) > qGreen(p) + 60;
        }
    return count;
}
