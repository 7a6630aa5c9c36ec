#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace filing {

// A small element tree read from XML text: local names, the element's own text, its children.
struct XmlNode
{
    QString name;
    QString text;
    std::vector<XmlNode> children;

    // The first descendant (or this node) with that local name; nullptr when there is none.
    const XmlNode* find(const QString& localName) const;
    // The text of the first child of that name (empty when there is none).
    QString childText(const QString& localName) const;
};

// Parses an XML document; false with *error set when it is not well-formed XML.
bool parseXml(const QByteArray& text, XmlNode* root, QString* error);

} // namespace filing
