#include "zelq/widgets/WorksheetView.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace zelq::widgets {

using model::TComponent;

const TWidgetFactory* TGuiRegistry::Find(const QString& iClassName) const {
  const auto it = FFactories.find(iClassName);
  return it == FFactories.end() ? nullptr : &it->second;
}

void TGuiRegistry::RegisterEditor(TEditorRow iRow) {
  for (TEditorRow& row : FEditors)
    if (row.TypeName == iRow.TypeName && row.ClassName == iRow.ClassName && row.Property == iRow.Property) {
      row = std::move(iRow);
      return;
    }
  FEditors.push_back(std::move(iRow));
}

const TEditorRow* TGuiRegistry::FindEditor(const model::TComponentClass& iClass,
                                           const model::TPropertyInfo& iInfo) const {
  return FindEditor(QStringList{iClass.ClassName} + iClass.Ancestors, iInfo);
}

const TEditorRow* TGuiRegistry::FindEditor(const QStringList& iClasses, const model::TPropertyInfo& iInfo) const {
  for (const QString& cls : iClasses)
    for (const TEditorRow& row : FEditors)
      if (!row.ClassName.isEmpty() && row.ClassName == cls && row.Property == iInfo.Name) return &row;
  const QString type = model::TypeNameOf(iInfo);
  for (const TEditorRow& row : FEditors)
    if (row.ClassName.isEmpty() && row.TypeName == type) return &row;
  return nullptr;
}

void ApplyCommon(QWidget* w, TComponent& c) {
  w->setObjectName(c.Name());
  w->setAccessibleName(c.Name());
  w->setToolTip(c.Value("Hint").toString());
  const qlonglong width = c.Value("Width").toLongLong(), height = c.Value("Height").toLongLong();
  const QString align = c.Value("Align").toString();
  if (width > 0 && align != "alClient" && align != "alTop" && align != "alBottom" && align != "alMostTop" &&
      align != "alMostBottom")
    w->setFixedWidth(int(std::min<qlonglong>(width, 10000)));
  if (height > 0 && align != "alClient" && align != "alLeft" && align != "alRight" && align != "alMostLeft" &&
      align != "alMostRight")
    w->setFixedHeight(int(std::min<qlonglong>(height, 10000)));
  if (c.Class().Find("Visible") && !c.Value("Visible").toBool()) w->setVisible(false);
}

void TWorksheetView::LayOutChildren(TComponent& iOwner, QWidget* iHost) {
  auto* row = new QHBoxLayout(iHost);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  auto* column = new QVBoxLayout;
  column->setSpacing(0);
  // The outermost ones first: alMostLeft before alLeft, alMostTop before alTop.
  std::vector<QWidget*> left, mostLeft, right, mostRight, top, bottom;
  QWidget* client = nullptr;
  std::vector<QWidget*> middle;
  for (TComponent* child : iOwner.Children()) {
    QWidget* w = Build(*child, iHost);
    const QString align = child->Value("Align").toString();
    if (align == "alMostLeft")
      mostLeft.push_back(w);
    else if (align == "alLeft")
      left.push_back(w);
    else if (align == "alMostRight")
      mostRight.push_back(w);
    else if (align == "alRight")
      right.push_back(w);
    else if (align == "alMostTop" || align == "alTop")
      top.push_back(w);
    else if (align == "alMostBottom" || align == "alBottom")
      bottom.push_back(w);
    else if (align == "alClient" && !client)
      client = w;
    else
      middle.push_back(w);
  }
  for (QWidget* w : mostLeft) row->addWidget(w);
  for (QWidget* w : left) row->addWidget(w);
  for (QWidget* w : top) column->addWidget(w, 0);
  for (QWidget* w : middle) column->addWidget(w, 0);
  if (client)
    column->addWidget(client, 1);
  else
    column->addStretch(1);
  for (QWidget* w : bottom) column->addWidget(w, 0);
  row->addLayout(column, 1);
  for (QWidget* w : right) row->addWidget(w);
  for (QWidget* w : mostRight) row->addWidget(w);
}

TWorksheetView::TWorksheetView(model::TFrame& iFrame, const TGuiRegistry& iRegistry, QWidget* iParent)
    : QWidget(iParent), FFrame(&iFrame), FRegistry(iRegistry) {
  setObjectName(iFrame.Name());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  connect(&iFrame, &model::TFrame::Rebuilt, this, &TWorksheetView::Rebuild);
  connect(&iFrame, &model::TFrame::Edited, this, [this] {
    if (FPending) return;
    FPending = true;
    QTimer::singleShot(0, this, &TWorksheetView::Flush);
  });
  Rebuild();
}

QWidget* TWorksheetView::Build(TComponent& iComponent, QWidget* iParent) {
  if (const TWidgetFactory* f = FRegistry.Find(iComponent.ClassName()); f && *f)
    return (*f)(iComponent, *this, iParent);
  auto* placeholder = new QFrame(iParent);
  placeholder->setFrameShape(QFrame::Box);
  ApplyCommon(placeholder, iComponent);
  return placeholder;
}

void TWorksheetView::Flush() {
  if (!FPending) return;
  Rebuild();
}

void TWorksheetView::Rebuild() {
  FPending = false;
  delete FContent;
  FContent = new QWidget(this);
  FContent->setObjectName("Content");
  LayOutChildren(*FFrame, FContent);
  layout()->addWidget(FContent);
  FContent->show();
}

QWidget* TWorksheetView::WidgetOf(const model::TComponent& iComponent) const {
  if (!FContent || iComponent.Name().isEmpty()) return nullptr;
  if (&iComponent == FFrame) return FContent;
  return FContent->findChild<QWidget*>(iComponent.Name());
}

}  // namespace zelq::widgets
