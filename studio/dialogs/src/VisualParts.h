#pragma once
// What the visual formula editor and its dialogs are built of: text conversions, a bar's
// submenu and a list of named columns. User-interface thread only.
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <string>

#include "zelq/model/Language.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::studio::visualparts {

inline QString Q(const std::string& iText) { return QString::fromStdString(iText); }
inline std::string S(const QString& iText) { return iText.toStdString(); }

// A submenu on a bar: its button shows the caption and pops the menu.
inline QMenu* BarMenu(QToolBar* iBar, const QString& iName, const QString& iCaption) {
  auto* menu = widgets::Named(new QMenu(model::LnStr(iCaption), iBar), iName, iCaption);
  auto* button = widgets::Named(new QToolButton(iBar), iName + "Button", iCaption);
  button->setText(model::LnStr(iCaption));
  button->setMenu(menu);
  button->setPopupMode(QToolButton::InstantPopup);
  iBar->addWidget(button);
  return menu;
}

// A flat list of translated column captions whose rows are not edited; iMulti: several rows can
// be selected.
inline QTreeWidget* List(const QString& iName, const QStringList& iColumns, QWidget* iParent, bool iMulti) {
  auto* list = widgets::Named(new QTreeWidget(iParent), iName);
  list->setRootIsDecorated(false);
  list->setColumnCount(iColumns.size());
  QStringList captions;
  for (const QString& c : iColumns) captions << model::LnStr(c);
  list->setHeaderLabels(captions);
  if (iMulti) list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  return list;
}

}  // namespace zelq::studio::visualparts
