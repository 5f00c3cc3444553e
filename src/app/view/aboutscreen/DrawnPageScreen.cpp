/*
 * Loads a page's art into a drag-scrolled container and ties taps on its named parts to handlers.
 * A subclass calls showPage() first and onButtonTap() afterwards, since the lookup goes through
 * the page. dispose() undoes both.
 */
#include "app/view/aboutscreen/DrawnPageScreen.h"

#include "app/util/glidekit/controls/DraggableVerticalContainer.h"
#include "stage/assets/AssetLibrary.h"

DrawnPageScreen::~DrawnPageScreen() = default;

void DrawnPageScreen::showPage(const QString& artClass)
{
    m_page = stage::AssetLibrary::create(artClass);
    m_page->setScale(appScale);
    m_page->setX(m_guiFrame.x());
    m_scroller = std::make_shared<DraggableVerticalContainer>(DraggableVerticalContainer::Settings { .verticalGap = 1, .backgroundOpacity = 0 });
    m_scroller->setName(QStringLiteral("scroller"));
    m_scroller->setWidth(deviceSize.width());
    m_scroller->setHeight(deviceSize.height());
    m_scroller->addItem(m_page);
    m_scroller->refreshView(false);
    addChild(m_scroller);
}

void DrawnPageScreen::onButtonTap(const QString& name, std::function<void()> handler)
{
    // A name the art lacks is passed over without an error, and its handler never runs.
    auto button = m_page->findByName(name);
    if (!button)
        return;
    // The button takes the press wherever on it the finger lands.
    if (auto container = std::dynamic_pointer_cast<stage::Container>(button))
        container->setMouseChildren(false);
    m_buttonTaps.push_back(button->on(stage::Events::Tap, [handler = std::move(handler)](stage::Event&) { handler(); }));
}

void DrawnPageScreen::dispose()
{
    m_buttonTaps.clear();
    // Empty if no page was shown or dispose() already ran, so a repeated call does no harm.
    if (m_scroller) {
        m_scroller->dispose();
        removeChild(m_scroller.get());
    }
    m_scroller.reset();
    m_page.reset();
}
