#pragma once
// The studio's start-up registration of what its worksheets name besides their components:
// the classes the worksheet and clipboard texts may hold (the pack's classes kept inside
// components, the dataset field classes of local tables, the studio's own worksheet classes),
// the two edit-property kinds, the print link of each printable class and the property editors
// of the inspector (167 registrations of 51 editors, by class and property or by type).
//
// The tables are data; RegisterStudioEditors puts the editors into the GUI registry, each with
// the value text its rows show and, where its dialog is built, the dialog it opens (the others
// are registered without a dialog: their rows show the value text and no button). A second
// call on the same registry does nothing. User-interface thread only.
#include <QString>
#include <functional>
#include <span>
#include <utility>

#include "zelq/widgets/WorksheetView.h"

namespace zelq::studio {

struct TPrintLink {
  const char* Component;
  const char* ReportLink;
  const char* DesignWindow;  // "" for none
};

struct TEditorRegistration {
  const char* Type;      // the property's type
  const char* Class;     // "" for a registration by type
  const char* Property;  // "" for a registration by type
  const char* Editor;
};

struct TStudioRegistration {
  std::span<const char* const> PackClasses;                             // kept inside components
  std::span<const char* const> FieldClasses;                            // of local memory tables
  std::span<const char* const> WorksheetClasses;                        // the studio's own
  std::span<const std::pair<const char*, const char*>> EditProperties;  // class, description
  std::span<const TPrintLink> PrintLinks;
  std::span<const TEditorRegistration> Editors;
};
const TStudioRegistration& StudioRegistrationTables();

// The print link of a component class, or null.
const TPrintLink* FindPrintLink(const QString& iClass);
// The class is named in the streaming lists.
bool IsStreamingClass(const QString& iClass);

// The studio's colour integer as the inspector shows it: clDefault, clNone, a standard colour's
// name, a system colour's name, else "$00BBGGRR".
QString StudioColorText(qlonglong iColor);
// A typed colour: one of those names (any case), "$" and hexadecimal digits, or a decimal
// number; false when it is none.
bool StudioColorFromText(const QString& iText, qlonglong& oColor);

// Registers every editor of the table (and the pack's colour editor of TColor rows); false when
// the registry has them already.
bool RegisterStudioEditors(widgets::TGuiRegistry& ioGui);

}  // namespace zelq::studio
