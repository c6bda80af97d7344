#pragma once
// The rows of every worksheet class the programs know, built or not: class, caption, picture,
// palette entry and the columns the notices read. A kind that is built replaces its row here
// with its own (TKindTable::Add); until then the row has no factory, so the reader skips its
// blocks and the palette shows its entry disabled.
#include "zelq/model/DirectDrop.h"
#include "zelq/widgets/KindTable.h"

namespace zelq::components {

// Every worksheet class of the studio and of the presenter, the built ones too (their own rows
// replace these when the programs add them).
void AddCatalogue(widgets::TKindTable& ioTable);

// The button actions of the program that its catalogue row says reach a component of the class
// as their target (Parameter1).
QStringList ButtonTargets(widgets::TProgram iProgram, const QString& iClass);
// A button action of the program reaches a component of the class (or of one of its ancestors)
// as its target: its catalogue row names the action. A new kind answers the actions its row
// names; no action lists classes.
bool AnswersAction(widgets::TProgram iProgram, const model::TComponentClass& iClass, const QString& iAction);

// What a node of the database tree dropped on a grid makes, as the catalogue rows of the program's
// classes name the node kinds they are made from: the designers list no classes.
std::vector<model::TDatabaseDrop> DatabaseDrops(widgets::TProgram iProgram);
// The documents that take a dropped data component's focused record through their cell windows:
// class and document kind (a model::TDirectTarget), as the catalogue rows name them.
std::vector<model::TDirectDrop> DirectDrops(widgets::TProgram iProgram);

}  // namespace zelq::components
