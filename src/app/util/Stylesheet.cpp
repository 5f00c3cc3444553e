/*
 * Builds the app's text styles and registers them under the selectors that markup refers to. The
 * constructor first fills the public members, for code that wants a style directly, then passes
 * them to setStyle. A change to a member's value therefore belongs before its registration. Sizes
 * are multiplied by Main::appScale while the object is built, so the scale has to be set before
 * then; a later change does not resize these styles.
 */
#include "app/util/Stylesheet.h"

#include "app/Main.h"

namespace {
enum class Weight { Normal, Bold };

// Builds a text style in the common font. Without an align argument textAlign stays unset, so the
// style itself names no alignment.
stage::Style style(double size, Weight weight, const char* color, std::optional<stage::TextAlign> align = std::nullopt)
{
    stage::Style s;
    s.fontFamily = QStringLiteral("Arial");
    s.fontSize = size;
    s.fontWeight = weight == Weight::Bold ? QStringLiteral("bold") : QStringLiteral("normal");
    s.color = QString::fromLatin1(color);
    s.textAlign = align;
    return s;
}

// Sets colour and decoration alone, leaving font and size unset, so a link brings no size of its
// own.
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
    // Read once for the whole sheet: at a scale of 0.5 the title's 44 becomes 22.
    const double scale = Main::appScale;
    activityDescTitle = style(44 * scale, Weight::Normal, "#005691");
    activityDescDesc = style(26 * scale, Weight::Normal, "#58595b");
    activityDescFactHeader = style(24 * scale, Weight::Bold, "#00a1e2");
    activityDescFactBody = style(25 * scale, Weight::Normal, "#666666");
    activityDescSkillsBody = style(21 * scale, Weight::Normal, "#666666");
    activityStepsPicHeader = style(25 * scale, Weight::Bold, "#00a1e2");
    activityListHeader = style(50 * scale, Weight::Normal, "#FFFFFF");
    activityDescLearnHeader = style(19 * scale, Weight::Bold, "#005691");
    // Set after style(), which has no parameter for leading, and before the registration below, so
    // that the registered style carries it.
    activityDescLearnHeader.leading = 4; // pixels, not scaled
    activityDescLearnBody = style(25 * scale, Weight::Normal, "#666666");
    modalWindowHeader = style(40 * scale, Weight::Bold, "#a5c54c", stage::TextAlign::Center);
    modalWindowBody = style(28 * scale, Weight::Normal, "#666666", stage::TextAlign::Center);
    modalWindowButton = style(33 * scale, Weight::Bold, "#ffffff");
    homeStatusBarCopy = style(26 * scale, Weight::Bold, "#ffffff");
    // Fixed: its label sits in a graphic that is itself scaled.
    homeStatusBarHeartCopy = style(20, Weight::Bold, "#86B240");
    homeStatusBabyWeekAgeCopy = style(40 * scale, Weight::Bold, "#ffffff");

    // Selectors do not always match member names: activityDescTitle goes under
    // .activityDescHeading and activityDescDesc under .activityDescStyle. Markup depends on the
    // selector, so renaming a member must leave the string alone.
    setStyle(QStringLiteral(".activityDescHeading"), activityDescTitle);
    setStyle(QStringLiteral(".activityDescStyle"), activityDescDesc);
    setStyle(QStringLiteral(".activityDescFactHeader"), activityDescFactHeader);
    setStyle(QStringLiteral(".activityDescFactBody"), activityDescFactBody);
    setStyle(QStringLiteral(".activityDescSkillsBody"), activityDescSkillsBody);
    setStyle(QStringLiteral(".activityStepsPicHeader"), activityStepsPicHeader);
    setStyle(QStringLiteral(".activityListHeader"), activityListHeader);
    setStyle(QStringLiteral(".activityDescLearnHeader"), activityDescLearnHeader);
    setStyle(QStringLiteral(".activityDescLearnBody"), activityDescLearnBody);
    // The two link states differ in the underline alone and have no member, so they are reached
    // through the sheet.
    setStyle(QStringLiteral("a:link"), link("none"));
    setStyle(QStringLiteral("a:hover"), link("underline"));
    setStyle(QStringLiteral(".modalWindowHeader"), modalWindowHeader);
    setStyle(QStringLiteral(".modalWindowBody"), modalWindowBody);
    setStyle(QStringLiteral(".modalWindowButton"), modalWindowButton);
    setStyle(QStringLiteral(".homeStatusBarCopy"), homeStatusBarCopy);
    setStyle(QStringLiteral(".homeStatusBarHeartCopy"), homeStatusBarHeartCopy);
    setStyle(QStringLiteral(".homeStatusBabyWeekAgeCopy"), homeStatusBabyWeekAgeCopy);
}
