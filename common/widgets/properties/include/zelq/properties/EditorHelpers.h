#pragma once
// Routines that the editor windows, pickers and data components of both programs share:
//
// 1. the placement of editor windows: each remembers its place, size and page per kind of
//    edited object (the studio under "Editor\" + the edited object's class with Top, Left,
//    Height, Width, Page; the presenter under the editor's class, "." and the edited object's
//    class with Top, Left, Height, Width, Tab), and a new one never opens exactly over another
//    editor (or, in the studio, tool) window: it moves 24 pixels right and down until free;
// 2. silent lookups of model names on the server (a failed request, a reply without the named
//    columns or an empty table name gives empty lists and shows nothing);
// 3. the filter components of a worksheet (through model::IFilter) and the default filters
//    a data component takes when it is dropped.
// The two programs' rules differ where noted; each passes its own. User-interface thread only;
// the lookups block it while their request runs.
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "zelq/client/IniStore.h"
#include "zelq/client/Session.h"
#include "zelq/model/Frame.h"

class QTabWidget;
class QWidget;

namespace zelq::inspector {

enum THelperProgram { hpStudioRules, hpPresenterRules };

// ---- placement ----

// Where the editors' placement is kept: the program's settings store, read and written whole.
struct TEditorStore {
  std::function<client::TIniStore()> Load;
  std::function<void(const client::TIniStore&)> Save;
};
void SetEditorStore(TEditorStore iStore);
// The store as it is now (empty without one), and written back (nothing without one).
client::TIniStore LoadEditorStore();
void SaveEditorStore(const client::TIniStore& iStore);

// The section of one kind of editor: "Editor\" + the edited class (studio), or the editor's
// form name (its class without "T"), "." and the edited class (presenter: "TEditorTableForm.TIntTable").
QString EditorSection(THelperProgram iProgram, const QWidget& iForm, const QString& iEditedClass);
// Only for a visible window: its place, size and page (-1 without pages).
void SaveEditorPosition(THelperProgram iProgram, const QWidget& iForm, const QString& iEditedClass,
                        const QTabWidget* iPages = nullptr);
// The stored place (the window's own as defaults), the stored page when it is in range, then
// the cascade and, in the studio, the window kept fully on its screen.
void LoadEditorPosition(THelperProgram iProgram, QWidget& iForm, const QString& iEditedClass,
                        QTabWidget* iPages = nullptr);
// Moves the window 24 pixels right and down while another top-level editor window (a tool
// window too, in the studio) has exactly its top-left corner.
void CascadeEditor(THelperProgram iProgram, QWidget& iForm);

// ---- lookups ----

struct TLookup {
  client::IRequestRunner& Runner;
  client::TConnection& Connection;
  THelperProgram Program = hpStudioRules;
};

// The ten caption names of a dimension: "Caption 1" ... "Caption 10" (translated), each
// replaced by the dimension's non-empty CaptionTextN when the reply has them all (studio).
std::array<QString, 10> LoadDimensionCaptions(const TLookup& iLookup, const QString& iDimension);
QStringList LoadDimensions(const TLookup& iLookup);
QStringList LoadFixedDimensions(const TLookup& iLookup);
// The date and the time dimensions of the database.
std::pair<QStringList, QStringList> LoadDateTimeDimensions(const TLookup& iLookup);
QStringList LoadTableDateDimensions(const TLookup& iLookup, const QString& iTable);
QStringList LoadItems(const TLookup& iLookup, const QString& iDimension, int iMaximum);
QStringList LoadTrees(const TLookup& iLookup, const QString& iDimension);
QStringList LoadSubtrees(const TLookup& iLookup, const QString& iDimension, const QString& iTree);
QStringList LoadTables(const TLookup& iLookup);
QStringList LoadSubtables(const TLookup& iLookup, const QString& iTable);

// The fields of a table by kind, and the dimensions its fixed date and time fields convert to.
struct TTableFields {
  QStringList Dimensions, Doubles, Strings, Dates, Times;
};
// iDates: the dates and times lists are wanted; iAddFixed: the fixed dimensions that a date or
// time field admits join the dimensions.
TTableFields LoadTableFields(const TLookup& iLookup, const QString& iTable, bool iDates, bool iAddFixed);
QStringList LoadTableDimensions(const TLookup& iLookup, const QString& iTable);
QStringList LoadTableDimensionsAndDates(const TLookup& iLookup, const QString& iTable, bool iAddFixed);

// ---- worksheet filters ----

// The filter's name and, when it has one, " (" + its reference + ")".
QString FilterCaption(const QString& iName, const QString& iReference);
// Every filter component of the worksheet with its caption, sorted by caption without regard
// to case.
std::vector<std::pair<QString, model::TComponent*>> LoadFormFilters(model::TFrame& iFrame);
// The filter list (items with Name) with one entry for every filter of the worksheet appended.
QVariantList AddAllFilters(model::TFrame& iFrame, const QVariantList& iFilters);
// The default filters of a data component that reads iTable: nothing when the table is empty or
// the list holds an entry already; else the worksheet's filters that fit the table appended.
// The studio takes a field filter on one of the table's number or text fields; the presenter
// takes no field filter.
QVariantList AddTableFilters(const TLookup& iLookup, model::TFrame& iFrame, const QVariantList& iFilters,
                             const QString& iTable);

}  // namespace zelq::inspector
