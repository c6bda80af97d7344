#pragma once
// The functions that workbook formulas can use, as the function catalogue and the link wizard
// list them: each one's localizer key, name, parameter text and description, and the category
// it is listed under. Function names stay English in every language, so a formula reads the
// same in every studio.
#include <QString>
#include <QStringList>
#include <vector>

#include "zelq/sheet/Functions.h"

namespace zelq::studio::sheetedit {

struct TCatalogueEntry {
  QString Key;  // "sfnAbs", "sfnWeibull_Dist", "sfnXValueFormat"
  QString Name;
  char Category = 0;  // F, D, M, S, L, T, G, I, C; X for the program's own
  QString Parameters;
  QString Description;
  QString Syntax() const { return Name + Parameters; }
};

// The 261 built-ins in catalogue order, then the program's ten.
const std::vector<TCatalogueEntry>& Catalogue();
const TCatalogueEntry* FindEntry(const QString& iName);

struct TCategory {
  const char* Value;
  const char* Caption;  // shown through the translation
  char Letter;          // 0: All and Recent, which are not by type
};
const std::vector<TCategory>& Categories();

// A row of the catalogue's list: Found when the catalogue holds a syntax and description.
struct TListedFunction {
  int Sort = 0;
  bool Found = false;
  QString Name;
};
// The rows of a category, sorted by Sort and Name: "All" is every function of the registry,
// "Recent" the names of iRecent in their order, "Extensions" the program's own functions.
std::vector<TListedFunction> CategoryFunctions(const QString& iCategory, const sheet::TFunctionRegistry& iRegistry,
                                               const QStringList& iRecent);

// The recent names as read from the settings: at most 21, each known to the registry.
QStringList CleanRecent(const QStringList& iRead, const sheet::TFunctionRegistry& iRegistry);
// The list after inserting iName: once, first, after at most 20 others.
QStringList AddRecent(const QStringList& iRecent, const QString& iName);
// The syntax as the line receives it: no blanks.
QString InsertText(const QString& iSyntax);

}  // namespace zelq::studio::sheetedit
