#pragma once
// The pickers of the database model's objects, for both programs (the context's program picks
// its rules): a table, a dimension, a dimension of a table, a dimension with one of its trees
// (for a tree component or a tree filter), a subtable, a subtree, and the division of shown
// numbers. Each function gives the picker's controller, loaded; TPickerDialog (desktop, modal)
// or TAppPickerDialog (phone) shows it.
//
// Where the programs differ: the studio focuses the last row equal to the current value, or the
// first row, and says "No table selected." and the like; the presenter selects the equal row or
// none, sorts every list but the trees by text and says "Nothing selected." where the studio
// names what is missing. The presenter's pickers that a worksheet button opens give the button
// their choice as its text when the button replaces its text (ReplaceText); the studio's leave
// the choice in the dialogs' result text, which its button actions put into a button that
// replaces its caption.
#include "zelq/client/ComponentTexts.h"
#include "zelq/pickers/PickerCore.h"

namespace zelq::pickers {

// "Table": the tables of the database; OK writes "Table".
std::unique_ptr<TPicker> TableReference(const TPickerContext& iContext, const model::TInspectorTarget& iObject,
                                        const QString& iTable);
// "Dimension": every dimension; OK writes "Reference" when the object has it, else (studio)
// "Dimension".
std::unique_ptr<TPicker> DimensionReference(const TPickerContext& iContext, const model::TInspectorTarget& iObject,
                                            const QString& iDimension);
// "Dimension": the dimension fields of the table the object's "Table" names; OK writes
// "Reference".
std::unique_ptr<TPicker> TableDimensionReference(const TPickerContext& iContext, const model::TInspectorTarget& iObject,
                                                 const QString& iDimension);
// "Tree" of a tree component: the dimensions of iTable (with the calendar and clock dimensions
// its date and time fields admit; every dimension when iTable is empty), the trees of the
// chosen one; OK writes "Tree" as dimension "=" tree and leaves the tree's name as the result.
std::unique_ptr<TPicker> TreeReference(const TPickerContext& iContext, const model::TInspectorTarget& iObject,
                                       const QString& iTree, const QString& iTable,
                                       model::TComponent* iSender = nullptr);
// "Tree" of a tree filter: every dimension and its trees; OK writes the filter's "Reference".
std::unique_ptr<TPicker> TreeFilterReference(const TPickerContext& iContext, const model::TInspectorTarget& iFilter);
// "Subtable": the subtables of iTable; None empties "Subtable".
std::unique_ptr<TPicker> SubtableReference(const TPickerContext& iContext, const model::TInspectorTarget& iObject,
                                           const QString& iTable, const QString& iSubtable,
                                           model::TComponent* iSender = nullptr);
// "Subtree": the subtrees of a dimension's tree (none unless both are given); None empties
// "Subtree".
std::unique_ptr<TPicker> SubtreeReference(const TPickerContext& iContext, const model::TInspectorTarget& iObject,
                                          const QString& iDimension, const QString& iTree, const QString& iSubtree,
                                          model::TComponent* iSender = nullptr);

// The presenter's subtable and subtree pickers of a component (its "Table" and "Subtable", or
// its "Tree" or a tree filter's "Reference" and its "Subtree"), desktop and phone.
std::unique_ptr<TPicker> ComponentSubtable(const TPickerContext& iContext, model::TComponent& iObject,
                                           model::TComponent* iSender, bool iPhone);
std::unique_ptr<TPicker> ComponentSubtree(const TPickerContext& iContext, model::TComponent& iObject,
                                          model::TComponent* iSender, bool iPhone);

// "Division": the six divisions; OK gives the component named iName of the sender's worksheet
// (every component there, when the name is blank) the division, and leaves "[" + its caption
// + "]" as the result (and, in the presenter, as the text of a sender that replaces its text).
std::unique_ptr<TPicker> DivisionPicker(const TPickerContext& iContext, model::TComponent* iSender,
                                        const QString& iName, bool iPhone = false);
// The division for one component, or for every component of the sender's worksheet when iName
// is blank: those that change divisions (IDivisionTarget) of the program's number classes.
void ChangeComponentDivision(TDialogProgram iProgram, model::TComponent* iSender, const QString& iName,
                             client::TDivision iDivision);

// A worksheet button that replaces its text with a choice (the studio's ReplaceCaption,
// Caption; the presenter's ReplaceText, Text) gets iText through its worksheet.
void ReplaceButtonText(model::TComponent* iSender, const QString& iText);

// The dimension and the tree of a tree reference, split at its first "=" (all dimension
// without one).
std::pair<QString, QString> SplitTreeReference(const QString& iReference);

}  // namespace zelq::pickers
