/*
 * Writes a completed activity as an XML element, into a caller's document or as indented text.
 * Both ways go through appendTo(), so their structure is the same.
 */
#include "app/model/data/activity/CompletedActivityData.h"

#include "app/util/XmlText.h"

#include <pugixml.hpp>
#include <sstream>

void CompletedActivityData::appendTo(pugi::xml_node& parent, double milestoneDate) const
{
    pugi::xml_node node = parent.append_child("completedActivity");
    // pugixml copies the value, so the temporary UTF-8 bytes need to last only for this statement.
    node.append_attribute("id") = XmlText::utf8(id).constData();
    node.append_attribute("sessionId") = XmlText::utf8(sessionId).constData();
    node.append_attribute("date") = XmlText::utf8(XmlText::formatNumber(dateCompleted)).constData();
    XmlText::setChildText(node, "title", title);
    XmlText::setChildText(node, "image", imageAssetPath);
    XmlText::setChildText(node, "thumbnail", thumbnailAssetPath);
    XmlText::setChildText(node, "comment", comment);
    XmlText::setChildText(node, "video", videoAssetPath);
    pugi::xml_node list = node.append_child("milestones");
    // An unset list and an empty one both leave an empty milestones element.
    if (milestones) {
        for (const QString& text : *milestones) {
            pugi::xml_node m = list.append_child("milestone");
            // Each milestone gets the caller's milestoneDate, not dateCompleted.
            m.append_attribute("date") = XmlText::utf8(XmlText::formatNumber(milestoneDate)).constData();
            m.text().set(XmlText::utf8(text).constData());
        }
    }
}

QString CompletedActivityData::toXML(double milestoneDate) const
{
    pugi::xml_document doc;
    // A document is itself a node, so it can serve as the parent.
    appendTo(doc, milestoneDate);
    std::ostringstream out;
    doc.first_child().print(out, "  ", pugi::format_indent);
    return QString::fromStdString(out.str());
}
