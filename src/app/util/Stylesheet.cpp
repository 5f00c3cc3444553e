#include "app/util/Stylesheet.h"

#include "app/Main.h"

namespace {
stage::Style style(double size, bool bold, const char* color, bool centred = false)
{
    stage::Style s;
    s.fontFamily = QStringLiteral("Arial");
    s.fontSize = size;
    s.fontWeight = bold ? QStringLiteral("bold") : QStringLiteral("normal");
    s.color = QString::fromLatin1(color);
    if (centred)
        s.textAlign = QStringLiteral("center");
    return s;
}

stage::Style link(const char* decoration)
{
    stage::Style s;
    s.color = QStringLiteral("#0087cc");
    s.textDecoration = QString::fromLatin1(decoration);
    return s;
}
}

Stylesheet::Stylesheet()
{
    const double scale = Main::appScale;
    activityDescTitle = style(44 * scale, false, "#005691");
    activityDescDesc = style(26 * scale, false, "#58595b");
    activityDescFactHeader = style(24 * scale, true, "#00a1e2");
    activityDescFactBody = style(25 * scale, false, "#666666");
    activityDescSkillsBody = style(21 * scale, false, "#666666");
    activityStepsPicHeader = style(25 * scale, true, "#00a1e2");
    activityListHeader = style(50 * scale, false, "#FFFFFF");
    activityDescLearnHeader = style(19 * scale, true, "#005691");
    activityDescLearnHeader.leading = 4; // pixels, not scaled
    activityDescLearnBody = style(25 * scale, false, "#666666");
    modalWindowHeader = style(40 * scale, true, "#a5c54c", true);
    modalWindowBody = style(28 * scale, false, "#666666", true);
    modalWindowButton = style(33 * scale, true, "#ffffff");
    homeStatusBarCopy = style(26 * scale, true, "#ffffff");
    // Fixed: its label sits in a graphic that is itself scaled.
    homeStatusBarHeartCopy = style(20, true, "#86B240");
    homeStatusBabyWeekAgeCopy = style(40 * scale, true, "#ffffff");

    setStyle(QStringLiteral(".activityDescHeading"), activityDescTitle);
    setStyle(QStringLiteral(".activityDescStyle"), activityDescDesc);
    setStyle(QStringLiteral(".activityDescFactHeader"), activityDescFactHeader);
    setStyle(QStringLiteral(".activityDescFactBody"), activityDescFactBody);
    setStyle(QStringLiteral(".activityDescSkillsBody"), activityDescSkillsBody);
    setStyle(QStringLiteral(".activityStepsPicHeader"), activityStepsPicHeader);
    setStyle(QStringLiteral(".activityListHeader"), activityListHeader);
    setStyle(QStringLiteral(".activityDescLearnHeader"), activityDescLearnHeader);
    setStyle(QStringLiteral(".activityDescLearnBody"), activityDescLearnBody);
    setStyle(QStringLiteral("a:link"), link("none"));
    setStyle(QStringLiteral("a:hover"), link("underline"));
    setStyle(QStringLiteral(".modalWindowHeader"), modalWindowHeader);
    setStyle(QStringLiteral(".modalWindowBody"), modalWindowBody);
    setStyle(QStringLiteral(".modalWindowButton"), modalWindowButton);
    setStyle(QStringLiteral(".homeStatusBarCopy"), homeStatusBarCopy);
    setStyle(QStringLiteral(".homeStatusBarHeartCopy"), homeStatusBarHeartCopy);
    setStyle(QStringLiteral(".homeStatusBabyWeekAgeCopy"), homeStatusBabyWeekAgeCopy);
}
