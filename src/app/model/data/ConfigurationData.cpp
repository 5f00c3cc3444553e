/*
 * Turns the packaged catalogue into activity records and announces when they are ready. load()
 * reads the bytes and hands them to parse(), which builds a pugixml tree inside that buffer and
 * copies each activity's texts out of it. Either step can end the load: the reason then stays in
 * m_loadError, load() logs it, and no event goes out.
 */
#include "app/model/data/ConfigurationData.h"

#include "app/control/EventController.h"
#include "app/events/ApplicationEvent.h"
#include "app/model/DataModel.h"
#include "app/util/AppLog.h"
#include "app/util/XmlText.h"
#include "stage/platform/FileReader.h"
#include "stage/platform/Platform.h"
#include "stage/platform/XmlReader.h"

#include <QDir>
#include <pugixml.hpp>
#include <utility>

namespace {
// Takes every child element whatever its name, in file order, and skips comments and loose text
// between them. A missing container is a null node without children, so it gives an empty list.
QStringList childTexts(const pugi::xml_node& container)
{
    QStringList texts;
    for (pugi::xml_node child = container.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element)
            texts.append(XmlText::text(child));
    return texts;
}
}

void ConfigurationData::load()
{
    const QString path = QDir(stage::Platform::installFolder()).filePath(DataModel::CONFIGURATION_FILE_PATH);
    auto file = stage::FileReader::read(path, stage::XmlReader::kMaxBytes, stage::FileReader::Links::Follow);
    if (file.status != stage::FileReader::Status::Read) {
        m_loadError = QStringLiteral("catalogue %1 unreadable: %2").arg(path, file.error);
        stage::Log::debug(appLog(), m_loadError);
        return;
    }
    // The bytes are moved because parsing in place writes into the buffer; file.bytes is not used
    // again.
    if (!parse(std::move(file.bytes))) {
        stage::Log::debug(appLog(), m_loadError);
        return;
    }
    ApplicationEvent ready(ApplicationEvent::CONFIGURATION_DATA_READY);
    EventController::getInstance().dispatchEvent(ready);
}

bool ConfigurationData::parse(QByteArray xml)
{
    pugi::xml_document doc;
    QString problem;
    // The texts are copied out of the document before xml goes.
    if (!stage::XmlReader::parseInPlace(xml, doc, &problem)) {
        m_loadError = QStringLiteral("catalogue refused: %1").arg(problem);
        return false;
    }
    const pugi::xml_node root = doc.child("App-config");
    if (!root) {
        m_loadError = QStringLiteral("catalogue has no App-config root element");
        return false;
    }
    // Cleared only once the root is found, so a refused catalogue leaves the earlier activities in
    // place. A successful parse makes new records; a shared_ptr taken before it still points to
    // the old one.
    activities.clear();
    for (pugi::xml_node node = root.child("activity"); node; node = node.next_sibling("activity")) {
        auto activity = std::make_shared<ActivityData>();
        activity->ageGroup = XmlText::childText(node, "ageGroup");
        activity->description = XmlText::childText(node, "description");
        activity->fact = XmlText::childText(node, "fact");
        activity->learn = XmlText::childText(node, "learn");
        activity->momentType = XmlText::childText(node, "momentType");
        activity->skills = XmlText::childText(node, "skills");
        activity->title = XmlText::childText(node, "title");
        activity->id = XmlText::attribute(node, "id");
        // Only an explicit "false" makes an ordinary activity; a missing attribute is an applet.
        activity->isApplet = !(node.attribute("applet") && QString::fromUtf8(node.attribute("applet").value()) == QLatin1String("false"));
        activity->steps = childTexts(node.child("steps"));
        activity->milestones = childTexts(node.child("milestones"));
        activities.push_back(activity);
    }
    // Drops the reason left by an earlier failed load.
    m_loadError.clear();
    return true;
}
