#pragma once
// The inspectors' default property lists of both programs, as data: for each class that an
// inspector may show, the properties it shows until the user asks for "All".
//
// The studio's rows name full paths in a short notation: "P [Q, R [S]]" stands for the paths P,
// P.Q, P.R and P.R.S, so every list names the parents of its nested paths (the inspector never
// shows a row whose parent is hidden); a set's members are paths below the set
// ("SortOptions.soDesc"). A list holding only "Dummy" matches no property: such objects show no
// rows. The presenter's rows name the properties of one level; a nested object gets the list of
// its own class.
//
// An object gets the rows of its class and of its ancestors, in table order, joined; an object
// of no listed class gets an empty list, which means every property. Paths are compared without
// regard to case. The kind table carries each component class's own part as its InspectorList
// column (ListColumn); TClassRegistry::InspectorPaths joins a class's column with its
// ancestors', which gives the same as walking the table (the tests hold the two together).
// Pure data and functions; any thread.
#include <QString>
#include <QStringList>
#include <functional>
#include <span>

namespace zelq::model {

enum TListCondition {
  lcAlways,               // the row's second part never applies (it has none)
  lcOwnClass,             // the second part applies when the object is of OwnClass
  lcNumberColumnSummary,  // the second part applies to a summary item of a number column
};

struct TInspectorListRow {
  const char* Class;  // the tested class
  const char* Paths;  // in the notation above
  TListCondition Condition = lcAlways;
  const char* OwnClass = nullptr;  // lcOwnClass: the class that also gets OwnPaths
  const char* OwnPaths = nullptr;
};

// "P [Q, R [S]]" as the paths P, P.Q, P.R, P.R.S, in written order; blanks around names are
// dropped, empty names skipped.
QStringList ExpandPaths(const QString& iNotation);

// The studio's 80 rows and the presenter's 40, in the order they are tested.
std::span<const TInspectorListRow> StudioInspectorRows();
std::span<const TInspectorListRow> PresenterInspectorRows();

// The paths an object shows by default: every row whose class is in iClasses (the object's
// class and its ancestors), in table order, joined, sorted without regard to case, each once.
// iHolds answers the conditions of second parts other than lcOwnClass (none: they do not hold).
QStringList InspectorPathsFor(std::span<const TInspectorListRow> iRows, const QStringList& iClasses,
                              const std::function<bool(TListCondition)>& iHolds = {});

// The part of the table that belongs to one class: its rows' paths and the second parts that
// name it as OwnClass (the kind table's InspectorList column of that class).
QStringList ListColumn(std::span<const TInspectorListRow> iRows, const QString& iClass);
inline QStringList StudioListColumn(const QString& iClass) { return ListColumn(StudioInspectorRows(), iClass); }
inline QStringList PresenterListColumn(const QString& iClass) { return ListColumn(PresenterInspectorRows(), iClass); }

// Sorted without regard to case, each path once (the first spelling kept).
QStringList SortedOnce(QStringList iPaths);

// The lists name the class libraries' paths; the worksheet files keep some of those objects in
// the base vocabulary both programs write (Font, WordWrap). The paths as the tables hold them:
// in the studio a path below "Style.Font" is the same path below "Font" unless the class has a
// font of its own there (iHolds of "Style.Font": the label shows its font below Style), and a
// class that draws itself (no "Properties" of a pack control) shows its own Alignment for the
// pack's "Properties.Alignment.Horz", and no bare "Style" group without a style of its own; in the
// presenter "TextSettings" (font, font colour, alignment and word wrap of the text) also shows
// Font (its Color being the font colour) and WordWrap where the class keeps them there (iHolds,
// when given, tells; the data views keep theirs below TextSettings itself).
// Sorted, each once.
QStringList VocabularyPaths(const QStringList& iPaths, bool iStudio,
                            const std::function<bool(const QString&)>& iHolds = {});

// The display formats the format rows and dialogs of both programs suggest: the item formats
// ("Name", "Caption1" ... "Attribute="), the number formats ("#,##0" ... "#,##0.0000") and the
// percent formats ("#,##0 %" ... "#,##0.00 %").
const QStringList& ItemFormats();
const QStringList& NumberFormats();
const QStringList& PercentFormats();

}  // namespace zelq::model
