#pragma once
// Two panes of the studio's main window that host the designer's central controls. The work
// area TWorkFormsFrame holds the page control of the open worksheets and, while nobody is
// logged on, the grid panel with the one button "Logon to Database" instead. The inspector
// pane TWorkInspectorFrame holds the designer's property inspector under its bar "Inspector"
// (Expand, Collapse and the toggle Bands), whose buttons are shown to designers and enabled
// only while logged on; the inspector's layout is kept in the settings store under
// "Frame\WorkInspectorFrame". User-interface thread only.
#include <QWidget>
#include <functional>

#include "zelq/client/IniStore.h"
#include "zelq/model/Messenger.h"

class QAction;
class QPushButton;
class QStackedLayout;
class QToolBar;
class QVBoxLayout;

namespace zelq::studio {

class TWorkFormsFrame : public QWidget {
  Q_OBJECT
public:
  explicit TWorkFormsFrame(QWidget* iParent = nullptr);
  // The page control, parented to the pane.
  void SetPages(QWidget* iPages);
  // Logged on: the page control instead of the log-on button.
  void ShowPages(bool iShow);
  QWidget* GridPanel = nullptr;
  QPushButton* ButtonLogon = nullptr;  // runs the main window's log-on

signals:
  void LogonClicked();

private:
  QStackedLayout* FStack;
  QWidget* FPages = nullptr;
};

// What the inspector pane hosts: the inspector's widget and what its bar asks of it.
struct TInspectorSlot {
  QWidget* Widget = nullptr;
  std::function<void()> ExpandAll, CollapseAll;
  std::function<void(bool)> SetBands;
  // Its layout, read and written in the store under the section given.
  std::function<void(const client::TIniStore&, const QString&)> LoadLayout;
  std::function<void(client::TIniStore&, const QString&)> SaveLayout;
};

class TWorkInspectorFrame : public QWidget, public model::IMessengerReceiver {
  Q_OBJECT
  Q_INTERFACES(zelq::model::IMessengerReceiver)
public:
  // iLoadStore: the settings store, read when the inspector takes its place.
  TWorkInspectorFrame(std::function<bool()> iDesigner, std::function<bool()> iLoggedOn,
                      std::function<client::TIniStore()> iLoadStore, QWidget* iParent = nullptr);
  ~TWorkInspectorFrame() override;
  // The inspector into its place, named "Inspector", with its layout restored.
  void SetInspector(TInspectorSlot iSlot);
  // The inspector's layout into the store; the window calls it when it closes.
  void SaveLayout(client::TIniStore& ioStore) const;
  QWidget* Inspector() const { return FSlot.Widget; }
  void Messenger(const model::TMessenger& iNotice) override;
  void UpdateButtons();

  QToolBar* BarInspector = nullptr;
  QAction *MenuInspectorExpand = nullptr, *MenuInspectorCollapse = nullptr, *MenuInspectorBands = nullptr;

private:
  std::function<bool()> FDesigner, FLoggedOn;
  std::function<client::TIniStore()> FLoadStore;
  TInspectorSlot FSlot;
  QVBoxLayout* FLayout;
};

}  // namespace zelq::studio
