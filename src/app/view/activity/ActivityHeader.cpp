#include "app/view/activity/ActivityHeader.h"

#include "app/Main.h"
#include "app/model/DataModel.h"
#include "app/util/Stylesheet.h"
#include "app/util/TextfieldFactory.h"
#include "app/view/activity/ActivityCarouselIndicator.h"
#include "app/view/activity/ActivityDivider.h"
#include "stage/text/TextField.h"

#include <cmath>

ActivityHeader::ActivityHeader(const QString& titleMarkup, std::shared_ptr<stage::MovieClip> icon, const Options& options)
    : m_icon(std::move(icon))
{
    setClassName(QStringLiteral("ActivityHeader"));
    setName(QStringLiteral("header"));
    const double s = Main::appScale;
    setPosition(PADDING * s, HEADER_PADDING * s);
    const double iconWidth = m_icon ? m_icon->width() : 0;
    const double iconHeight = m_icon ? m_icon->height() : 0;
    if (m_icon)
        addChild(m_icon);

    // The run's progress at the header's top, its right edge 20 in from the card's.
    m_indicator = std::make_shared<ActivityCarouselIndicator>(options.step);
    m_indicator->setX(options.cardWidth - INDICATOR_RIGHT_MARGIN * s - m_indicator->width() - x());

    // Beside the icon, ending as far in from the card's right edge as the icon stands from its left.
    const double textColumnWidth = options.cardWidth - 2 * PADDING * s;
    const double titleX = iconWidth + PADDING * s;
    m_title = addChild(TextfieldFactory::createHtmlTextField(titleMarkup, DataModel::styleSheet, { .width = textColumnWidth - titleX }));
    m_title->setName(QStringLiteral("title"));
    // Centred on the icon; a title of three lines a little lower where asked.
    double titleTop = std::floor(iconHeight / 2 - m_title->height() / 2);
    if (options.lowerThreeLineTitle && m_title->numLines() == 3 && iconHeight <= THREE_LINE_ICON_HEIGHT * s)
        titleTop += TITLE_DROP * s;
    // The title starts below the indicator, so nothing is drawn over it: where it
    // would start higher, the icon and the title go down together.
    const double drop = std::max(0.0, m_indicator->height() - titleTop);
    m_title->setPosition(titleX, titleTop + drop);
    if (m_icon)
        m_icon->setY(drop);

    m_divider = addChild(std::make_shared<ActivityDivider>(textColumnWidth));
    m_divider->setY(getBounds(this).bottom() + DEVIDER_LINE_PADDING * s);
    addChild(m_indicator);
}

ActivityHeader::~ActivityHeader() = default;

void ActivityHeader::dispose()
{
    if (m_indicator)
        m_indicator->dispose();
    removeChildren();
    m_icon.reset();
    m_title.reset();
    m_indicator.reset();
    m_divider.reset();
}
