/*
 * Builds a browse window from the properties and shows it only after it reads its table. A window
 * that fails is freed by the unique pointer; one that opens is handed to Qt and deletes itself
 * when closed.
 */
#include "ui/BrowseOpener.h"

#include "ui/BrowseWindow.h"

#include <memory>

namespace ui {

void BrowseOpener::newbrowse(const his::BrowseProperties& properties)
{
    auto* parent = qobject_cast<QWidget*>(properties.parentWindow.data());
    auto window = std::make_unique<BrowseWindow>(connection_, ui_, properties, parent);
    if (!window->open()) return; // the person has been told why
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (properties.closed) QObject::connect(window.get(), &QObject::destroyed, properties.closed);
    window.release()->show();
}

} // namespace ui
