#pragma once
// What the objects window, the overview and the guided help read of a worksheet that every
// component kind answers alike: the filters a data component uses (its collection "Filters"),
// the filters it drills down into (every "DrilldownFilter" of it, its items and its children),
// the reference a label shows, whether a component lies on the shown page of every tabs
// control around it, and bringing those pages to the front. User-interface thread only.
#include <QImage>
#include <QStringList>

#include "zelq/model/Frame.h"

class QWidget;

namespace zelq::widgets {
class TWorksheetView;
}

namespace zelq::dialogs {

// The names in the component's "Filters" (a collection of items with a Name, or a list).
QStringList FilterNames(const model::TComponent& iComponent);
// Every non-empty "DrilldownFilter" of the component, of the items of its collections and of
// its children, each once, in that order.
QStringList DrilldownNames(const model::TComponent& iComponent);
// A filter's "Reference"; another component's "Parameter1", else its "Table"; trimmed.
QString ReferenceOf(const model::TComponent& iComponent);
// The component takes filters: it has the collection "Filters".
bool TakesFilters(const model::TComponent& iComponent);
// Adds iFilter to the component's Filters or, when it names it already (letters compared
// without case), removes it: one edit of the frame. False when the component takes no filters.
bool ToggleFilter(model::TFrame& ioFrame, model::TComponent& ioComponent, const QString& iFilter);

// The lines "name=colour" of a link list: nothing for an empty name or a line already there;
// a name listed with another colour becomes "name=Yellow"; else the line is added.
void AddColorEntry(QStringList& ioList, const QString& iName, const QString& iColor);

// The component's widget lies on the current page of every stack of pages (tabs) between it
// and the worksheet's view; true when there is none. False for a component without a widget.
bool IsOnActivePages(const widgets::TWorksheetView& iView, const model::TComponent& iComponent);
// Makes every page that holds the component's widget the current one.
void BringToFront(const widgets::TWorksheetView& iView, const model::TComponent& iComponent);

// The overview's picture of a window: every channel below 200 raised by 55, the others 255;
// alpha as it was.
QImage Lightened(const QImage& iImage);

// The picture of a worksheet component's kind in the program's "Menus" list (its class's Image);
// 255 for anything that is no worksheet component or whose kind has no picture.
int ComponentImageIndex(const QObject* iObject);

// The components of the worksheet carrying the option (HasIntOption), sorted by name.
std::vector<model::TComponent*> OptionObjects(model::TFrame& iFrame, const QString& iOption);

}  // namespace zelq::dialogs
