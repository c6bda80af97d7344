#pragma once
// The presenter's two non-modal list editors beside the object inspector: the collection
// editor (any collection property: the columns and rows of a grid layout, series, value items
// ...) and the tab editor of a tab control. Both list their sub-objects, create, delete and
// reorder them through the worksheet's edit API, and show the selected one in the inspector,
// where its properties are edited. They register with the inspector while they are open
// (IInspectorListener): a change in the inspector refills them, the inspector's CloseEditors
// closes them. One editor per collection (per tab control) is open at a time: opening another
// brings the open one to the front. User-interface thread only.
#include <QPointer>
#include <QWidget>

#include "zelq/properties/PropertyListener.h"
#include "zelq/properties/WorkPropertyView.h"

class QListWidget;
class QMenuBar;
class QPushButton;

namespace zelq::presenter {

class TListEditor : public QWidget, public inspector::IInspectorListener {
  Q_OBJECT
  Q_INTERFACES(zelq::inspector::IInspectorListener)
public:
  TListEditor(const QString& iFormName, inspector::TWorkInspector& iInspector);
  ~TListEditor() override;
  QMenuBar* BarMenu;
  QAction *MenuNew, *MenuDelete, *MenuFirst, *MenuUp, *MenuDown, *MenuLast, *PopupDelete;
  QListWidget* ListItems;
  QPushButton* ButtonClose;

  void InspectorClose() override;
  void InspectorChange(const model::TInspectorTarget& iShown) override;
  // The commands, as the menus run them.
  virtual void DoNew() = 0;
  virtual void DoDelete() = 0;
  // To place iIndex (clamped) of the selected row.
  virtual void DoMove(int iIndex) = 0;
  void DoFirst();
  void DoUp();
  void DoDown();
  void DoLast();
  // The rows filled again; the row of what the inspector shows is selected.
  void Fill();
  bool ClosedByInspector() const { return FInspectorClose; }

protected:
  virtual QStringList Texts() const = 0;
  virtual model::TInspectorTarget TargetAt(int iRow) const = 0;
  virtual QString EditedClass() const = 0;
  void Show(int iRow);
  void closeEvent(QCloseEvent* iEvent) override;
  bool event(QEvent* iEvent) override;
  QPointer<inspector::TWorkInspector> FInspector;
  bool FInspectorClose = false;
  bool FFilling = false;
};

class TEditorCollectionForm : public TListEditor {
  Q_OBJECT
public:
  explicit TEditorCollectionForm(inspector::TWorkInspector& iInspector);
  // Binds the editor to the collection property iCollection of the component.
  void LoadCollection(const QString& iCaption, model::TComponent* iComponent, const QString& iCollection);
  model::TComponent* Component() const { return FComponent; }
  QString Collection() const { return FCollection; }
  void DoNew() override;
  void DoDelete() override;
  void DoMove(int iIndex) override;
  // The open editor of that collection, or null.
  static TEditorCollectionForm* Find(model::TComponent* iComponent, const QString& iCollection);
  // Brings the open editor of the collection to the front, or opens a new one.
  static TEditorCollectionForm* Open(inspector::TWorkInspector& iInspector, model::TComponent* iComponent,
                                     const QString& iCollection);

protected:
  QStringList Texts() const override;
  model::TInspectorTarget TargetAt(int iRow) const override;
  QString EditedClass() const override { return "TCollection"; }

private:
  QVariantList Items() const;
  QPointer<model::TComponent> FComponent;
  QString FCollection;
};

class TEditorTabControlForm : public TListEditor {
  Q_OBJECT
public:
  TEditorTabControlForm(inspector::TWorkInspector& iInspector, model::IUserPrompt& iPrompt);
  void LoadTabControl(model::TComponent* iTabControl);
  model::TComponent* TabControl() const { return FTabControl; }
  // "New" asks for the caption first; iCaption given: that caption (tests, scripts).
  void DoNew() override;
  void NewTab(const QString& iCaption);
  void DoDelete() override;
  void DoMove(int iIndex) override;
  static TEditorTabControlForm* Open(inspector::TWorkInspector& iInspector, model::IUserPrompt& iPrompt,
                                     model::TComponent* iTabControl);

protected:
  QStringList Texts() const override;
  model::TInspectorTarget TargetAt(int iRow) const override;
  QString EditedClass() const override { return "TIntTabControl"; }

private:
  std::vector<model::TComponent*> Tabs() const;
  QPointer<model::TComponent> FTabControl;
  model::IUserPrompt& FPrompt;
};

}  // namespace zelq::presenter
