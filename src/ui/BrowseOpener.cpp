#include "ui/BrowseOpener.h"

#include "ui/BrowseWindow.h"

namespace ui {

void BrowseOpener::newbrowse(const his::BrowseProperties& properties)
{
    auto* parent = qobject_cast<QWidget*>(properties.parentWindow.data());
    auto* window = new BrowseWindow(connection_, ui_, properties, parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (!window->open()) {
        window->close();
        return;
    }
    window->show();
}

} // namespace ui
