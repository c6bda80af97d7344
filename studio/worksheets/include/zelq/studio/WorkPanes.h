#pragma once
// The work area of the studio's main window, TWorkFormsFrame: it holds the page control of the
// open worksheets and, while nobody is logged on, the grid panel with the one button "Logon to
// Database" instead. (The inspector pane beside it is the inspector's, PropertyPane.h.)
// User-interface thread only.
#include <QWidget>

class QPushButton;
class QStackedLayout;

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

}  // namespace zelq::studio
