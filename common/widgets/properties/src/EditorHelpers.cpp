/*
 * Remembers where property editor windows stood and which tab they showed, and fetches the name
 * lists offered in their fields by running SHOW commands on the connection. The window half goes
 * through one process-wide pair of load and save callbacks, so no position is kept until
 * SetEditorStore has supplied them. The lookup half builds a command, runs it silently and reads
 * the reply's columns by field name; a failed request or a missing column gives an empty or
 * default result, not an error. The filter functions at the end match those lists against the
 * filter components found in a frame.
 */
#include "zelq/properties/EditorHelpers.h"

#include <QApplication>
#include <QScreen>
#include <QTabWidget>
#include <QWidget>
#include <algorithm>
#include <set>

#include "zelq/model/Filter.h"
#include "zelq/model/Language.h"
#include "zelq/widgets/SmallDialogs.h"

namespace zelq::inspector {

namespace {

// A function-local static is built on first use, so it does not depend on the initialisation order
// of other source files. Either callback may be empty, which is why the functions below test them
// before a call.
TEditorStore& Store() {
  static TEditorStore store;
  return store;
}

std::string S(const QString& iText) { return iText.toStdString(); }
QString Q(const std::string& iText) { return QString::fromStdString(iText); }

// Names that differ only in case compare as equal, so a stable sort keeps them in their earlier
// order.
bool LessCi(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; }

// One silent request; the reply's table, or null when it failed.
const client::TCommandTable* Ask(const TLookup& iLookup, client::TCommand& ioCommand) {
  // The table comes from ioCommand, so a caller must keep the command alive for as long as it
  // reads the table.
  return iLookup.Runner.Run(ioCommand, false) ? &ioCommand.Table() : nullptr;
}

// The values of one column, in reply order; empty when the column is missing.
QStringList Column(const client::TCommandTable* iTable, const char* iField) {
  QStringList list;
  // A null table is accepted, so the result of Ask can be passed straight in.
  if (!iTable) return list;
  const int f = iTable->FindIndex(iField);
  if (f < 0) return list;
  for (int r = 0; r < iTable->RecordCount(); ++r) list << Q(iTable->Value(r, f).AsString());
  return list;
}

// Runs one command and keeps a single column of its reply. A failed request, a missing column and
// a reply without records all end as an empty list, so the caller cannot tell them apart.
QStringList Names(const TLookup& iLookup, std::vector<std::string> iLines, const char* iField) {
  client::TCommand command(iLookup.Connection, true);
  command.Input() = std::move(iLines);
  return Column(Ask(iLookup, command), iField);
}

// For example, DIMENSION and Store give DIMENSION=[Store].
std::string Bracketed(const char* iName, const QString& iValue) { return std::string(iName) + "=[" + S(iValue) + "]"; }

bool GroupIs(THelperProgram iProgram, const QString& iGroup, const char* iWanted) {
  // The studio compares the trimmed group in any case, the presenter exactly.
  return iProgram == hpStudioRules ? iGroup.trimmed().compare(QLatin1String(iWanted), Qt::CaseInsensitive) == 0
                                   : iGroup == QLatin1String(iWanted);
}

}  // namespace

void SetEditorStore(TEditorStore iStore) { Store() = std::move(iStore); }

// Without a load callback the caller gets a default-constructed store and need not handle a
// missing one.
client::TIniStore LoadEditorStore() { return Store().Load ? Store().Load() : client::TIniStore(); }

void SaveEditorStore(const client::TIniStore& iStore) {
  if (Store().Save) Store().Save(iStore);
}

// Names the section that holds one window's position. For the edited class TChart the studio rules
// give Editor\TChart whatever the form is; otherwise a form with the object name EditorForm gives
// TEditorForm.TChart. Saving and loading both take the name from here, so a change of the scheme
// loses the positions stored under the old one.
QString EditorSection(THelperProgram iProgram, const QWidget& iForm, const QString& iEditedClass) {
  if (iProgram == hpStudioRules) return "Editor\\" + iEditedClass;
  return "T" + iForm.objectName() + "." + iEditedClass;
}

void SaveEditorPosition(THelperProgram iProgram, const QWidget& iForm, const QString& iEditedClass,
                        const QTabWidget* iPages) {
  // A hidden form is skipped, so its geometry does not replace the stored position.
  if (!iForm.isVisible() || !Store().Load || !Store().Save) return;
  // The whole store is read, changed and handed back, so the sections of other windows are carried
  // along into the save.
  client::TIniStore store = Store().Load();
  const std::string section = S(EditorSection(iProgram, iForm, iEditedClass));
  const QRect g = iForm.geometry();
  store.WriteInteger(section, "Top", g.top());
  store.WriteInteger(section, "Left", g.left());
  store.WriteInteger(section, "Height", g.height());
  store.WriteInteger(section, "Width", g.width());
  // Without a tab widget -1 is written, which the range test in LoadEditorPosition ignores.
  store.WriteInteger(section, iProgram == hpStudioRules ? "Page" : "Tab", iPages ? iPages->currentIndex() : -1);
  Store().Save(store);
}

// Restores position and page, then moves the form clear of other editors. The order matters: the
// cascade compares the restored corner, and under the studio rules the screen check comes last
// because a cascade step may have pushed the form past an edge.
void LoadEditorPosition(THelperProgram iProgram, QWidget& iForm, const QString& iEditedClass, QTabWidget* iPages) {
  if (Store().Load) {
    const client::TIniStore store = Store().Load();
    const std::string section = S(EditorSection(iProgram, iForm, iEditedClass));
    // The present geometry is the default for each key, so a first opening, or a section holding
    // only some of the values, keeps what the form already has.
    const QRect g = iForm.geometry();
    const int top = store.ReadInteger(section, "Top", g.top());
    const int left = store.ReadInteger(section, "Left", g.left());
    // A stored extent of 0 or less becomes 1, so the form is not given an empty rectangle.
    const int height = std::max(1, store.ReadInteger(section, "Height", g.height()));
    const int width = std::max(1, store.ReadInteger(section, "Width", g.width()));
    iForm.setGeometry(left, top, width, height);
    if (iPages) {
      const int current = iPages->currentIndex();
      // With no page stored, the studio rules stay on the current tab while the other program goes
      // to the first one.
      const int page = store.ReadInteger(section, iProgram == hpStudioRules ? "Page" : "Tab",
                                         iProgram == hpStudioRules ? current : 0);
      // The stored index may come from a window that had more tabs; the current tab then stays.
      if (page >= 0 && page < iPages->count()) iPages->setCurrentIndex(page);
    }
  }
  CascadeEditor(iProgram, iForm);
  if (iProgram == hpStudioRules) widgets::KeepFormOnScreen(iForm);
}

// Shifts the form by 24 pixels right and down until no other visible editor has the same top-left
// corner. The scan starts again after each shift, because the new corner may meet a window already
// passed: with editors at (100,100) and (124,124), a form at (100,100) ends at (148,148). All
// shifts go the same way and the windows are finite in number, so the loop ends.
void CascadeEditor(THelperProgram iProgram, QWidget& iForm) {
  // Editors are recognised by the start of their object name, so a new editor window takes part
  // only if it is named accordingly. Names starting with Tool count under the studio rules alone.
  auto isEditor = [&](const QWidget* w) {
    const QString name = w->objectName();
    return name.startsWith("Editor") || (iProgram == hpStudioRules && name.startsWith("Tool"));
  };
  for (bool moved = true; moved;) {
    moved = false;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w == &iForm || !w->isVisible() || !isEditor(w)) continue;
      if (w->geometry().topLeft() == iForm.geometry().topLeft()) {
        // In the same coordinates as the comparison (the client area's), whatever the frame.
        iForm.setGeometry(iForm.geometry().translated(24, 24));
        moved = true;
        break;
      }
    }
  }
}

// ---- lookups ----

std::array<QString, 10> LoadDimensionCaptions(const TLookup& iLookup, const QString& iDimension) {
  std::array<QString, 10> captions;
  // The translated defaults are filled in first, so each early return below already gives ten
  // usable captions.
  captions = {model::LnStr("Caption 1"), model::LnStr("Caption 2"), model::LnStr("Caption 3"),
              model::LnStr("Caption 4"), model::LnStr("Caption 5"), model::LnStr("Caption 6"),
              model::LnStr("Caption 7"), model::LnStr("Caption 8"), model::LnStr("Caption 9"),
              model::LnStr("Caption 10")};
  client::TCommand command(iLookup.Connection, true);
  command.Input() = {"SHOW DIMENSION", Bracketed("DIMENSION", iDimension)};
  const client::TCommandTable* table = Ask(iLookup, command);
  if (!table || table->RecordCount() < 1) return captions;
  // All ten fields are located before any caption is replaced, so a reply lacking one of them
  // leaves the defaults whole instead of a mixture.
  std::array<int, 10> fields;
  for (int i = 0; i < 10; ++i) {
    // Field names count from 1 and the array from 0: element 0 reads CaptionText1, element 9
    // CaptionText10.
    fields[std::size_t(i)] = table->FindIndex("CaptionText" + std::to_string(i + 1));
    if (fields[std::size_t(i)] < 0) return captions;
  }
  for (int i = 0; i < 10; ++i) {
    const QString text = Q(table->Value(0, fields[std::size_t(i)]).AsString());
    // An empty text in the reply leaves the default caption in place.
    if (!text.isEmpty()) captions[std::size_t(i)] = text;
  }
  return captions;
}

namespace {
// SHOW DIMENSIONS with the columns asked for; false when the reply lacks one.
bool Dimensions(const TLookup& iLookup, std::vector<QStringList>& oColumns,
                std::initializer_list<const char*> iFields) {
  client::TCommand command(iLookup.Connection, true);
  command.Input() = {"SHOW DIMENSIONS"};
  const client::TCommandTable* table = Ask(iLookup, command);
  if (!table) return false;
  for (const char* f : iFields) {
    if (table->FindIndex(f) < 0) return false;
    // Columns are appended in the order asked for, so callers address them by position, c[0] being
    // the first. Each has one entry per record, so the same row index fits all of them. When false
    // is returned, oColumns may already hold the columns found before the missing one.
    oColumns.push_back(Column(table, f));
  }
  return true;
}
// 1 and True in any case count as true; everything else, empty text included, counts as false.
bool IsTrue(const QString& iText) { return iText == "1" || iText.compare("True", Qt::CaseInsensitive) == 0; }
}  // namespace

// Fixed is requested although only the names are returned, so a reply without that column gives an
// empty list here just as in LoadFixedDimensions.
QStringList LoadDimensions(const TLookup& iLookup) {
  std::vector<QStringList> c;
  return Dimensions(iLookup, c, {"Dimension", "Fixed"}) ? c[0] : QStringList();
}

QStringList LoadFixedDimensions(const TLookup& iLookup) {
  std::vector<QStringList> c;
  QStringList list;
  if (!Dimensions(iLookup, c, {"Dimension", "Fixed"})) return list;
  for (qsizetype i = 0; i < c[0].size(); ++i)
    if (IsTrue(c[1][i])) list << c[0][i];
  return list;
}

// Splits the dimensions by group, dates into first and times into second; those of other groups
// appear in neither. Under the studio rules a group written " date " still matches, while the
// other program needs exactly Date.
std::pair<QStringList, QStringList> LoadDateTimeDimensions(const TLookup& iLookup) {
  std::vector<QStringList> c;
  std::pair<QStringList, QStringList> lists;
  if (!Dimensions(iLookup, c, {"Dimension", "Group"})) return lists;
  for (qsizetype i = 0; i < c[0].size(); ++i) {
    if (GroupIs(iLookup.Program, c[1][i], iLookup.Program == hpStudioRules ? "DATE" : "Date")) lists.first << c[0][i];
    if (GroupIs(iLookup.Program, c[1][i], iLookup.Program == hpStudioRules ? "TIME" : "Time")) lists.second << c[0][i];
  }
  return lists;
}

// Offers date or time dimensions only when the table has a fixed dimension of that group. The
// table's reply merely tells which groups occur; the names come from the general dimension list,
// so the result can hold dimensions the table itself does not name. Dates come before times.
QStringList LoadTableDateDimensions(const TLookup& iLookup, const QString& iTable) {
  QStringList list;
  const QString table = iTable.trimmed();
  if (table.isEmpty()) return list;
  client::TCommand command(iLookup.Connection, true);
  command.Input() = {"SHOW TABLE FIELDS", Bracketed("TABLE", table)};
  const client::TCommandTable* t = Ask(iLookup, command);
  const QStringList kind = Column(t, "Kind"), group = Column(t, "Group"), fixed = Column(t, "Fixed");
  // Column returns an empty list for a missing field, so comparing the sizes detects an absent
  // Group or Fixed before the loop indexes them. An empty Kind covers a failed request as well as
  // a table without fields.
  if (kind.isEmpty() || group.size() != kind.size() || fixed.size() != kind.size()) return list;
  bool date = false, time = false;
  for (qsizetype i = 0; i < kind.size(); ++i) {
    if (kind[i] != "Dimension" || !IsTrue(fixed[i])) continue;
    date = date || group[i] == "Date";
    time = time || group[i] == "Time";
  }
  // A table with neither group needs no second request.
  if (!date && !time) return list;
  const auto [dates, times] = LoadDateTimeDimensions(iLookup);
  if (date) list += dates;
  if (time) list += times;
  return list;
}

// The limit travels in the request as MAXRECORDS; nothing is cut off here, so the list is as long
// as the reply.
QStringList LoadItems(const TLookup& iLookup, const QString& iDimension, int iMaximum) {
  return Names(iLookup, {"SHOW ITEMS", Bracketed("DIMENSION", iDimension), "MAXRECORDS=" + std::to_string(iMaximum)},
               "Item");
}

QStringList LoadTrees(const TLookup& iLookup, const QString& iDimension) {
  // The studio names the dimension without brackets here, unlike its other lookups.
  const std::string dimension =
      iLookup.Program == hpStudioRules ? "DIMENSION=" + S(iDimension) : Bracketed("DIMENSION", iDimension);
  return Names(iLookup, {"SHOW TREES", dimension, "MAXRECORDS=0"}, "Tree");
}

QStringList LoadSubtrees(const TLookup& iLookup, const QString& iDimension, const QString& iTree) {
  return Names(iLookup, {"SHOW SUBTREES", Bracketed("DIMENSION", iDimension), Bracketed("TREE", iTree)}, "Subtree");
}

QStringList LoadTables(const TLookup& iLookup) {
  QStringList list = Names(iLookup, {"SHOW TABLES"}, "Table");
  // Otherwise the tables stay in the order of the reply.
  if (iLookup.Program == hpStudioRules) std::stable_sort(list.begin(), list.end(), LessCi);
  return list;
}

QStringList LoadSubtables(const TLookup& iLookup, const QString& iTable) {
  return Names(iLookup, {"SHOW SUBTABLES", Bracketed("TABLE", iTable)}, "Subtable");
}

// Sorts a table's fields by kind and, on request, adds names from the general dimension list.
// iDates fills Dates and Times, iAddFixed appends fixed dimensions to Dimensions, and both take
// effect only if the table has a fixed field in the group Date or Time. A blank table name, a
// failed request or a missing column gives empty lists; if only the second request fails, the
// fields found so far are returned.
TTableFields LoadTableFields(const TLookup& iLookup, const QString& iTable, bool iDates, bool iAddFixed) {
  TTableFields fields;
  const QString table = iTable.trimmed();
  if (table.isEmpty()) return fields;
  client::TCommand command(iLookup.Connection, true);
  command.Input() = {"SHOW TABLE FIELDS", Bracketed("TABLE", table)};
  const client::TCommandTable* t = Ask(iLookup, command);
  if (!t) return fields;
  // All four columns must exist, because the loop below reads them with one shared index.
  for (const char* f : {"Kind", "Name", "Group", "Fixed"})
    if (t->FindIndex(f) < 0) return fields;
  const QStringList kind = Column(t, "Kind"), name = Column(t, "Name"), group = Column(t, "Group"),
                    fixed = Column(t, "Fixed");
  bool date = false, time = false;
  for (qsizetype i = 0; i < kind.size(); ++i) {
    if (kind[i] == "Dimension") fields.Dimensions << name[i];
    if (kind[i] == "Double") fields.Doubles << name[i];
    if (kind[i] == "String") fields.Strings << name[i];
    if (IsTrue(fixed[i])) {
      date = date || group[i] == "Date";
      time = time || group[i] == "Time";
    }
  }
  if ((!iDates && !iAddFixed) || (!date && !time)) return fields;
  std::vector<QStringList> c;
  if (!Dimensions(iLookup, c, {"Dimension", "Group", "Fixed"})) return fields;
  for (qsizetype i = 0; i < c[0].size(); ++i) {
    if (!IsTrue(c[2][i])) continue;
    if (iDates && date && c[1][i] == "Date") fields.Dates << c[0][i];
    if (iDates && time && c[1][i] == "Time") fields.Times << c[0][i];
    // Once the table has a fixed date or time field, fixed dimensions of every group are added.
    // The comparison ignores case, so Year is not added beside an existing year.
    if (iAddFixed && !fields.Dimensions.contains(c[0][i], Qt::CaseInsensitive)) fields.Dimensions << c[0][i];
  }
  return fields;
}

// With both switches off, LoadTableFields stops after its first request, so only dimensions named
// by the table itself are returned.
QStringList LoadTableDimensions(const TLookup& iLookup, const QString& iTable) {
  return LoadTableFields(iLookup, iTable, false, false).Dimensions;
}

QStringList LoadTableDimensionsAndDates(const TLookup& iLookup, const QString& iTable, bool iAddFixed) {
  return LoadTableFields(iLookup, iTable, false, iAddFixed).Dimensions;
}

// ---- worksheet filters ----

QString FilterCaption(const QString& iName, const QString& iReference) {
  // For example, the name Filter1 with the reference Store gives Filter1 (Store).
  return iReference.isEmpty() ? iName : iName + " (" + iReference + ")";
}

// Collects the frame's components that FilterOf recognises, sorted by caption without regard to
// case. The list does not own the pointers; they are good only while the components exist.
std::vector<std::pair<QString, model::TComponent*>> LoadFormFilters(model::TFrame& iFrame) {
  std::vector<std::pair<QString, model::TComponent*>> list;
  for (model::TComponent* c : iFrame.Tree()) {
    if (c == &iFrame) continue;
    if (const model::IFilter* f = model::FilterOf(c))
      list.emplace_back(FilterCaption(c->Name(), f->FilterReference()), c);
  }
  std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return LessCi(a.first, b.first); });
  return list;
}

// Appends all filters of the frame after the given ones, without looking whether a filter is
// already listed.
QVariantList AddAllFilters(model::TFrame& iFrame, const QVariantList& iFilters) {
  QVariantList list = iFilters;
  for (const auto& [caption, filter] : LoadFormFilters(iFrame)) list << QVariantMap{{"Name", filter->Name()}};
  return list;
}

// Proposes filters only while none has been chosen: a non-empty list, or a blank table name,
// returns the input unchanged. A filter fits when its dimension belongs to the table, or when it
// is a date dimension and the table has one too, and likewise for times. With Day in the table and
// both Day and Month in the date group, a filter on Month is accepted.
QVariantList AddTableFilters(const TLookup& iLookup, model::TFrame& iFrame, const QVariantList& iFilters,
                             const QString& iTable) {
  if (iTable.trimmed().isEmpty() || !iFilters.isEmpty()) return iFilters;
  const TTableFields fields = LoadTableFields(iLookup, iTable, false, true);
  const auto [dates, times] = LoadDateTimeDimensions(iLookup);
  auto has = [](const QStringList& iList, const QString& iName) { return iList.contains(iName, Qt::CaseInsensitive); };
  bool hasDate = false, hasTime = false;
  for (const QString& d : fields.Dimensions) {
    hasDate = hasDate || has(dates, d);
    hasTime = hasTime || has(times, d);
  }
  QVariantList list = iFilters;
  for (const auto& [caption, component] : LoadFormFilters(iFrame)) {
    // LoadFormFilters kept only components for which FilterOf gave a filter, so the pointer is
    // used without a test.
    const model::IFilter* f = model::FilterOf(component);
    bool fits;
    // A field filter is matched by its reference against the number and text fields, and only
    // under the studio rules; other filters are matched by dimension.
    if (f->FilterKind() == model::fkFieldFilter) {
      fits = iLookup.Program == hpStudioRules &&
             (has(fields.Doubles, f->FilterReference()) || has(fields.Strings, f->FilterReference()));
    } else {
      const QString dimension = f->FilterDimension();
      fits =
          (hasDate && has(dates, dimension)) || (hasTime && has(times, dimension)) || has(fields.Dimensions, dimension);
    }
    if (fits) list << QVariantMap{{"Name", component->Name()}};
  }
  return list;
}

}  // namespace zelq::inspector
