#pragma once
// The studio's start-up registration of what its worksheets name besides their components:
// the classes the worksheet and clipboard texts may hold (the pack's classes kept inside
// components, the dataset field classes of local tables, the studio's own worksheet classes),
// the two edit-property kinds, and the inspector's table of editors: what each editor id shows
// and opens, and the editors of rows by property type. Which kind's property an editor serves is
// a column of the kind's row (model::TComponentClass::Editors), as is the print link of a kind's
// grid (Print).
//
// RegisterStudioEditors puts the kinds' editors and the type rows into the GUI registry, each
// with the value text its rows show and, where its dialog is built, the dialog it opens (the
// others are registered without a dialog: their rows show the value text and no button). A
// second call on the same registry does nothing. User-interface thread only.
#include <QString>
#include <functional>
#include <span>
#include <utility>

#include "zelq/widgets/KindTable.h"

namespace zelq::studio {

struct TEditorRegistration {
  const char* Type;  // the property's type
  const char* Editor;
};

struct TStudioRegistration {
  std::span<const char* const> PackClasses;                             // kept inside components
  std::span<const char* const> FieldClasses;                            // of local memory tables
  std::span<const char* const> WorksheetClasses;                        // the studio's own
  std::span<const std::pair<const char*, const char*>> EditProperties;  // class, description
  std::span<const TEditorRegistration> TypeEditors;
};
const TStudioRegistration& StudioRegistrationTables();

// What the window an editor opens prints (the visual script editor's formula canvas), or nothing.
model::TPrintLink EditorPrintLink(const QString& iEditor);
// The ids of the studio's editors, in name order.
QStringList StudioEditorIds();
// The class is named in the streaming lists.
bool IsStreamingClass(const QString& iClass);

// The studio's colour integer as the inspector shows it: clDefault, clNone, a standard colour's
// name, a system colour's name, else "$00BBGGRR".
QString StudioColorText(qlonglong iColor);
// A typed colour: one of those names (any case), "$" and hexadecimal digits, or a decimal
// number; false when it is none.
bool StudioColorFromText(const QString& iText, qlonglong& oColor);

// Registers the editors of the classes' rows, those of the type rows and the pack's colour
// editor of TColor rows; false when the registry has them already.
bool RegisterStudioEditors(widgets::TGuiRegistry& ioGui, const model::TClassRegistry& iClasses);

}  // namespace zelq::studio
