#pragma once
// The studio's list editor of a collection property that has no editor of its own (the
// Filters, Values, Labels ... of the data components, which the inspector shows in its "All"
// view): a non-modal window beside the designer's inspector, opened by the "..." of the
// collection's row. Its grid lists the items as "<index> - <class>", its bar "Items" adds a
// default item, deletes the focused one and moves it first, up, down or last; the inspector
// shows the focused item, where its properties are edited. Every command is one edit of the
// worksheet (one undo step, the worksheet marked modified).
//
// One window per collection: opening it again brings the open one to the front. The inspector
// closes it before components are replaced (page new, load, close, paste, delete, undo, redo)
// and the selection stays as it is; closed by the user, it empties the designer's selection and
// the inspector, which may show one of its items. Its place is kept per collection class
// ("Editor\TIntFilterCollection" ...). User-interface thread only.
#include "zelq/studio/EditorForm.h"

class QToolBar;

namespace zelq::studio {

class TEditorCollectionForm : public TEditorForm {
  Q_OBJECT
public:
  explicit TEditorCollectionForm(TEditorContext iContext);
  QToolBar* BarItems;  // "Items", or the gauge windows' "Captions" and "Ranges"
  TEditorGrid* GridItemsView;
  QMenu* PopupItems;

  // Binds the window to the collection property iProperty of the component; the caption is the
  // component's Name, "." and iCaption.
  void LoadCollection(const QString& iCaption, model::TComponent* iComponent, const QString& iProperty);
  QString Property() const { return FProperty; }

  // The commands, as the bar, the pop-up and the Delete key run them.
  void NewItem();
  void DeleteItem();

  // The open window of that collection, or null.
  static TEditorCollectionForm* Find(const model::TComponent* iComponent, const QString& iProperty);
  // The open window brought to the front, or a new one bound and shown with the caption
  // iCaption (none: the property); null without a component or on a locked worksheet.
  static TEditorCollectionForm* Open(const TEditorContext& iContext, model::TComponent* iComponent,
                                     const QString& iProperty, const QString& iCaption = {});

protected:
  // The shared design of the list windows: the window iFormName, its bar iBarName captioned
  // iBarCaption, the grid with no column yet (the generic window adds its one text column).
  TEditorCollectionForm(const QString& iFormName, const QString& iBarName, const QString& iBarCaption,
                        TEditorContext iContext);
  // Binds the window to the collection without touching its caption.
  void BindCollection(model::TComponent* iComponent, const QString& iProperty);
  // The item "New" appends: a default one; false when none was added.
  virtual bool AddItem();
  model::TInspectorTarget TargetOf(const TEditorGrid& iGrid, int iRow) const override;
  int CountOf(const TEditorGrid& iGrid) const override;
  bool MoveItem(TEditorGrid& iGrid, int iFrom, int iTo) override;
  QString EditedClass() const override;
  bool event(QEvent* iEvent) override;

private:
  // The inspector shows row iRow (nothing for -1) and the grid is refilled around it.
  void ShowRow(int iRow);
  QString FProperty;
};

}  // namespace zelq::studio
