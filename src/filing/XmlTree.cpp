/*
 * Builds an XmlNode tree from XML text and searches it. parseXml walks a QXmlStreamReader with a
 * stack of open elements. Each start element becomes the root or the new last child of the
 * innermost open node, each end element pops the stack, and character data is appended to the
 * innermost node's text. find searches depth-first, while childText looks only at direct children.
 */
#include "filing/XmlTree.h"

#include <QXmlStreamReader>

namespace filing {

const XmlNode* XmlNode::find(const QString& localName) const
{
    if (name == localName) return this;
    for (const XmlNode& c : children)
        if (const XmlNode* found = c.find(localName)) return found;
    return nullptr;
}

QString XmlNode::childText(const QString& localName) const
{
    for (const XmlNode& c : children)
        if (c.name == localName) return c.text;
    return {};
}

bool parseXml(const QByteArray& text, XmlNode* root, QString* error)
{
    QXmlStreamReader reader(text);
    // Only the top node's children vector ever grows, and it holds no other open node, so the
    // pointers kept here stay valid when that vector reallocates.
    std::vector<XmlNode*> open;
    bool seenRoot = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            XmlNode* node = nullptr;
            if (open.empty()) {
                if (seenRoot) break;
                seenRoot = true;
                *root = XmlNode{};
                node = root;
            } else {
                open.back()->children.push_back({});
                node = &open.back()->children.back();
            }
            node->name = reader.name().toString();
            open.push_back(node);
        } else if (reader.isEndElement()) {
            if (!open.empty()) open.pop_back();
        } else if (reader.isCharacters() && !open.empty()) {
            // Whitespace between child elements is appended too, so a parent's text can hold
            // indentation.
            open.back()->text += reader.text();
        }
    }
    if (reader.hasError() || !seenRoot) {
        if (error)
            *error = reader.hasError() ? QStringLiteral("%1 (line %2, column %3)")
                                             .arg(reader.errorString())
                                             .arg(reader.lineNumber())
                                             .arg(reader.columnNumber())
                                       : QStringLiteral("no XML element");
        return false;
    }
    return true;
}

} // namespace filing
