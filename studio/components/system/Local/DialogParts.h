#pragma once
// What the non-visual kinds' dialogs build alike: a tool button of a bar and a grid column by
// its name, caption, kind, width and cell functions. User-interface thread only.
#include <QToolButton>

#include "zelq/model/Language.h"
#include "zelq/studio/EditorGrid.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::studio {

inline QToolButton* DialogTool(const QString& iName, const QString& iCaption, QWidget* iParent) {
  auto* b = widgets::Named(new QToolButton(iParent), iName, iCaption);
  b->setText(model::LnStr(iCaption));
  b->setAutoRaise(true);
  return b;
}

inline TGridColumn DialogColumn(const QString& iName, const QString& iCaption, TCellKind iKind, int iWidth,
                                std::function<QVariant(int)> iGet,
                                std::function<QString(int, const QVariant&)> iSet = {}) {
  TGridColumn c;
  c.Name = iName;
  c.Caption = iCaption;
  c.Kind = iKind;
  c.Width = iWidth;
  c.Get = std::move(iGet);
  c.Set = std::move(iSet);
  return c;
}

}  // namespace zelq::studio
