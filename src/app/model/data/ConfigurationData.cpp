#include "app/model/data/ConfigurationData.h"

#include "app/control/EventController.h"
#include "app/events/ApplicationEvent.h"
#include "app/model/DataModel.h"
#include "app/util/XmlText.h"
#include "stage/core/Log.h"
#include "stage/platform/AtomicFile.h"
#include "stage/platform/Platform.h"

#include <QDir>
#include <pugixml.hpp>

namespace {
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
    QByteArray bytes;
    QString error;
    if (!stage::AtomicFile::read(path, bytes, &error)) {
        m_loadError = QStringLiteral("catalogue %1 unreadable: %2").arg(path, error);
        stage::Log::debug(m_loadError);
        return;
    }
    if (!parse(bytes)) {
        stage::Log::debug(m_loadError);
        return;
    }
    ApplicationEvent ready(ApplicationEvent::CONFIGURATION_DATA_READY);
    EventController::getInstance().dispatchEvent(ready);
}

bool ConfigurationData::parse(const QByteArray& xml)
{
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_buffer(xml.constData(), static_cast<size_t>(xml.size()), pugi::parse_default, pugi::encoding_utf8);
    if (!result) {
        m_loadError = QStringLiteral("catalogue is not well-formed: %1 at offset %2").arg(QString::fromUtf8(result.description())).arg(result.offset);
        return false;
    }
    const pugi::xml_node root = doc.child("App-config");
    if (!root) {
        m_loadError = QStringLiteral("catalogue has no App-config root element");
        return false;
    }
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
    m_loadError.clear();
    return true;
}
