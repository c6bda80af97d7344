#pragma once
// The two dialogs of a tile's properties. "Color" (TEditorTilesColorForm) picks one of the twenty
// tile colours for Color, GreaterColor or LessColor: a click on a colour sets it, "None" (only
// where the caller offers it) sets the default colour, which keeps the tile's own colour. "Tile"
// (TEditorTilesSparkForm) chooses the table view and the number column the tile draws as a spark
// (SparkLink). Each change is one edit of the worksheet and marks it modified; Cancel and Escape
// change nothing. User-interface thread only.
#include <QPointer>
#include <QStringList>

#include "zelq/model/PropertyTarget.h"
#include "zelq/properties/ValueDialogs.h"

class QSplitter;

namespace zelq::studio {

class TEditorGrid;

class TEditorTilesColorForm : public inspector::TValueDialog {
  Q_OBJECT
public:
  TEditorTilesColorForm(model::IUserPrompt& iPrompt, QWidget* iParent);
  // iNone: the "None" button is offered (the greater and less colours).
  void LoadTilesColor(const model::TInspectorTarget& iObject, const QString& iName, bool iNone);
  // The colour of palette entry iIndex (column + 5 × row) chosen.
  void ChooseColor(int iIndex);
  void DoNone();
  QPushButton* ButtonNone;
  QList<QPushButton*> ColorButtons;

private:
  void Choose(qlonglong iColor);
  model::TInspectorTarget FObject;
  QString FName;
};

class TEditorTilesSparkForm : public inspector::TValueDialog {
  Q_OBJECT
public:
  TEditorTilesSparkForm(model::IUserPrompt& iPrompt, QWidget* iParent);
  void LoadTilesItem(model::TComponent* iTilesItem);
  void DoOK() override;
  void DoNone();
  QStringList Tables() const;
  QStringList Fields() const { return FFields; }
  TEditorGrid *GridTablesView, *GridFieldsView;
  QPushButton* ButtonNone;
  QSplitter* Splitter;

protected:
  void done(int iResult) override;

private:
  void FillFields();
  QPointer<model::TComponent> FTile;
  struct TTable {
    QString Name, Table;
    QPointer<model::TComponent> View;
  };
  std::vector<TTable> FTables;
  QStringList FFields;
};

}  // namespace zelq::studio
