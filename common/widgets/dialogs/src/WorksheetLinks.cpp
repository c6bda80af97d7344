/*
 * Reads the links between worksheet components from their properties and changes them, and serves
 * the windows with related lookups on pages, pictures and options. Properties are looked up in a
 * component's class before they are read, so components of other kinds just give empty results.
 * Names are trimmed on reading. The page functions walk up the widget parents as far as the view,
 * which covers tabs within tabs.
 */
#include "zelq/dialogs/WorksheetLinks.h"

#include <QStackedWidget>
#include <QTabWidget>
#include <algorithm>

#include "zelq/widgets/WorksheetView.h"

namespace zelq::dialogs {

using model::TComponent;

QStringList FilterNames(const TComponent& iComponent) {
  QStringList names;
  const model::TPropertyInfo* info = iComponent.Class().Find("Filters");
  if (!info) return names;
  // Filters come in two forms: a collection whose items carry a Name, or plain lines of text.
  // Blank names are dropped in both.
  if (info->Kind == model::pkCollection) {
    for (const QVariant& item : iComponent.Value("Filters").toList()) {
      const QString name = item.toMap().value("Name").toString().trimmed();
      if (!name.isEmpty()) names << name;
    }
  } else if (info->Kind == model::pkStrings) {
    for (const QString& line : iComponent.Value("Filters").toStringList())
      if (!line.trimmed().isEmpty()) names << line.trimmed();
  }
  return names;
}

// Gathers DrilldownFilter from the component, from the items of its collections and from its
// direct children. Names that differ only in case count once, and the first spelling stays.
QStringList DrilldownNames(const TComponent& iComponent) {
  QStringList names;
  auto add = [&names](const QString& iName) {
    const QString n = iName.trimmed();
    if (!n.isEmpty() && !names.contains(n, Qt::CaseInsensitive)) names << n;
  };
  if (iComponent.Class().Find("DrilldownFilter")) add(iComponent.Value("DrilldownFilter").toString());
  for (const model::TPropertyInfo& p : iComponent.Class().Properties)
    if (p.Kind == model::pkCollection)
      for (const QVariant& item : iComponent.Value(p.Name).toList())
        add(item.toMap().value("DrilldownFilter").toString());
  for (TComponent* child : iComponent.Children())
    if (child->Class().Find("DrilldownFilter")) add(child->Value("DrilldownFilter").toString());
  return names;
}

QString ReferenceOf(const TComponent& iComponent) {
  // The first property that the class has decides, even if its value is empty: a class with
  // Parameter1 and Table gives Parameter1. Reference counts only for filter classes.
  for (const char* name : {"Reference", "Parameter1", "Table"}) {
    if (!iComponent.Class().Find(name)) continue;
    if (QString(name) == "Reference" && !iComponent.Class().Filter) continue;
    return iComponent.Value(name).toString().trimmed();
  }
  return {};
}

// Stricter than FilterNames: filters kept as lines of text are read there but cannot be toggled.
bool TakesFilters(const TComponent& iComponent) {
  const model::TPropertyInfo* info = iComponent.Class().Find("Filters");
  return info && info->Kind == model::pkCollection && !info->ReadOnly;
}

// Takes the filter out if the component has it, otherwise appends it as given. With Region in the
// list, "REGION" removes it and "year" adds an item. The whole list is set in one SetProperty
// call, which makes it a single step to undo.
bool ToggleFilter(model::TFrame& ioFrame, TComponent& ioComponent, const QString& iFilter) {
  if (!TakesFilters(ioComponent)) return false;
  QVariantList items = ioComponent.Value("Filters").toList();
  const auto found = std::find_if(items.begin(), items.end(), [&](const QVariant& v) {
    return v.toMap().value("Name").toString().trimmed().compare(iFilter.trimmed(), Qt::CaseInsensitive) == 0;
  });
  if (found != items.end())
    items.erase(found);
  else
    items << QVariantMap{{"Name", iFilter}};
  return ioFrame.SetProperty(ioComponent, "Filters", items);
}

// Keeps one entry for a name. The same colour again changes nothing, and a different one turns the
// entry yellow: "A=Red" and then A in green gives "A=Yellow", which stays yellow from then on.
void AddColorEntry(QStringList& ioList, const QString& iName, const QString& iColor) {
  if (iName.isEmpty()) return;
  const QString line = iName + "=" + iColor;
  if (ioList.contains(line)) return;
  for (QString& l : ioList)
    if (l.section('=', 0, 0) == iName) {
      l = iName + "=Yellow";
      return;
    }
  ioList << line;
}

namespace {

QWidget* WidgetOf(const widgets::TWorksheetView& iView, const TComponent& iComponent) {
  return iView.WidgetOf(iComponent);
}

}  // namespace

// False as soon as one stack on the way up shows another page, so a current inner tab does not
// count inside a hidden outer one. QTabWidget keeps its pages in a QStackedWidget and is covered
// by the same test.
bool IsOnActivePages(const widgets::TWorksheetView& iView, const TComponent& iComponent) {
  QWidget* w = WidgetOf(iView, iComponent);
  if (!w) return false;
  for (QWidget* child = w; child && child != &iView; child = child->parentWidget())
    if (auto* pages = qobject_cast<QStackedWidget*>(child->parentWidget()); pages && pages->currentWidget() != child)
      return false;
  return true;
}

// Turns the page at each level up to the view; a component without a widget changes nothing.
void BringToFront(const widgets::TWorksheetView& iView, const TComponent& iComponent) {
  QWidget* w = WidgetOf(iView, iComponent);
  for (QWidget* child = w; child && child != &iView; child = child->parentWidget()) {
    auto* pages = qobject_cast<QStackedWidget*>(child->parentWidget());
    if (!pages) continue;
    // Through its tabs, where it has them, so that they and whoever follows them see it.
    if (auto* tabs = qobject_cast<QTabWidget*>(pages->parentWidget()))
      tabs->setCurrentWidget(child);
    else
      pages->setCurrentWidget(child);
  }
}

// Adds 55 to each colour channel and stops at 255: 199 becomes 254, and 200 or more becomes 255.
// Alpha is kept. The conversion to ARGB32 lets a scan line be read as QRgb values, and writing to
// it leaves the caller's image as it was.
QImage Lightened(const QImage& iImage) {
  QImage image = iImage.convertToFormat(QImage::Format_ARGB32);
  // A table of the 256 channel values keeps the loop free of branches.
  uchar table[256];
  for (int v = 0; v < 256; ++v) table[v] = uchar(v < 200 ? v + 55 : 255);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = line[x];
      line[x] = qRgba(table[qRed(p)], table[qGreen(p)], table[qBlue(p)], qAlpha(p));
    }
  }
  return image;
}

// Takes null as well, since qobject_cast then gives null and the result is 255.
int ComponentImageIndex(const QObject* iObject) {
  const auto* c = qobject_cast<const TComponent*>(iObject);
  return c && c->Class().Image >= 0 ? c->Class().Image : 255;
}

// Sorted by name without regard to case, with equal names left in tree order. The frame itself is
// left out.
std::vector<TComponent*> OptionObjects(model::TFrame& iFrame, const QString& iOption) {
  std::vector<TComponent*> list;
  for (TComponent* c : iFrame.Tree())
    if (c != &iFrame && c->HasIntOption(iOption)) list.push_back(c);
  std::stable_sort(list.begin(), list.end(),
                   [](TComponent* a, TComponent* b) { return a->Name().compare(b->Name(), Qt::CaseInsensitive) < 0; });
  return list;
}

}  // namespace zelq::dialogs
